// The sales document's layouts read back with poppler from a small fixture: captions, group header
// and total lines per group-by key (with the " Bebas" texts of empty codes), summary lines without
// group lines, and the profit layout whose group line sums the column above it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "global/fonts.h"
#include "global/global.h"
#include "screens/pdf/halaman_pdf.h"
#include "screens/pdf/lap_penjualan.h"
#include "support/pdf_check.h"
#include "support/test_env.h"

namespace {

using vrtest::count_of;

LapPenjualan baris(std::string kode, std::string barang, double qty, double harga, double diskon, double modal,
                   std::string pelanggan, std::string nama_pelanggan) {
  LapPenjualan r;
  r.kode = std::move(kode);
  r.kode_barang = barang;
  r.nama_barang = "Nama " + barang;
  r.satuan = "PCS";
  r.qty = qty;
  r.harga = harga;
  r.diskon = diskon;
  r.subtotal = qty * harga - diskon;
  r.tanggal = "02/01/2026";
  r.pelanggan = std::move(pelanggan);
  r.nama_pelanggan = std::move(nama_pelanggan);
  r.operator_ = "admin";
  r.modal = modal;
  return r;
}

// Two lines of J1 to a registered customer, one of J2 to nobody.
std::vector<LapPenjualan> rows() {
  return {baris("J1", "B1", 3, 10000, 0, 18000, "C1", "Budi"), baris("J1", "B2", 1, 5000, 500, 3000, "C1", "Budi"),
          baris("J2", "B3", 2, 2000, 0, 3000, "", "")};
}

std::string teks(const std::string& title, const std::string& group_by, bool detail, const std::string& name) {
  const auto d = definisi_lap_penjualan({title, {}, group_by, detail});
  return vrtest::pdf_text(vrtest::save_pdf(pdf::tulis_pdf(laporan::susun(d, rows())), name));
}

class LapPenjualanDokumen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }
};

TEST_F(LapPenjualanDokumen, EachLayoutHasItsCaptionsAndGroupLines) {
  struct Case {
    const char* group_by;
    bool detail;
    std::vector<std::string> sekali;  // texts found exactly once (captions, group lines)
    std::vector<std::string> ada;     // texts found at least once (cells)
  };
  const Case cases[] = {
      {"Faktur",
       true,
       {"Kode Barang", "Nama Barang", "Harga", "Faktur : J1 / Tanggal : 02/01/2026 / Operator : admin", "Pelanggan : Budi",
        "Pelanggan : Pelanggan Bebas", "Total J1", "Total J2"},
       {}},
      {"Pelanggan", true, {"No.Faktur", "Kode Brg / Operator", "Total Budi - C1", "Total Pelanggan Bebas"}, {"B3 / admin"}},
      {"Barang", true, {"B1 - Nama B1", "Total B1", "Nama Pelanggan / Kode Pelanggan"}, {"Budi / C1", "Pelanggan Bebas"}},
      {"Faktur", false, {"Kode Faktur", "Nama Faktur", "Subtotal", "Grandtotal", "Pelanggan Bebas"}, {}},
      {"Supplier", false, {"Kode Supplier"}, {"--", "Supplier Bebas"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group_by) + (c.detail ? " detail" : " summary"));
    const std::string t = teks("Laporan Penjualan", c.group_by, c.detail, "lap-penjualan-unit");
    for (const auto& s : c.sekali) EXPECT_EQ(count_of(t, s), 1) << s << "\n" << t;
    for (const auto& s : c.ada) EXPECT_GE(count_of(t, s), 1) << s << "\n" << t;
    // group lines in the detail layouts only
    EXPECT_EQ(std::regex_search(t, std::regex("\\bTotal (?!Diskon|Tax)")), c.detail) << t;
  }
}

// Profit: each row shows its sales before discount; the group line and the footer sum that column.
TEST_F(LapPenjualanDokumen, ProfitTotalsSumTheirColumns) {
  const std::string t = teks("Laporan Penjualan + Laba", "Faktur", true, "lap-penjualan-unit-laba");
  for (const char* caption : {"Penjualan", "Modal", "Laba Rugi"}) EXPECT_NE(t.find(caption), std::string::npos) << caption;
  EXPECT_EQ(count_of(t, "Tax"), 0);
  // J1: 30,000 + 5,000 sold, 500 discount, 21,000 cost, 13,500 profit
  EXPECT_TRUE(std::regex_search(t, std::regex("Nama B1 +3 +PCS +30,000 +0 +18,000 +12,000"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Total J1 +35,000 +500 +21,000 +13,500"))) << t;
  EXPECT_NE(t.find("Total Penjualan : 39,000"), std::string::npos) << t;
  EXPECT_NE(t.find("Labarugi : 14,500"), std::string::npos) << t;
}

// A year's profit summary of a shop whose totals run to hundreds of millions: the four footer boxes
// stay on the paper and clear of the page label (a second row takes those that do not fit beside
// it), and the figures of a month stand whole in their columns.
TEST_F(LapPenjualanDokumen, AYearsProfitSummaryKeepsItsFooterOnThePaper) {
  std::vector<LapPenjualan> bulan;
  for (int m = 1; m <= 12; ++m) {
    LapPenjualan r = baris("J" + std::to_string(m), "B1", 1, 11927366.67 + m, 95000.5, 9544000.25 + m, "C1", "Budi");
    r.pelanggan = "2026-" + std::to_string(m);
    bulan.push_back(r);
  }
  const auto d = definisi_lap_penjualan({"Laporan Penjualan + Laba", {}, "Pelanggan", false});
  const std::string path = vrtest::save_pdf(pdf::tulis_pdf(laporan::susun(d, bulan)), "lap-penjualan-laba-tahunan");
  const std::string t = vrtest::pdf_text(path);
  for (const char* s : {"Total Penjualan : 143,128,478.04", "Total Diskon : 1,140,006", "Total Modal : 114,528,081",
                        "Labarugi : 27,460,391.04", "11,927,367.67"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  const auto kata = vrtest::pdf_words(path, 1);
  const vrtest::KataPdf* page = nullptr;
  for (std::size_t i = 0; i + 1 < kata.size(); ++i)
    if (kata[i].teks == "Last" && kata[i + 1].teks == "Page") page = &kata[i + 1];
  ASSERT_NE(page, nullptr);
  for (const auto& k : kata) {
    EXPECT_LE(k.x2, pdf::kLebarHalaman - pdf::kMargin + 0.5) << k.teks;
    if (&k != page && k.teks != "Last" && k.y2 > page->y1 && k.y1 < page->y2) {
      EXPECT_GT(k.x1, page->x2) << k.teks << " over the page label";
    }
  }
  vrtest::pdf_png(path, 1, "lap-penjualan-laba-tahunan");
}

}  // namespace
