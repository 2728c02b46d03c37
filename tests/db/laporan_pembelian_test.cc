// The purchase report's query on MariaDB and its document through the real gateway path (relay in
// mode mysql5), read back with poppler, over purchases as the purchase save leaves them: every
// grouping in detail and summary covers each purchase line once with its groups together, detail
// rows merge lines of one item, unit and price at that price, the supplier's name is joined, the
// filters narrow as the screen says, and the summary by invoice's GrandTotal equals sum(subtotal).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "global/global.h"
#include "laporan_fixture.h"
#include "screens/laporan/laporan_hutang.h"
#include "screens/pdf/definisi_laporan.h"
#include "screens/laporan/laporan_pembelian.h"
#include "screens/pdf/lap_pembelian.h"
#include "support/pdf_check.h"
#include "support/peta_kunci.h"
#include "support/test_env.h"

namespace {

using laporantest::angka;
using laporantest::pola;
using laporantest::teks;

// B1 cash from S1 at branch CB1 with two lines of Teh at one price and a box of 12; B2 on a month's credit from a
// supplier whose code has a quote and ends in a backslash, with a line bought below its list price
// (an older document's line discount); B3 last year without a supplier, of an item without one;
// B4 on credit from S1 with a discount typed as 10,000 (stored as its rounded rate, 11.11 %) and
// 11 % tax: 90,000 - 10,000 + 8,800 = 88,800, what it owes; its 2,500 shipping is recorded beside
// that, as the purchase save stores it.
const char* kSeed = R"SQL(
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Suplai Satu'), ('S''\\', 'Aneh');
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir', 'Zaenal', '2');
INSERT INTO kas (kode, nama) VALUES ('K1', 'Kas Toko'), ('K2', 'Bank');
INSERT INTO cabang (kode, nama) VALUES ('CB1', 'Barat');
INSERT INTO barang (kode, nama, kategori, supplier, satuan) VALUES
  ('T1', 'Teh', 'MINUMAN', 'S1', 'PCS'), ('G1', 'Gula', 'SEMBAKO', '', 'KG'), ('K1', 'Kopi', 'MINUMAN', NULL, 'PCS');
INSERT INTO pembelian (kode, tanggal, jt, supplier, kode_kas, operator, lunas, hutang, diskon, tax, biayakirim, jumlah,
                       lokasi_cabang) VALUES
  ('B1', '2026-01-02', 0, 'S1', 'K1', 'admin', 'True', 0, 0, 0, 0, 174000, 'CB1'),
  ('B2', '2026-02-01', 30, 'S''\\', 'K2', 'kasir', 'False', 9000, 0, 0, 0, 9000, ''),
  ('B3', '2025-12-20', 0, '', 'K1', 'admin', 'True', 0, 0, 0, 0, 6000, ''),
  ('B4', '2026-02-03', 30, 'S1', 'K1', 'admin', 'False', 88800, 11.11, 11, 2500, 88800, '');
INSERT INTO itempembelian (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, harga_beli, diskon, subtotal) VALUES
  ('B1', 'T1', 'Teh', 'PCS', 1, 2, 2, 5000, 0, 10000),
  ('B1', 'T1', 'Teh', 'PCS', 1, 1, 1, 5000, 0, 5000),
  ('B1', 'T1', 'Teh', 'BOX', 12, 3, 3, 53000, 0, 159000),
  ('B2', 'G1', 'Gula', 'KG', 1, 1, 1, 10000, 0, 9000),
  ('B3', 'K1', 'Kopi', 'PCS', 1, 3, 3, 2000, 0, 6000),
  ('B4', 'T1', 'Teh', 'PCS', 1, 10, 10, 5000, 0, 50000),
  ('B4', 'G1', 'Gula', 'KG', 1, 4, 4, 10000, 0, 40000);
)SQL";

class LaporanPembelianDb : public laporantest::LaporanDb {
 protected:
  void SetUp() override { mulai(kSeed); }

  static PilihanLaporan awal() {
    PilihanLaporan p = semua_tanggal(setelan_laporan_pembelian({}, {}));
    p.kode_cabang = "SEMUA";
    return p;
  }

  static std::set<std::string> faktur(const PilihanLaporan& p) {
    std::set<std::string> out;
    for (const auto& row : vrtest::query_sql(query_pembelian(p, false).teks())) out.insert(row[0]);
    return out;
  }
};

// Every grouping, detail and summary, both branch meanings: each line once, each group's rows
// together, and the rows with the purchases' own discount and tax come to the purchases' stored
// totals to the cent, their shipping to the shipping stored.
TEST_F(LaporanPembelianDb, EveryGroupingCoversEachLineOnceAndComesToThePurchasesTotals) {
  const auto sum = vrtest::query_sql(
      "select sum(subtotal), sum(qty_terima*harga_beli-subtotal), sum(qty_terima) from itempembelian")[0];
  const double jumlah = angka(vrtest::query_sql("select sum(jumlah) from pembelian")[0][0]);
  const std::map<std::string, std::size_t> kolom_kunci = {{"Faktur", 0},    {"Barang", 1},   {"Cabang", 10},
                                                          {"Supplier", 12}, {"Operator", 9}, {"Kategori", 15}};
  for (bool web : {false, true})
    for (const std::string& g : group_by_pembelian())
      for (bool detail : {false, true}) {
        SCOPED_TRACE(g + (detail ? " detail" : " summary") + (web ? " web" : " mysql5"));
        PilihanLaporan p = awal();
        p.group_by = g;
        p.detail = detail;
        const auto rows = vrtest::query_sql(query_pembelian(p, web).teks());
        double subtotal = 0, diskon = 0, qty = 0, total = 0, tax = 0, diskon_faktur = 0, ongkir = 0;
        std::vector<std::string> kunci;
        for (const auto& r : rows) {
          ASSERT_EQ(r.size(), jumlah_sel_pembelian());
          qty += angka(r[4]), diskon += angka(r[6]), subtotal += angka(r[7]);
          total += angka(r[7]) - angka(r[16]) + angka(r[17]);
          diskon_faktur += angka(r[16]), tax += angka(r[17]), ongkir += angka(r[18]);
          const std::string k = teks(r[vrtest::untuk_kunci(kolom_kunci, g, "kolom_kunci")]);
          if (kunci.empty() || kunci.back() != k) kunci.push_back(k);
        }
        EXPECT_DOUBLE_EQ(subtotal, angka(sum[0]));
        EXPECT_DOUBLE_EQ(diskon, angka(sum[1]));
        EXPECT_DOUBLE_EQ(qty, angka(sum[2]));
        EXPECT_NEAR(total, jumlah, 0.001);
        EXPECT_NEAR(diskon_faktur, 10000, 0.001);  // B4's, and no other purchase gave one
        EXPECT_NEAR(tax, 8800, 0.001);
        EXPECT_NEAR(ongkir, 2500, 0.001);
        EXPECT_EQ(std::set<std::string>(kunci.begin(), kunci.end()).size(), kunci.size()) << "a group split in two";
        if (detail) {
          EXPECT_EQ(rows.size(), 6u);  // B1's two lines of Teh at 5,000 are one row
        }
      }
  // the supplier summary: items without a supplier (NULL) and with '' are one row
  PilihanLaporan p = awal();
  p.group_by = "Supplier";
  EXPECT_EQ(vrtest::query_sql(query_pembelian(p, false).teks()).size(), 2u);
}

TEST_F(LaporanPembelianDb, DetailRowsTakeTheUnitPriceAndTheSupplierName) {
  PilihanLaporan p = awal();
  p.detail = true;
  std::vector<std::string> urut;
  std::map<std::string, std::string> nama;
  for (const auto& r : vrtest::query_sql(query_pembelian(p, false).teks())) {
    if (urut.empty() || urut.back() != r[0]) urut.push_back(r[0]);
    nama[r[0]] = teks(r[13]);
    if (r[0] == "B1" && r[1] == "T1" && r[3] == "PCS") {
      EXPECT_DOUBLE_EQ(angka(r[4]), 3);
      EXPECT_DOUBLE_EQ(angka(r[5]), 5000);  // the unit price, not the sum of both lines' prices
    }
    if (r[0] == "B2") {
      EXPECT_DOUBLE_EQ(angka(r[6]), 1000);  // a real discount is positive
    }
  }
  EXPECT_EQ(urut, (std::vector<std::string>{"B3", "B1", "B2", "B4"}));  // by date, not by "dd/mm/yyyy"
  EXPECT_EQ(nama["B1"], "Suplai Satu");
  EXPECT_EQ(nama["B2"], "Aneh");
  EXPECT_EQ(nama["B3"], "");
}

TEST_F(LaporanPembelianDb, FiltersNarrowThePurchases) {
  using Set = std::set<std::string>;
  struct Case {
    const char* name;
    std::function<void(PilihanLaporan&)> pilih;
    Set faktur;
  };
  const Case cases[] = {
      {"Semua dates include last year", [](PilihanLaporan&) {}, {"B1", "B2", "B3", "B4"}},
      {"January", [](PilihanLaporan& p) { p.tanggal_awal = "2026-01-01", p.tanggal_akhir = "2026-01-31"; }, {"B1"}},
      {"Belum Lunas", [](PilihanLaporan& p) { p.pilihan["status_lunas"] = "Belum Lunas"; }, {"B2", "B4"}},
      {"Cash", [](PilihanLaporan& p) { p.pilihan["jenis_pembayaran"] = "Cash"; }, {"B1", "B3"}},
      {"1 Bulan", [](PilihanLaporan& p) { p.pilihan["jenis_pembayaran"] = "1 Bulan"; }, {"B2", "B4"}},
      // a credit purchase names an account too, but paid nothing from it
      {"Kas", [](PilihanLaporan& p) { p.kode_kas = "K1"; }, {"B1", "B3"}},
      {"Kas of credit purchases only", [](PilihanLaporan& p) { p.kode_kas = "K2"; }, {}},
      {"Kas hidden by a credit term counts not",
       [](PilihanLaporan& p) { p.kode_kas = "K1", p.pilihan["jenis_pembayaran"] = "1 Bulan"; }, {"B2", "B4"}},
      {"supplier with a quote and trailing backslash", [](PilihanLaporan& p) { p.pihak = {"S'\\"}; }, {"B2"}},
      {"two suppliers", [](PilihanLaporan& p) { p.pihak = {"S1", "S'\\"}; }, {"B1", "B2", "B4"}},
      {"item", [](PilihanLaporan& p) { p.barang = {"K1"}; }, {"B3"}},
      {"operator", [](PilihanLaporan& p) { p.kode_operator = "kasir"; }, {"B2"}},
      {"hostile codes", [](PilihanLaporan& p) { p.pihak = {"x' or '1'='1", "\\"}; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PilihanLaporan p = awal();
    c.pilih(p);
    EXPECT_EQ(faktur(p), c.faktur);
  }
}

// The documents through the relay. The summary by invoice: each purchase with its supplier's name,
// its amount before discount, its discounts, tax, shipping and total, and the footer's totals come
// to the purchases' stored totals (B4's discount read back whole from its total, not from its
// rounded rate). The detail by item shares B4's own amounts among its lines; a filter on an item
// takes that item's share only; a supplier that no longer exists gives a document of zeros.
TEST_F(LaporanPembelianDb, TheDocumentsComeToThePurchasesStoredTotals) {
  const auto sum = vrtest::query_sql("select sum(jumlah) from pembelian")[0];
  PilihanLaporan p = awal();
  const HasilPdf ringkas = buat({"Laporan Pembelian", query_pembelian(p, false), "Faktur", false});
  ASSERT_TRUE(ringkas.ok) << ringkas.error;
  const std::string path = vrtest::save_pdf(ringkas.bytes, "lap-pembelian-ringkas");
  const std::string t = vrtest::pdf_text(path);
  EXPECT_DOUBLE_EQ(angka(sum[0]), 277800);
  for (const char* s : {"GrandTotal : 277,800", "Total Tax : 8,800", "Total Ongkir : 2,500", "Total Diskon : 11,000",
                        "B1 Suplai Satu 174,000 0 0 174,000 0", "B2 Aneh 10,000 1,000 0 9,000 0", "B3 Supplier Bebas 6,000",
                        "B4 Suplai Satu 90,000 10,000 8,800 88,800 2,500"})
    EXPECT_TRUE(std::regex_search(t, std::regex(pola(s)))) << s << "\n" << t;
  vrtest::pdf_png(path, 1, "lap-pembelian-ringkas");

  p.group_by = "Barang";
  p.detail = true;
  const HasilPdf rinci = buat({"Laporan Pembelian", query_pembelian(p, false), "Barang", true});
  ASSERT_TRUE(rinci.ok) << rinci.error;
  const std::string path_rinci = vrtest::save_pdf(rinci.bytes, "lap-pembelian-barang");
  const std::string d = vrtest::pdf_text(path_rinci);
  // B4's 10,000 discount, 8,800 tax and 2,500 shipping shared 5:4 between its Teh and its Gula
  for (const char* s : {"T1 - Teh", "Total T1 5,555.56 4,888.89 223,333.33 1,388.89", "G1 - Gula",
                        "Total G1 5,444.44 3,911.11 48,466.67 1,111.11", "K1 - Kopi", "Suplai Satu / S1",
                        "3 PCS 5,000 0 0 15,000 0", "3 BOX 53,000 0 0 159,000 0", "GrandTotal : 277,800"})
    EXPECT_TRUE(std::regex_search(d, std::regex(pola(s)))) << s << "\n" << d;
  EXPECT_EQ(vrtest::count_of(d, "T1 - Teh"), 1) << d;  // the item's lines under one header
  vrtest::pdf_png(path_rinci, 1, "lap-pembelian-barang");

  p = awal();
  p.barang = {"T1"};
  const std::string teh = vrtest::pdf_text(vrtest::save_pdf(
      buat({"Laporan Pembelian", query_pembelian(p, false), "Faktur", false}).bytes, "lap-pembelian-teh"));
  EXPECT_TRUE(std::regex_search(teh, std::regex(pola("B4 Suplai Satu 50,000 5,555.56 4,888.89 49,333.33 1,388.89"))))
      << teh;

  p = awal();
  p.pihak = {"S9"};  // deleted since it was chosen
  const HasilPdf kosong = buat({"Laporan Pembelian", query_pembelian(p, false), "Faktur", false});
  ASSERT_TRUE(kosong.ok) << kosong.error;
  const std::string k = vrtest::pdf_text(vrtest::save_pdf(kosong.bytes, "lap-pembelian-kosong"));
  for (const char* s : {"Last Page", "Total Tax : 0", "GrandTotal : 0"}) EXPECT_NE(k.find(s), std::string::npos) << s << k;
}

// The purchases on credit in the purchase report and in the payables report: each invoice's total
// is what it owes, and both reports' totals are the stored amounts, whatever the shipping.
TEST_F(LaporanPembelianDb, CreditPurchasesComeToWhatThePayablesReportSaysTheyOwe) {
  const std::string owed = laporan::angka(angka(vrtest::query_value("select sum(jumlah) from pembelian where jt<>0")));
  ASSERT_EQ(owed, "97,800");
  PilihanLaporan p = awal();
  p.pilihan["jenis_pembayaran"] = "1 Bulan";
  const std::string beli = vrtest::pdf_text(vrtest::save_pdf(
      buat({"Laporan Pembelian", query_pembelian(p, false), "Faktur", false}).bytes, "lap-pembelian-kredit"));
  PilihanLaporan h = semua_tanggal(setelan_laporan_hutang(jenis_hutang(), {}));
  h.kode_cabang = "SEMUA";
  h.group_by = "Supplier";
  h.detail = true;
  const std::string hutang = vrtest::pdf_text(vrtest::save_pdf(
      buat({"Laporan Hutang", query_hutang(jenis_hutang(), h, false), "Supplier", true}).bytes, "lap-hutang-kredit"));
  // (in the payables report a document's amounts stand on the line below its number)
  const std::vector<std::pair<const std::string*, std::string>> harus = {
      {&beli, pola("B2 Aneh 10,000 1,000 0 9,000 0")},
      {&beli, pola("B4 Suplai Satu 90,000 10,000 8,800 88,800 2,500")},
      {&beli, pola("GrandTotal : " + owed)},
      {&hutang, "B2 [^\n]*\n +9,000 +0 +9,000\n"},
      {&hutang, "B4 [^\n]*\n +88,800 +0 +88,800\n"},
      {&hutang, pola("Total Hutang : " + owed)}};
  for (const auto& [teks, s] : harus)
    EXPECT_TRUE(std::regex_search(*teks, std::regex(s))) << s << "\n" << *teks;
}

// Every grouping's documents name its groups: in summary each caption beside its sums, in detail
// each header line.
TEST_F(LaporanPembelianDb, EveryGroupingNamesItsGroups) {
  const std::map<std::string, laporantest::NamaGrup> nama_grup = {
      {"Faktur",
       {{"B3 Supplier Bebas 6,000 0 0 6,000 0", "B1 Suplai Satu 174,000 0 0 174,000 0"},
        {"Faktur : B3 / Tanggal : 20/12/2025 / Operator : admin Supplier : Supplier Bebas",
         "Faktur : B1 / Tanggal : 02/01/2026 / Operator : admin Supplier : Suplai Satu"}}},
      {"Barang",
       {{"K1 Kopi 6,000 0 0 6,000 0", "T1 Teh 224,000 5,555.56 4,888.89 223,333.33 1,388.89"},
        {"G1 - Gula", "K1 - Kopi", "T1 - Teh"}}},
      {"Cabang",
       {{"-- Cabang Bebas 106,000 11,000 8,800 103,800 2,500", "CB1 Barat 174,000 0 0 174,000 0"},
        {"Cabang Bebas", "CB1 - Barat"}}},
      {"Supplier",
       {{"-- Supplier Bebas 56,000 5,444.44 3,911.11 54,466.67 1,111.11",
         "S1 Suplai Satu 224,000 5,555.56 4,888.89 223,333.33 1,388.89"},
        {"Supplier Bebas", "S1 - Suplai Satu"}}},
      {"Operator",
       {{"admin Ani 270,000 10,000 8,800 268,800 2,500", "kasir Zaenal 10,000 1,000 0 9,000 0"},
        {"admin - Ani", "kasir - Zaenal"}}},
      {"Kategori",
       {{"MINUMAN MINUMAN 230,000 5,555.56 4,888.89 229,333.33 1,388.89",
         "SEMBAKO SEMBAKO 50,000 5,444.44 3,911.11 48,466.67 1,111.11"},
        {"MINUMAN", "SEMBAKO"}}}};
  laporantest::periksa_nama_grup(
      group_by_pembelian(), nama_grup,
      [](const std::string& g, bool detail) {
        PilihanLaporan p = awal();
        p.group_by = g;
        p.detail = detail;
        // mode web: the branch a purchase names (elsewhere its supplier stands for it)
        return laporan::Permintaan{"Laporan Pembelian", query_pembelian(p, true), g, detail};
      },
      buat, "lap-pembelian");
}

// Names shared by two masters, codes whose master row is gone and rows without a code, for each
// key: a cashier, a branch and a supplier named as another; a purchase by cashier "tamu" at branch
// CBX, neither there any more, of an item of the gone supplier S9 without a category.
const char* kKembar = R"SQL(
INSERT INTO karyawan (kode, nama, level) VALUES ('ani2', 'Ani', '2');
INSERT INTO cabang (kode, nama) VALUES ('CB3', 'Barat');
INSERT INTO supplier (kode, nama) VALUES ('S2', 'Suplai Satu');
INSERT INTO barang (kode, nama, kategori, supplier, satuan) VALUES
  ('T2', 'Susu', 'MINUMAN', 'S2', 'PCS'), ('R1', 'Roti', '', 'S9', 'PCS');
INSERT INTO pembelian (kode, tanggal, jt, supplier, kode_kas, operator, lunas, hutang, jumlah, lokasi_cabang) VALUES
  ('B5', '2026-02-04', 0, 'S2', 'K1', 'ani2', 'True', 0, 1000, 'CB3'),
  ('B6', '2026-02-05', 0, 'S9', 'K1', 'tamu', 'True', 0, 1000, 'CBX');
INSERT INTO itempembelian (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, harga_beli, diskon, subtotal) VALUES
  ('B5', 'T2', 'Susu', 'PCS', 1, 1, 1, 1000, 0, 1000), ('B6', 'R1', 'Roti', 'PCS', 1, 1, 1, 1000, 0, 1000);
)SQL";

// Every group of every key has a caption of its own in both modes, also among masters of one name
// and for codes whose master row is gone; outside mode web too the branches are the purchases'.
TEST_F(LaporanPembelianDb, EveryGroupHasACaptionOfItsOwn) {
  vrtest::exec_sql(kKembar);
  laporantest::periksa_judul_sendiri<LapPembelian>(group_by_pembelian(), "Laporan Pembelian", awal, query_pembelian,
                                                   definisi_lap_pembelian);
}

}  // namespace
