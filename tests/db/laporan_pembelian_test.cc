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
#include "screens/laporan/laporan_pembelian.h"
#include "support/pdf_check.h"
#include "support/test_env.h"

namespace {

using laporantest::angka;
using laporantest::pola;
using laporantest::teks;

// B1 cash from S1 with two lines of Teh at one price and a box of 12; B2 on a month's credit from a
// supplier whose code has a quote and ends in a backslash, with a line bought below its list price
// (an older document's line discount); B3 last year without a supplier, of an item without one.
const char* kSeed = R"SQL(
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Suplai Satu'), ('S''\\', 'Aneh');
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir', 'Zaenal', '2');
INSERT INTO kas (kode, nama) VALUES ('K1', 'Kas Toko'), ('K2', 'Bank');
INSERT INTO barang (kode, nama, kategori, supplier, satuan) VALUES
  ('T1', 'Teh', 'MINUMAN', 'S1', 'PCS'), ('G1', 'Gula', 'SEMBAKO', '', 'KG'), ('K1', 'Kopi', 'MINUMAN', NULL, 'PCS');
INSERT INTO pembelian (kode, tanggal, jt, supplier, kode_kas, operator, lunas, hutang, jumlah) VALUES
  ('B1', '2026-01-02', 0, 'S1', 'K1', 'admin', 'True', 0, 174000),
  ('B2', '2026-02-01', 30, 'S''\\', 'K2', 'kasir', 'False', 9000, 9000),
  ('B3', '2025-12-20', 0, '', 'K1', 'admin', 'True', 0, 6000);
INSERT INTO itempembelian (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, harga_beli, diskon, subtotal) VALUES
  ('B1', 'T1', 'Teh', 'PCS', 1, 2, 2, 5000, 0, 10000),
  ('B1', 'T1', 'Teh', 'PCS', 1, 1, 1, 5000, 0, 5000),
  ('B1', 'T1', 'Teh', 'BOX', 12, 3, 3, 53000, 0, 159000),
  ('B2', 'G1', 'Gula', 'KG', 1, 1, 1, 10000, 0, 9000),
  ('B3', 'K1', 'Kopi', 'PCS', 1, 3, 3, 2000, 0, 6000);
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
    for (const auto& row : vrtest::query_sql(query_pembelian(p, false))) out.insert(row[0]);
    return out;
  }
};

TEST_F(LaporanPembelianDb, EveryGroupingCoversEachLineOnceWithItsGroupTogether) {
  const auto sum = vrtest::query_sql(
      "select sum(subtotal), sum(qty_terima*harga_beli-subtotal), sum(qty_terima) from itempembelian")[0];
  const std::map<std::string, std::size_t> kolom_kunci = {{"Faktur", 0},    {"Barang", 1},   {"Cabang", 10},
                                                          {"Supplier", 12}, {"Operator", 9}, {"Kategori", 15}};
  for (bool web : {false, true})
    for (const std::string& g : group_by_pembelian())
      for (bool detail : {false, true}) {
        SCOPED_TRACE(g + (detail ? " detail" : " summary") + (web ? " web" : " mysql5"));
        PilihanLaporan p = awal();
        p.group_by = g;
        p.detail = detail;
        const auto rows = vrtest::query_sql(query_pembelian(p, web));
        double subtotal = 0, diskon = 0, qty = 0;
        std::vector<std::string> kunci;
        for (const auto& r : rows) {
          ASSERT_EQ(r.size(), 16u);
          qty += angka(r[4]), diskon += angka(r[6]), subtotal += angka(r[7]);
          const std::string k = teks(r[kolom_kunci.at(g)]);
          if (kunci.empty() || kunci.back() != k) kunci.push_back(k);
        }
        EXPECT_DOUBLE_EQ(subtotal, angka(sum[0]));
        EXPECT_DOUBLE_EQ(diskon, angka(sum[1]));
        EXPECT_DOUBLE_EQ(qty, angka(sum[2]));
        EXPECT_EQ(std::set<std::string>(kunci.begin(), kunci.end()).size(), kunci.size()) << "a group split in two";
        if (detail) {
          EXPECT_EQ(rows.size(), 4u);  // B1's two lines of Teh at 5,000 are one row
        }
      }
  // the supplier summary: items without a supplier (NULL) and with '' are one row
  PilihanLaporan p = awal();
  p.group_by = "Supplier";
  EXPECT_EQ(vrtest::query_sql(query_pembelian(p, false)).size(), 2u);
}

TEST_F(LaporanPembelianDb, DetailRowsTakeTheUnitPriceAndTheSupplierName) {
  PilihanLaporan p = awal();
  p.detail = true;
  std::vector<std::string> urut;
  std::map<std::string, std::string> nama;
  for (const auto& r : vrtest::query_sql(query_pembelian(p, false))) {
    if (urut.empty() || urut.back() != r[0]) urut.push_back(r[0]);
    nama[r[0]] = teks(r[13]);
    if (r[1] == "T1" && r[3] == "PCS") {
      EXPECT_DOUBLE_EQ(angka(r[4]), 3);
      EXPECT_DOUBLE_EQ(angka(r[5]), 5000);  // the unit price, not the sum of both lines' prices
    }
    if (r[1] == "G1") {
      EXPECT_DOUBLE_EQ(angka(r[6]), 1000);  // a real discount is positive
    }
  }
  EXPECT_EQ(urut, (std::vector<std::string>{"B3", "B1", "B2"}));  // by date, not by "dd/mm/yyyy"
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
      {"Semua dates include last year", [](PilihanLaporan&) {}, {"B1", "B2", "B3"}},
      {"January", [](PilihanLaporan& p) { p.tanggal_awal = "2026-01-01", p.tanggal_akhir = "2026-01-31"; }, {"B1"}},
      {"Belum Lunas", [](PilihanLaporan& p) { p.pilihan["status_lunas"] = "Belum Lunas"; }, {"B2"}},
      {"Cash", [](PilihanLaporan& p) { p.pilihan["jenis_pembayaran"] = "Cash"; }, {"B1", "B3"}},
      {"1 Bulan", [](PilihanLaporan& p) { p.pilihan["jenis_pembayaran"] = "1 Bulan"; }, {"B2"}},
      {"Kas", [](PilihanLaporan& p) { p.kode_kas = "K2"; }, {"B2"}},
      {"Kas hidden by a credit term counts not",
       [](PilihanLaporan& p) { p.kode_kas = "K1", p.pilihan["jenis_pembayaran"] = "1 Bulan"; }, {"B2"}},
      {"supplier with a quote and trailing backslash", [](PilihanLaporan& p) { p.pihak = {"S'\\"}; }, {"B2"}},
      {"two suppliers", [](PilihanLaporan& p) { p.pihak = {"S1", "S'\\"}; }, {"B1", "B2"}},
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

// The documents through the relay: the summary by invoice (gross, discount, GrandTotal as the SQL
// sums, each purchase with its supplier's name) and the detail by item.
TEST_F(LaporanPembelianDb, TheDocumentsTotalThePurchaseLines) {
  const auto sum = vrtest::query_sql("select sum(subtotal), sum(qty_terima*harga_beli-subtotal) from itempembelian")[0];
  PilihanLaporan p = awal();
  const HasilPdf ringkas = buat({"Laporan Pembelian", query_pembelian(p, false), "Faktur", false});
  ASSERT_TRUE(ringkas.ok) << ringkas.error;
  const std::string path = vrtest::save_pdf(ringkas.bytes, "lap-pembelian-ringkas");
  const std::string t = vrtest::pdf_text(path);
  EXPECT_NE(t.find("GrandTotal : " + double_to_string_formatted(angka(sum[0]))), std::string::npos) << t;
  EXPECT_NE(t.find("Total Diskon : " + double_to_string_formatted(angka(sum[1]))), std::string::npos) << t;
  for (const char* s : {"B1 Suplai Satu 174,000 0.00 174,000", "B2 Aneh 10,000 1,000 9,000", "B3 Supplier Bebas 6,000"})
    EXPECT_TRUE(std::regex_search(t, std::regex(pola(s)))) << s << "\n" << t;
  vrtest::pdf_png(path, 1, "lap-pembelian-ringkas");

  p.group_by = "Barang";
  p.detail = true;
  const HasilPdf rinci = buat({"Laporan Pembelian", query_pembelian(p, false), "Barang", true});
  ASSERT_TRUE(rinci.ok) << rinci.error;
  const std::string path_rinci = vrtest::save_pdf(rinci.bytes, "lap-pembelian-barang");
  const std::string d = vrtest::pdf_text(path_rinci);
  for (const char* s : {"T1 - Teh", "Total T1 0.00 174,000", "G1 - Gula", "Total G1 1,000 9,000", "K1 - Kopi",
                        "Suplai Satu / S1", "3 PCS 5,000 0.00 15,000", "3 BOX 53,000 0.00 159,000"})
    EXPECT_TRUE(std::regex_search(d, std::regex(pola(s)))) << s << "\n" << d;
  EXPECT_EQ(vrtest::count_of(d, "T1 - Teh"), 1) << d;  // the item's lines under one header
  vrtest::pdf_png(path_rinci, 1, "lap-pembelian-barang");
}

}  // namespace
