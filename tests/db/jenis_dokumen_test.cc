// The document kinds in mode "web" through the web gateway stand-in on MariaDB: one branch's
// page, its count and its sums, and the branch columns read; the stock transfers of every branch.
#include <functional>

#include "gateway_fixture.h"
#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace gatewaytest {
namespace {

using M = MasterDataChangeNotifier;

// Three documents a table: two of branch C01 (the second newer), one of C02.
const char* kFixture =
    "insert into supplier (kode,nama) values ('S1','Pangan');"
    "insert into penjualan (kode,tanggal,jumlah,piutang,lokasi_cabang) values "
    "('J1','2026-03-01',100,0,'C01'),('J2','2026-03-02',200,50,'C01'),('J3','2026-03-02',400,0,'C02');"
    "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,lokasi_cabang) values "
    "('B1','2026-03-01','S1',100,0,'C01'),('B2','2026-03-02','S1',200,50,'C01'),('B3','2026-03-02','S1',400,0,'C02');"
    "insert into hutang (kode,tanggal,supplier,jumlah,lokasi_cabang) values "
    "('H1','2026-03-01','S1',100,'C01'),('H2','2026-03-02','S1',200,'C01'),('H3','2026-03-02','S1',400,'C02');"
    "insert into piutang (kode,tanggal,pelanggan,jumlah,lokasi_cabang) values "
    "('R1','2026-03-01','P1',100,'C01'),('R2','2026-03-02','P1',200,'C01'),('R3','2026-03-02','P1',400,'C02');"
    "insert into mutasikas (kode,tanggal,debet,kredit,rupiah,lokasi_cabang) values "
    "('MK1','2026-03-01','K1','K2',100,'C01'),('MK2','2026-03-02','K1','K2',200,'C01'),"
    "('MK3','2026-03-02','K1','K2',400,'C02');"
    "insert into pemasukan (kode,tanggal,jumlah,lokasi_cabang) values "
    "('PM1','2026-03-01',100,'C01'),('PM2','2026-03-02',200,'C01'),('PM3','2026-03-02',400,'C02');"
    "insert into pengeluaran (kode,tanggal,jumlah,lokasi_cabang) values "
    "('PG1','2026-03-01',100,'C01'),('PG2','2026-03-02',200,'C01'),('PG3','2026-03-02',400,'C02');"
    "insert into mutasibarang (kode,tanggal,dari,ke,lokasi_cabang_dari,lokasi_cabang_ke) values "
    "('MB1','2026-03-01','TOKO','GUDANG','C01','C02'),('MB2','2026-03-02','TOKO','TOKO','C02','C01');";

// The branch is chosen once the gateway is running and emptied again before the base teardown, so
// C01 does not carry over into a later test.
class JenisDokumenWeb : public GatewayTest {
 protected:
  void SetUp() override {
    start("web", kFixture);
    // C01 owns two of the three rows in each table except the transfers, so a stray C02 row would
    // show up as a count of 3 and a sum of 700 instead of 300.
    kode_cabang = "C01";
  }
  void TearDown() override {
    kode_cabang = "";
    GatewayTest::TearDown();
  }
};

// Cell `sel` of every grid row of the page.
template <class T>
std::function<std::vector<std::string>(const M&)> kolom(std::size_t sel) {
  // `sel` is captured by value because the returned function outlives this call. Rows keep their
  // page order, so comparing the result checks the sorting too, and `at` throws if a row has no
  // such cell.
  return [sel](const M& m) {
    std::vector<std::string> out;
    for (const auto& b : m.jenis<JenisDokumenOf<T>>().sumber->rows()) out.push_back(b.cells.at(sel).value);
    return out;
  };
}

TEST_F(JenisDokumenWeb, EachKindLoadsOneBranchsPageCountAndSums) {
  const struct {
    const char* kind;
    // A nullptr becomes an empty function, which the loop tests for before it checks the branch
    // cells.
    std::function<std::vector<std::string>(const M&)> kode, cabang;  // first cells, branch cells
    // Newest first: J2 of 2 March comes before J1 of 1 March.
    std::vector<std::string> codes;
    // Amount, paid and remaining, in that order. For the sales that is 100 + 200 = 300, with 0 +
    // 50 = 50 still owed and so 250 paid. Kinds without an owed column expect 0 for the last two,
    // and transfers, which carry no amount, expect 0 for all three.
    std::vector<double> totals;
  } cases[] = {
      {"penjualan", kolom<Penjualan>(0), nullptr, {"J2", "J1"}, {300, 250, 50}},
      {"pembelian", kolom<Pembelian>(0), nullptr, {"B2", "B1"}, {300, 250, 50}},
      {"hutang", kolom<Hutang>(0), kolom<Hutang>(7), {"H2", "H1"}, {300, 0, 0}},
      {"piutang", kolom<Piutang>(0), kolom<Piutang>(7), {"R2", "R1"}, {300, 0, 0}},
      {"mutasikas", kolom<MutasiKas>(0), kolom<MutasiKas>(7), {"MK2", "MK1"}, {300, 0, 0}},
      {"pemasukan", kolom<Pemasukan>(0), nullptr, {"PM2", "PM1"}, {300, 0, 0}},
      {"pengeluaran", kolom<Pengeluaran>(0), kolom<Pengeluaran>(7), {"PG2", "PG1"}, {300, 0, 0}},
      // a transfer belongs to both its branches: every branch's, with the branch before the side
      {"mutasibarang", kolom<MutasiBarang>(0), kolom<MutasiBarang>(2), {"MB2", "MB1"}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Both ends of the date range are left open, so the fixture's fixed dates match on whatever
    // day the test runs.
    M m(c.kind, {.tgl_mulai = transaksi_penjualan::tanpa_batas(), .tgl_akhir = transaksi_penjualan::tanpa_batas()});
    std::string hasil;
    m.generateEmployeeList(m.keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
    // An empty `hasil` means the callback has not run yet. A timeout or a failed load ends the
    // whole test, since the checks below need a loaded page.
    ASSERT_TRUE(vrtest::loop_until([&] { return !hasil.empty(); }, std::chrono::seconds(20)));
    ASSERT_EQ(hasil, "OK");
    EXPECT_EQ(c.kode(m), c.codes);
    EXPECT_EQ(m.recordsTotal, 2);
    const auto& j = m.jenis<JenisDokumenData>();
    EXPECT_EQ((std::vector<double>{j.total_jumlah, j.total_bayar, j.total_sisa}), c.totals);
    // Wrapped in a string because comparing two `const char*` would compare addresses, not text.
    if (std::string(c.kind) == "mutasibarang") {
      // The cell shows the sending side: MB2 leaves C02's TOKO and MB1 leaves C01's, in page
      // order.
      EXPECT_EQ(c.cabang(m), (std::vector<std::string>{"C02.TOKO", "C01.TOKO"}));
    } else if (c.cabang) {
      EXPECT_EQ(c.cabang(m), (std::vector<std::string>{"C01", "C01"}));
    }
  }
}

}  // namespace
}  // namespace gatewaytest
