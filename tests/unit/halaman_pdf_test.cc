// The report page frame, read back with poppler: page labels, captions on every page, blocks kept
// together across page breaks, long blocks continued under their short header, wrapping text and
// letters the bundled font lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "global/fonts.h"
#include "screens/pdf/halaman_pdf.h"
#include "support/pdf_check.h"
#include "support/test_env.h"

namespace {

using vrtest::count_of;
using vrtest::pdf_pages;
using vrtest::pdf_text;

const std::vector<pdf::Kolom> kKolom = {{"Nama", 245}, {"Kode", 60}, {"Jumlah", 60, pdf::Rata::kanan}};

class HalamanPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }

  static pdf::Dokumen dokumen(int rows) {
    pdf::Dokumen d;
    d.judul = "Laporan uji";
    d.caption = pdf::sel_caption(kKolom, 10);
    d.total = {{"Total Jumlah : 12", pdf::hex(0xF9A825)}, {"Total Lain : ", pdf::hex(0xEF6C00)}};
    for (int i = 0; i < rows; ++i)
      d.isi.push_back(pdf::blok({{pdf::sel_baris(kKolom, {"Baris " + std::to_string(i), "K" + std::to_string(i), "1"})}}, 0.5));
    return d;
  }
  static std::string simpan(const pdf::Dokumen& d, const std::string& name) {
    return vrtest::save_pdf(pdf::tulis_pdf(d), name);
  }
};

TEST_F(HalamanPdf, PageLabelsCaptionsAndTotalsFollowThePageCount) {
  struct Case {
    int rows, pages;
  };
  for (const Case c : {Case{0, 1}, Case{3, 1}, Case{80, 3}}) {
    SCOPED_TRACE(c.rows);
    const std::string path = simpan(dokumen(c.rows), "frame-" + std::to_string(c.rows));
    ASSERT_EQ(pdf_pages(path), c.pages);
    for (int p = 1; p <= c.pages; ++p) {
      const std::string page = pdf_text(path, p);
      EXPECT_EQ(count_of(page, "Nama"), 1) << "caption row on page " << p;
      EXPECT_EQ(count_of(page, "Laporan uji"), p == 1 ? 1 : 0);
      const bool last = p == c.pages;
      EXPECT_EQ(count_of(page, "Last Page"), last ? 1 : 0);
      if (!last) {
        EXPECT_EQ(count_of(page, "Page " + std::to_string(p) + "/" + std::to_string(c.pages)), 1);
      }
      EXPECT_EQ(count_of(page, "Total Jumlah : 12"), last ? 1 : 0);
      EXPECT_EQ(count_of(page, "Total Lain :"), last ? 1 : 0);
    }
    EXPECT_EQ(count_of(pdf_text(path), "Baris "), c.rows);
  }
}

// A block of a group's total line, the next group's header and its first row that does not fit at
// the foot of a page moves whole to the next page.
TEST_F(HalamanPdf, ABlockThatDoesNotFitMovesWholeToTheNextPage) {
  pdf::Dokumen d = dokumen(0);
  int rows = 0;
  // fill page 1 up to a little less than a block of three lines
  for (;; ++rows) {
    d.isi.push_back(pdf::blok({{pdf::sel_baris(kKolom, {"Isi " + std::to_string(rows), "", "1"})}}, 0.5));
    if (pdf_pages(simpan(d, "frame-fill")) > 1) {
      d.isi.pop_back();
      break;
    }
  }
  d.isi.pop_back();  // leaves room for one or two lines, not three
  d.isi.push_back(pdf::blok({{pdf::sel_baris(kKolom, {"Total Grup A", "", "5"}, true)},
                             pdf::baris_kepala("Grup B", 20),
                             {pdf::sel_baris(kKolom, {"Baris pertama B", "", "1"})}},
                            0.5));
  const std::string path = simpan(d, "frame-group-break");
  ASSERT_EQ(pdf_pages(path), 2);
  const std::string p1 = pdf_text(path, 1), p2 = pdf_text(path, 2);
  for (const char* line : {"Total Grup A", "Grup B", "Baris pertama B"}) {
    EXPECT_EQ(count_of(p1, line), 0) << line;
    EXPECT_EQ(count_of(p2, line), 1) << line;
  }
}

TEST_F(HalamanPdf, ABlockTallerThanAPageGoesOnUnderItsShortHeader) {
  pdf::Dokumen d = dokumen(2);
  pdf::Baris kepala{pdf::sel_baris(kKolom, {"BRG-SN Barang besar", "", ""})};
  std::vector<pdf::Baris> lines = {kepala};
  for (int i = 0; i < 300; ++i) lines.push_back({pdf::sel_baris(kKolom, {"SN" + std::to_string(100000 + i), "", ""})});
  pdf::Blok besar = pdf::blok(lines, 0.5);
  besar.lanjutan = {kepala};
  d.isi.push_back(besar);
  const std::string path = simpan(d, "frame-tall-block");
  const int pages = pdf_pages(path);
  ASSERT_GE(pages, 3);
  EXPECT_EQ(count_of(pdf_text(path), "SN1"), 300);  // every line once
  for (int p = 1; p <= pages; ++p) EXPECT_EQ(count_of(pdf_text(path, p), "BRG-SN Barang besar"), 1) << p;
}

TEST_F(HalamanPdf, LongTextWrapsAndGrowsItsRowAndForeignLettersKeepTheirShapes) {
  std::string panjang;
  for (int i = 0; panjang.size() < 2000; ++i) panjang += "kata" + std::to_string(i) + " ";
  pdf::Dokumen d = dokumen(0);
  const std::string asing = "Привет გამარჯობა Բարեւ";
  d.isi.push_back(pdf::blok({{pdf::sel_baris(kKolom, {panjang, "A\r\nB\rC", "1"})}}, 0.5));
  d.isi.push_back(pdf::blok({{pdf::sel_baris(kKolom, {asing, "", ""})}}, 0.5));
  const std::string path = simpan(d, "frame-wrap");
  const std::string text = pdf_text(path);
  std::string words;  // the long text, word by word, as read back
  for (int i = 0; words.size() < 2000; ++i) {
    const std::string w = "kata" + std::to_string(i);
    EXPECT_NE(text.find(w), std::string::npos) << w;
    words += w + " ";
  }
  EXPECT_GT(count_of(text, "kata"), 200);
  // many lines, not one clipped line
  EXPECT_GT(count_of(text.substr(0, text.find("Привет")), "\n"), 25);
  for (const char* w : {"Привет", "გამარჯობა", "Բարեւ"}) EXPECT_NE(text.find(w), std::string::npos) << w;
  const std::string fonts = vrtest::pdf_fonts(path);
  // The report font; where it could not be fetched (a first start without a network) the font
  // that stands in for it, which then draws every letter it has.
  const bool diambil = fontFamilyAvailable("Ubuntu");
  const std::string font = diambil ? "Ubuntu" : vrtest::font_untuk("Ubuntu");
  ASSERT_FALSE(font.empty());
  EXPECT_NE(fonts.find("+" + font), std::string::npos) << font << "\n" << fonts;
  if (diambil) {
    int fallback = 0;  // embedded fonts other than the bundled family
    for (std::size_t at = fonts.find('\n', fonts.find("----")); at != std::string::npos; at = fonts.find('\n', at + 1)) {
      const std::string line = fonts.substr(at + 1, fonts.find('\n', at + 1) - at - 1);
      if (!line.empty() && line.find("Ubuntu") == std::string::npos) ++fallback;
    }
    EXPECT_GE(fallback, 1) << "a fallback font for Georgian and Armenian, which the bundled family lacks:\n" << fonts;
  }
  vrtest::pdf_png(path, 1, "frame-wrap");
}

}  // namespace
