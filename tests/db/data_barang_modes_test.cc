// The item list's page in every connection mode: through the relay (both client variants) and the
// web gateway stand-in, its rows, child lists and sums come exactly as SQL written here finds them,
// page after page, a page past the end with no child rows at all.
#include <optional>
#include <set>

#include "gateway_fixture.h"
#include "global/global.h"
#include "screens/databarang/data_barang_change_notifier.h"

namespace gatewaytest {
namespace {

// Six items in name order A1, B1, K'Ö1, D0, D1 (equal names: the code decides), E1, and a package;
// one row of every child list per item, and tier prices and discounts of no item (code "").
const char* kFixture =
    "insert into cabang (kode,nama) values ('C1','Pusat');"
    "insert into barang (kode,nama,satuan,hpp,toko,gudang,paket) values ('A1','Apel','PCS',10,1,0,'False'),"
    "('B1','Beras','KG',20,2,1,'False'),('K''Ö1','Cabai \"Rawit\"','KG',30,3,0,'False'),"
    "('D1','Durian','PCS',40,4,2,'False'),('D0','Durian','PCS',50,5,0,'False'),('E1','Es','PCS',60,6,3,'False'),"
    "('P1','Paket','PAKET',0,0,0,'True');"
    "insert into hrgpergroup (kdgrouphrg,kodebarang,hrg_toko_1) select 1,kode,100 from barang;"
    "insert into hrgpergroup (kdgrouphrg,kodebarang,hrg_toko_1) values (1,'',99);"
    "insert into barang_diskon (kode,operator,jum1,jum2,nilai,satuan,isi,no) "
    "select kode,'Antara',1,5,90,'PCS',1,1 from barang;"
    "insert into barang_diskon (kode,operator,jum1,jum2,nilai,satuan,isi,no) values ('','Antara',1,5,90,'PCS',1,2);"
    "insert into serialnumber (kd_barang,sn,status,lokasi,ukuran,warna) "
    "select kode,concat('SN-',kode),'READY STOK','TOKO','','' from barang;"
    "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,kd_cabang) "
    "select kode,'M','Merah',1,0,1000,'C1' from barang;"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) select concat(kode,'C1'),kode,'C1',1,0 from barang;"
    "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko) select kode,'C1',500 from barang;";

class DataBarangModes : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam(), kFixture); }
};

template <class T, class F>
std::set<std::string> kode_dari(const std::vector<T>& rows, F kode) {
  std::set<std::string> out;
  for (const auto& r : rows) out.insert(kode(r));
  return out;
}

TEST_P(DataBarangModes, EveryPageComesWithItsOwnChildListsAndSums) {
  const bool web = std::string(GetParam()) == "web";
  DataBarangChangeNotifier n("1", "", {}, "SEMUA", "semua", "barang", "masterbarang");
  n.per_halaman = 2;
  // page 2, then page 1, then a page past the end
  for (int page : {2, 1, 4}) {
    SCOPED_TRACE("page " + std::to_string(page));
    std::optional<std::string> hasil;
    n.generateEmployeeList("nama", "", "", "", page, 2, [&](const std::string& h) { hasil = h; });
    ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    ASSERT_EQ(*hasil, "OK") << n.pesan_error;
    const std::string halaman = "select kode,toko,gudang,hpp from barang where paket='False' order by nama,kode limit " +
                                std::to_string((page - 1) * 2) + ",2";
    std::vector<std::string> want;
    for (const auto& row : vrtest::query_sql(halaman)) want.push_back(row.at(0));
    std::vector<std::string> got;
    for (const auto& b : *n.list_barang) got.push_back(b.kode);
    EXPECT_EQ(got, want);
    const std::set<std::string> kode(want.begin(), want.end());
    EXPECT_EQ(kode_dari(n.list_hrgpergroup, [](const Hrgpergroup& h) { return h.kodebarang; }), kode);
    EXPECT_EQ(kode_dari(n.list_barang_diskon, [](const Barang_Diskon& d) { return d.kode; }), kode);
    EXPECT_EQ(kode_dari(n.list_serialnumber, [](const SerialNumber& s) { return s.kd_barang; }), kode);
    EXPECT_EQ(kode_dari(n.list_stok_per_ukuran_warna, [](const Stok_Per_Ukuran_Warna& s) { return s.kode_barang; }),
              kode);
    EXPECT_EQ(kode_dari(n.list_stok_di_cabang, [](const StokDiCabang& s) { return s.kd_barang; }),
              web ? kode : std::set<std::string>{});
    EXPECT_EQ(kode_dari(n.list_harga_per_cabang, [](const HargaPerCabang& h) { return h.kode_barang; }),
              web ? kode : std::set<std::string>{});
    const auto sums = vrtest::query_sql("select COALESCE(sum((toko+gudang)*hpp),0),COALESCE(sum(toko+gudang),0) from (" +
                                        halaman + ") x");
    EXPECT_DOUBLE_EQ(n.jumlah_saldo, std::stod(sums.at(0).at(0)));
    EXPECT_DOUBLE_EQ(n.jumlah_stok, std::stod(sums.at(0).at(1)));
    EXPECT_EQ(n.recordsTotal, 6);
    EXPECT_EQ(n.jumlah_halaman, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, DataBarangModes, ::testing::Values("web", "p2p", "mysql4", "mysql5"));

}  // namespace
}  // namespace gatewaytest
