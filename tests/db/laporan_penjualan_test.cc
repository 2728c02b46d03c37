// The sales report's query on MariaDB and its document through the real gateway path (relay in mode
// mysql5), read back with poppler: every grouping in detail and summary, in both branch meanings,
// covers each sale line once with its groups together; the filters narrow as the screen says (a
// code with a quote and a trailing backslash matches exactly); totals and profit equal hand-written
// SQL sums; rows of two months come in calendar order.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "global/fonts.h"
#include "global/global.h"
#include "laporan_fixture.h"
#include "relay_fixture.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/laporan_penjualan.h"
#include "screens/pdf/lap_penjualan.h"
#include "support/pdf_check.h"
#include "support/peta_kunci.h"
#include "support/test_env.h"

namespace {

using relaytest::pump_until;

// Five sales: J1 cash with a typed customer name, a line of the same item and price twice and a
// discounted line; J2 on credit, a box of 12 with its stored box cost, taxed; J3 last year without
// a customer; J4 to a customer whose code ends in a backslash, its Kopi entered before its Gula; J5 a branch sale to branch CB2.
const char* kSeed = R"SQL(
INSERT INTO pelanggan (kode, nama) VALUES ('C1', 'Budi'), ('C2', 'Sari'), ('C''\\', 'Aneh');
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir', 'Zaenal', '2');
INSERT INTO kas (kode, nama) VALUES ('K1', 'Kas Toko'), ('K2', 'Bank');
INSERT INTO cabang (kode, nama) VALUES ('CB1', 'Barat'), ('CB2', 'Timur');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Suplai Satu');
INSERT INTO sales (kode, nama) VALUES ('SL1', 'Rina');
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Grosir');
INSERT INTO barang (kode, nama, kategori, supplier, satuan, hpp) VALUES
  ('B1', 'Teh', 'MINUMAN', 'S1', 'PCS', 6000), ('B2', 'Gula', 'SEMBAKO', '', 'KG', 3000),
  ('B3', 'Kopi', 'MINUMAN', NULL, 'PCS', 1500);
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, kode_kas, piutang, lunas, operator, jenis, sales,
                       agen, lokasi_cabang, tanggal_kirim) VALUES
  ('J1', '2026-01-02', 0, 'C1', 'budi ketik', 'K1', 0, 'True', 'admin', 'PENJUALAN TOKO', 'SL1', '1', 'CB1', '2026-01-03'),
  ('J2', '2026-02-01', 30, 'C2', 'Sari', 'K1', 111000, 'False', 'kasir', 'PENJUALAN TOKO', '', '', 'CB2', NULL),
  ('J3', '2025-12-20', 0, '', '', 'K2', 0, 'True', 'admin', 'PENJUALAN TOKO', '', '', 'CB1', '1899-12-30'),
  ('J4', '2026-01-15', 0, 'C''\\', 'Aneh', 'K2', 0, 'True', 'kasir', 'PENJUALAN TOKO', '', '', 'CB2', NULL),
  ('J5', '2026-01-20', 0, 'CB2', 'Timur', 'K1', 0, 'True', 'admin', 'PENJUALAN CABANG', '', '', 'CB1', NULL);
INSERT INTO itempenjualan (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, hpp, modal, harga,
                           diskon_rupiah, detail_disc_global, detail_tax) VALUES
  ('J1', 'B1', 'Teh', 'PCS', 1, 2, 2, 6000, 12000, 10000, 0, 0, 0),
  ('J1', 'B1', 'Teh', 'PCS', 1, 1, 1, 6000, 6000, 10000, 0, 0, 0),
  ('J1', 'B2', 'Gula', 'KG', 1, 1, 1, 3000, 3000, 5000, 500, 0, 0),
  ('J2', 'B1', 'Teh', 'BOX', 12, 1, 1, 72000, 72000, 110000, 0, 0, 1000),
  ('J3', 'B3', 'Kopi', 'PCS', 1, 3, 3, 1500, 4500, 2000, 0, 0, 0),
  ('J4', 'B3', 'Kopi', 'PCS', 1, 1, 1, 1500, 1500, 2000, 0, 0, 0),
  ('J4', 'B2', 'Gula', 'KG', 1, 1, 1, 3000, 3000, 5000, 0, 200, 0),
  ('J5', 'B3', 'Kopi', 'PCS', 1, 2, 2, 1500, 3000, 2000, 0, 0, 0);
)SQL";

// The sums of every sale line, written by hand.
const char* kJumlah =
    "select sum(i.qty_terima*i.harga-(i.detail_disc_global+i.diskon_rupiah)+i.detail_tax), sum(i.modal), "
    "sum(i.qty_terima*i.harga), sum(i.detail_disc_global+i.diskon_rupiah), sum(i.detail_tax), sum(i.qty_terima) "
    "from itempenjualan i join penjualan p on p.kode=i.kode";

double angka(const std::string& s) { return s == "<NULL>" || s.empty() ? 0 : std::stod(s); }
std::string teks(const std::string& s) { return s == "<NULL>" ? "" : s; }

class LaporanPenjualanDb : public relaytest::ProgramRelayTest {
 protected:
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }
  void SetUp() override { mulai(kSeed); }

  // The screen's start values with every date and, in mode web, every branch.
  static PilihanLaporan awal() {
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 0;
    now.tm_mday = 10;
    PilihanLaporan p = pilihan_awal(setelan_laporan_penjualan({}, {}), now);
    p.tanggal_awal = p.tanggal_akhir = laporan::kSemuaTanggal;
    p.kode_cabang = "SEMUA";
    return p;
  }

  // The invoices of the summary by invoice for these choices.
  static std::set<std::string> faktur(const PilihanLaporan& p, bool web = false) {
    std::set<std::string> out;
    for (const auto& row : vrtest::query_sql(query_penjualan(p, web).teks())) out.insert(row[0]);
    return out;
  }

  static HasilPdf buat(const laporan::Permintaan& p) {
    std::optional<HasilPdf> hasil;
    buat_laporan(p, [&](const HasilPdf& h) { hasil = h; });
    pump_until([&] { return hasil.has_value(); });
    return hasil.value_or(HasilPdf{false, "", "<no answer>"});
  }
};

// Every grouping, detail and summary, both branch meanings: every row with the cells of the query's
// cell list, every line counted once (amounts, cost and quantity against the hand-written sums),
// each group's rows together.
TEST_F(LaporanPenjualanDb, EveryGroupingCoversEachLineOnceWithItsGroupTogether) {
  const auto sum = vrtest::query_sql(kJumlah)[0];
  // where each grouping's code stands in a row
  const std::map<std::string, std::size_t> kolom_kunci = {{"Faktur", 0},    {"Pelanggan", 10}, {"Barang", 1},
                                                          {"Cabang", 13},   {"Supplier", 15},  {"Operator", 12},
                                                          {"Kategori", 18}, {"Sales", 20},     {"Agen", 22}};
  for (bool web : {false, true})
    for (const std::string& g : group_by_penjualan())
      for (bool detail : {false, true}) {
        SCOPED_TRACE(g + (detail ? " detail" : " summary") + (web ? " web" : " mysql5"));
        PilihanLaporan p = awal();
        p.group_by = g;
        p.detail = detail;
        const auto rows = vrtest::query_sql(query_penjualan(p, web).teks());
        ASSERT_FALSE(rows.empty());
        double subtotal = 0, modal = 0, qty = 0;
        std::vector<std::string> kunci;
        for (const auto& r : rows) {
          ASSERT_EQ(r.size(), jumlah_sel_penjualan());
          subtotal += angka(r[8]);
          modal += angka(r[19]);
          qty += angka(r[4]);
          const std::string k = teks(r[vrtest::untuk_kunci(kolom_kunci, g, "kolom_kunci")]);
          if (kunci.empty() || kunci.back() != k) kunci.push_back(k);
        }
        EXPECT_DOUBLE_EQ(subtotal, angka(sum[0]));
        EXPECT_DOUBLE_EQ(modal, angka(sum[1]));
        EXPECT_DOUBLE_EQ(qty, angka(sum[5]));
        EXPECT_EQ(std::set<std::string>(kunci.begin(), kunci.end()).size(), kunci.size()) << "a group split in two";
        if (detail) {
          EXPECT_EQ(rows.size(), 7u);  // J1's two lines of one item and price are one row
        }
      }
}

// Sales by their date, and the lines of one sale in the order they were entered (J4's Kopi before
// its Gula, against the order of their codes and names), whichever grouping lists them.
TEST_F(LaporanPenjualanDb, RowsComeByTheSaleDateNotItsText) {
  PilihanLaporan p = awal();
  p.detail = true;
  std::vector<std::string> urut;
  for (const auto& r : vrtest::query_sql(query_penjualan(p, false).teks()))
    if (urut.empty() || urut.back() != r[0]) urut.push_back(r[0]);
  EXPECT_EQ(urut, (std::vector<std::string>{"J3", "J1", "J4", "J5", "J2"}));
  for (const char* g : {"Faktur", "Pelanggan", "Operator"}) {
    p.group_by = g;
    std::vector<std::string> baris_j4;
    for (const auto& r : vrtest::query_sql(query_penjualan(p, false).teks()))
      if (r[0] == "J4") baris_j4.push_back(r[1]);
    EXPECT_EQ(baris_j4, (std::vector<std::string>{"B3", "B2"})) << g;
  }
  p.group_by = "Faktur";
  p.detail = false;
  urut.clear();
  for (const auto& r : vrtest::query_sql(query_penjualan(p, false).teks())) urut.push_back(r[0]);
  EXPECT_EQ(urut, (std::vector<std::string>{"J3", "J1", "J4", "J5", "J2"}));
}

TEST_F(LaporanPenjualanDb, FiltersNarrowTheSales) {
  using Set = std::set<std::string>;
  struct Case {
    const char* name;
    std::function<void(PilihanLaporan&)> pilih;
    Set faktur;
    bool web = false;
  };
  const Case cases[] = {
      {"Semua dates include last year", [](PilihanLaporan&) {}, {"J1", "J2", "J3", "J4", "J5"}},
      {"January", [](PilihanLaporan& p) { p.tanggal_awal = "2026-01-01", p.tanggal_akhir = "2026-01-31"; }, {"J1", "J4", "J5"}},
      {"from January on", [](PilihanLaporan& p) { p.tanggal_awal = "2026-01-01"; }, {"J1", "J2", "J4", "J5"}},
      {"Lunas", [](PilihanLaporan& p) { p.pilihan["status_lunas"] = "Lunas"; }, {"J1", "J3", "J4", "J5"}},
      {"Belum Lunas", [](PilihanLaporan& p) { p.pilihan["status_lunas"] = "Belum Lunas"; }, {"J2"}},
      {"Cash", [](PilihanLaporan& p) { p.pilihan["jenis_pembayaran"] = "Cash"; }, {"J1", "J3", "J4", "J5"}},
      {"1 Bulan", [](PilihanLaporan& p) { p.pilihan["jenis_pembayaran"] = "1 Bulan"; }, {"J2"}},
      {"Kas", [](PilihanLaporan& p) { p.kode_kas = "K2"; }, {"J3", "J4"}},
      {"Kas names a credit sale too, but its money went nowhere", [](PilihanLaporan& p) { p.kode_kas = "K1"; },
       {"J1", "J5"}},
      {"Kas hidden by a credit term counts not",
       [](PilihanLaporan& p) { p.kode_kas = "K2", p.pilihan["jenis_pembayaran"] = "1 Bulan"; }, {"J2"}},
      {"quote and trailing backslash", [](PilihanLaporan& p) { p.pihak = {"C'\\"}; }, {"J4"}},
      {"two customers", [](PilihanLaporan& p) { p.pihak = {"C2", "C1"}; }, {"J1", "J2"}},
      {"item", [](PilihanLaporan& p) { p.barang = {"B3"}; }, {"J3", "J4", "J5"}},
      {"operator", [](PilihanLaporan& p) { p.kode_operator = "kasir"; }, {"J2", "J4"}},
      {"sale kind", [](PilihanLaporan& p) { p.pilihan["jenis_penjualan"] = "PENJUALAN CABANG"; }, {"J5"}},
      {"shipped", [](PilihanLaporan& p) { p.pilihan["status_pengiriman"] = "Sudah Dikirim"; }, {"J1"}},
      {"not shipped", [](PilihanLaporan& p) { p.pilihan["status_pengiriman"] = "Belum Dikirim"; }, {"J2", "J3", "J4", "J5"}},
      {"branch in mode web", [](PilihanLaporan& p) { p.kode_cabang = "CB1"; }, {"J1", "J3", "J5"}, true},
      {"no branch outside mode web", [](PilihanLaporan& p) { p.kode_cabang = "CB1"; }, {"J1", "J2", "J3", "J4", "J5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PilihanLaporan p = awal();
    c.pilih(p);
    EXPECT_EQ(faktur(p, c.web), c.faktur);
  }
  // the customer search hands codes over as they are: none of them can end its literal early
  PilihanLaporan p = awal();
  p.pihak = {"x' or '1'='1", "\\"};
  EXPECT_EQ(faktur(p), Set{});
}

// Grouping by customer with the master box: the registered names; without it, or with a customer
// chosen, the names typed at the sale.
TEST_F(LaporanPenjualanDb, GroupingByCustomerTakesTheRegisteredNames) {
  auto nama = [](const PilihanLaporan& p) {
    std::map<std::string, std::string> out;
    for (const auto& r : vrtest::query_sql(query_penjualan(p, false).teks())) out[teks(r[10])] = teks(r[11]);
    return out;
  };
  PilihanLaporan p = awal();
  p.group_by = "Pelanggan";
  EXPECT_EQ(nama(p).at("C1"), "Budi");
  EXPECT_EQ(nama(p).at(""), "");  // a sale to a walk-in customer
  EXPECT_EQ(nama(p).count("CB2"), 0u);  // a branch is no registered customer
  p.centang["pelanggan_dari_master"] = false;
  EXPECT_EQ(nama(p).at("C1"), "budi ketik");
  p.centang["pelanggan_dari_master"] = true;
  p.pihak = {"C1"};
  EXPECT_EQ(nama(p).at("C1"), "budi ketik");
}

std::string cari(const std::string& text, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(vrtest::pola(label) + "([0-9,.]*)")))
    return "<none>";
  return m[1];
}

// The documents through the relay: the footer totals against the hand-written sums; profit is the
// sales before discount and tax, less discount and the stored cost of the unit sold.
TEST_F(LaporanPenjualanDb, TheDocumentsTotalsAndProfitEqualTheSqlSums) {
  const auto sum = vrtest::query_sql(kJumlah)[0];
  const auto f = [](const std::string& s) { return double_to_string_formatted(angka(s)); };
  PilihanLaporan p = awal();
  const HasilPdf ringkas = buat({"Laporan Penjualan", query_penjualan(p, false), "Faktur", false});
  ASSERT_TRUE(ringkas.ok) << ringkas.error;
  const std::string path = vrtest::save_pdf(ringkas.bytes, "lap-penjualan-ringkas");
  const std::string teks_ringkas = vrtest::pdf_text(path);
  EXPECT_EQ(cari(teks_ringkas, "GrandTotal : "), f(sum[0]));
  EXPECT_EQ(cari(teks_ringkas, "Total Tax : "), f(sum[4]));
  EXPECT_EQ(cari(teks_ringkas, "Total Diskon : "), f(sum[3]));
  EXPECT_NE(teks_ringkas.find("Pelanggan Bebas"), std::string::npos);  // J3 has no customer name

  p.detail = true;
  const HasilPdf laba = buat({"Laporan Penjualan + Laba", query_penjualan(p, false), "Faktur", true});
  ASSERT_TRUE(laba.ok) << laba.error;
  const std::string path_laba = vrtest::save_pdf(laba.bytes, "lap-penjualan-laba");
  const std::string t = vrtest::pdf_text(path_laba);
  EXPECT_EQ(cari(t, "Total Penjualan : "), f(sum[2]));
  EXPECT_EQ(cari(t, "Total Modal : "), f(sum[1]));
  EXPECT_EQ(cari(t, "Labarugi : "), double_to_string_formatted(angka(sum[2]) - angka(sum[3]) - angka(sum[1])));
  // the box of 12: its stored box cost once, not twelve times
  EXPECT_TRUE(std::regex_search(t, std::regex("Teh +1 +BOX +110,000 +0 +72,000 +38,000")))
      << t;
  // J1's two lines of Teh at 10,000: one row of 3 at the unit price
  EXPECT_TRUE(std::regex_search(t, std::regex("Teh +3 +PCS +30,000 "))) << t;
  // the invoice's total line: its sales, discount, cost and profit
  EXPECT_TRUE(std::regex_search(t, std::regex("Total J1 +35,000 +500 +21,000 +13,500"))) << t;
  vrtest::pdf_png(path_laba, 1, "lap-penjualan-laba");
}

// Every grouping's documents name its groups: in summary each caption beside its sums, in detail
// each header line.
TEST_F(LaporanPenjualanDb, EveryGroupingNamesItsGroups) {
  const std::map<std::string, laporantest::NamaGrup> nama_grup = {
      {"Faktur",
       {{"J3 Pelanggan Bebas 6,000 0 0 6,000", "J1 budi ketik 35,000 500 0 34,500"},
        {"Faktur : J3 / Tanggal : 20/12/2025 / Operator : admin Pelanggan : Pelanggan Bebas",
         "Faktur : J1 / Tanggal : 02/01/2026 / Operator : admin Pelanggan : budi ketik"}}},
      {"Pelanggan",
       {{"-- Pelanggan Bebas 10,000 0 0 10,000", "C1 Budi 35,000 500 0 34,500"},
        {"Pelanggan Bebas", "C1 - Budi", "C2 - Sari"}}},
      {"Barang",
       {{"B2 Gula 10,000 700 0 9,300", "B1 Teh 140,000 0 1,000 141,000"}, {"B1 - Teh", "B2 - Gula", "B3 - Kopi"}}},
      {"Cabang",
       {{"-- Cabang Bebas 158,000 700 1,000 158,300", "CB2 Timur 4,000 0 0 4,000"}, {"Cabang Bebas", "CB2 - Timur"}}},
      {"Supplier",
       {{"-- Supplier Bebas 22,000 700 0 21,300", "S1 Suplai Satu 140,000 0 1,000 141,000"},
        {"Supplier Bebas", "S1 - Suplai Satu"}}},
      {"Operator",
       {{"admin Ani 45,000 500 0 44,500", "kasir Zaenal 117,000 200 1,000 117,800"}, {"admin - Ani", "kasir - Zaenal"}}},
      {"Kategori",
       {{"MINUMAN MINUMAN 152,000 0 1,000 153,000", "SEMBAKO SEMBAKO 10,000 700 0 9,300"}, {"MINUMAN", "SEMBAKO"}}},
      {"Sales",
       {{"-- Sales Bebas 127,000 200 1,000 127,800", "SL1 Rina 35,000 500 0 34,500"}, {"Sales Bebas", "SL1 - Rina"}}},
      {"Agen",
       {{"-- Agen Bebas 127,000 200 1,000 127,800", "1 Grosir 35,000 500 0 34,500"}, {"Agen Bebas", "1 - Grosir"}}}};
  laporantest::periksa_nama_grup(
      group_by_penjualan(), nama_grup,
      [](const std::string& g, bool detail) {
        PilihanLaporan p = awal();
        p.group_by = g;
        p.detail = detail;
        return laporan::Permintaan{"Laporan Penjualan", query_penjualan(p, false), g, detail};
      },
      buat, "lap-penjualan");
}

// Names shared by two masters, codes whose master row is gone and rows without a code, for each key
// of the report: a customer, a cashier, a salesperson, a price group, a branch and a supplier named
// as another; sales to customer C9, by cashier "tamu", of salesperson SLX, price group 9 and branch
// CBX, none of them there any more; a branch sale to the gone branch CB9; an item of the gone
// supplier S9 without a category; a walk-in customer typing the name of a registered one.
const char* kKembar = R"SQL(
INSERT INTO pelanggan (kode, nama) VALUES ('C5', 'Budi');
INSERT INTO karyawan (kode, nama, level) VALUES ('ani2', 'Ani', '2');
INSERT INTO cabang (kode, nama) VALUES ('CB3', 'Timur');
INSERT INTO supplier (kode, nama) VALUES ('S2', 'Suplai Satu');
INSERT INTO sales (kode, nama) VALUES ('SL2', 'Rina');
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (2, 'Grosir');
INSERT INTO barang (kode, nama, kategori, supplier, satuan, hpp) VALUES
  ('B4', 'Susu', 'MINUMAN', 'S2', 'PCS', 100), ('B5', 'Roti', '', 'S9', 'PCS', 100);
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, kode_kas, piutang, lunas, operator, jenis, sales,
                       agen, lokasi_cabang) VALUES
  ('J6', '2026-01-21', 0, 'C5', 'Budi', 'K1', 0, 'True', 'ani2', 'PENJUALAN TOKO', 'SL2', '2', 'CB3'),
  ('J7', '2026-01-22', 0, 'C9', 'Hilang', 'K1', 0, 'True', 'tamu', 'PENJUALAN TOKO', 'SLX', '9', 'CBX'),
  ('J8', '2026-01-23', 0, '', 'Budi', 'K1', 0, 'True', 'admin', 'PENJUALAN TOKO', '', '', ''),
  ('J9', '2026-01-24', 0, 'CB3', 'Timur', 'K1', 0, 'True', 'admin', 'PENJUALAN CABANG', '', '', 'CB1'),
  ('J10', '2026-01-25', 0, 'CB9', '', 'K1', 0, 'True', 'admin', 'PENJUALAN CABANG', '', '', 'CB1');
INSERT INTO itempenjualan (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, hpp, harga) VALUES
  ('J6', 'B4', 'Susu', 'PCS', 1, 1, 1, 100, 200), ('J7', 'B5', 'Roti', 'PCS', 1, 1, 1, 100, 200),
  ('J8', 'B1', 'Teh', 'PCS', 1, 1, 1, 6000, 10000), ('J9', 'B3', 'Kopi', 'PCS', 1, 1, 1, 1500, 2000),
  ('J10', 'B3', 'Kopi', 'PCS', 1, 1, 1, 1500, 2000);
)SQL";

// Every group of every key has a caption of its own in both modes, also among masters of one name
// and for codes whose master row is gone.
TEST_F(LaporanPenjualanDb, EveryGroupHasACaptionOfItsOwn) {
  vrtest::exec_sql(kKembar);
  laporantest::periksa_judul_sendiri<LapPenjualan>(group_by_penjualan(), "Laporan Penjualan", awal, query_penjualan,
                                                   definisi_lap_penjualan);
}

}  // namespace
