// The one grouping loop of the report documents, read back with poppler: header and total lines
// of each group exactly once and in place (also where a group starts a new page), group sums and
// footer totals that count each row once, summary layouts without group lines, and the two-ended
// header line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "global/fonts.h"
#include "global/global.h"
#include "global/server.h"
#include "screens/pdf/definisi_laporan.h"
#include "support/pdf_check.h"
#include "support/test_env.h"

namespace {

using vrtest::count_of;
using vrtest::pdf_text;

struct Baris {
  std::string grup, nama;
  double jumlah = 0;
};

laporan::Definisi<Baris> definisi(bool detail) {
  using K = laporan::KolomLaporan<Baris>;
  laporan::Definisi<Baris> d;
  d.judul = "Laporan Uji";
  d.kolom = {K{"Nama", 300, pdf::Rata::kiri, [](const Baris& b) { return b.nama; }},
             K{"Jumlah", 60, pdf::Rata::kanan, [](const Baris& b) { return double_to_string_formatted(b.jumlah); }}};
  if (detail) {
    laporan::GrupLaporan<Baris> g;
    g.kunci = [](const Baris& b) { return b.grup; };
    g.kepala = [](const Baris& b) { return laporan::Kepala{"Grup " + b.grup, "kanan " + b.grup}; };
    g.jumlah = [](const Baris& b) { return std::vector<double>{b.jumlah}; };
    g.kolom_total = {{"", 300}, {"", 60, pdf::Rata::kanan}};
    g.total = [](const std::string& key, const Baris&, const std::vector<double>& j) {
      return std::vector<std::string>{"Total " + key, double_to_string_formatted_with_nol(j[0])};
    };
    d.grup = std::move(g);
  }
  d.total = {{"Total Jumlah : ", pdf::hex(0xEF6C00), [](const Baris& b) { return b.jumlah; }}};
  return d;
}

// `per_grup` rows in each of the groups named, amounts 1, 2, 3 ... over the whole report.
std::vector<Baris> rows(const std::vector<std::string>& grup, int per_grup) {
  std::vector<Baris> out;
  for (const auto& g : grup)
    for (int i = 0; i < per_grup; ++i)
      out.push_back({g, "baris-" + g + "-" + std::to_string(i), double(out.size() + 1)});
  return out;
}

class DefinisiLaporan : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }
  bool format = indonesian_number_format;
  void SetUp() override { indonesian_number_format = false; }
  void TearDown() override { indonesian_number_format = format; }
};

TEST_F(DefinisiLaporan, EachGroupHasItsHeaderAndTotalOnceWhereverThePagesBreak) {
  struct Case {
    bool detail;
    std::vector<std::string> grup;
    int per_grup;
  };
  const Case cases[] = {{true, {}, 0}, {true, {"A"}, 3}, {true, {"A", "B", "C"}, 4}, {true, {"A", "B", "C"}, 30},
                        {false, {"A", "B"}, 30}};
  for (const Case& c : cases) {
    const auto r = rows(c.grup, c.per_grup);
    SCOPED_TRACE(testing::Message() << "detail " << c.detail << ", " << r.size() << " rows");
    const std::string path = vrtest::save_pdf(pdf::tulis_pdf(laporan::susun(definisi(c.detail), r)), "definisi");
    const std::string text = pdf_text(path);
    EXPECT_EQ(count_of(text, "Laporan Uji"), 1);
    EXPECT_EQ(count_of(text, "baris-"), int(r.size()));
    double semua = 0;
    for (const auto& b : r) semua += b.jumlah;
    const std::string total = "Total Jumlah :" + (semua ? " " + double_to_string_formatted(semua) : "");  // zero: no figure
    EXPECT_NE(text.find(total), std::string::npos) << text;
    std::size_t sebelum = 0;
    for (std::size_t g = 0; g < c.grup.size(); ++g) {
      const std::string key = c.grup[g];
      if (!c.detail) {
        EXPECT_EQ(count_of(text, "Grup " + key), 0);
        EXPECT_EQ(count_of(text, "Total " + key), 0);
        continue;
      }
      EXPECT_EQ(count_of(text, "Grup " + key), 1);
      EXPECT_EQ(count_of(text, "kanan " + key), 1);
      const std::size_t kepala = text.find("Grup " + key), pertama = text.find("baris-" + key + "-0"),
                        terakhir = text.find("baris-" + key + "-" + std::to_string(c.per_grup - 1));
      // the header above the group's first row, after the previous group's total line
      EXPECT_LT(sebelum, kepala);
      EXPECT_LT(kepala, pertama);
      std::smatch m;
      const std::string rest = text.substr(terakhir);
      ASSERT_TRUE(std::regex_search(rest, m, std::regex("Total " + key + " +(\\S+)"))) << rest;
      double sum = 0;
      for (int i = 0; i < c.per_grup; ++i) sum += r[g * c.per_grup + i].jumlah;
      EXPECT_EQ(m[1], double_to_string_formatted_with_nol(sum));
      EXPECT_EQ(count_of(text, "Total " + key + " "), 1);
      sebelum = text.find("Total " + key + " ");
    }
    if (c.per_grup == 30 && c.detail) {
      EXPECT_GE(vrtest::pdf_pages(path), 3);
    }
  }
}

// A document of several pages hands its page 1 out first: that page alone, the same rows as page 1
// of the whole document, without the page label; a one-page document hands out nothing early.
TEST_F(DefinisiLaporan, PageOneComesAheadOfALongerDocument) {
  for (int per_grup : {3, 40}) {
    SCOPED_TRACE(per_grup);
    int dipanggil = 0;
    std::string pertama;
    const std::string utuh = pdf::tulis_pdf(laporan::susun(definisi(true), rows({"A", "B"}, per_grup)), [&](std::string b) {
      ++dipanggil;
      pertama = std::move(b);
    });
    const std::string path = vrtest::save_pdf(utuh, "definisi-utuh");
    if (vrtest::pdf_pages(path) == 1) {
      EXPECT_EQ(dipanggil, 0);
      continue;
    }
    ASSERT_EQ(dipanggil, 1);
    const std::string awal = vrtest::save_pdf(pertama, "definisi-halaman-1");
    EXPECT_EQ(vrtest::pdf_pages(awal), 1);
    const std::string teks_awal = pdf_text(awal), teks_utuh = pdf_text(path, 1, 1);
    EXPECT_EQ(count_of(teks_awal, "Page 1/"), 0);
    EXPECT_EQ(count_of(teks_utuh, "Page 1/"), 1);
    EXPECT_EQ(count_of(teks_awal, "baris-"), count_of(teks_utuh, "baris-"));
    EXPECT_GT(count_of(teks_awal, "baris-"), 10);
  }
}

// The body made a block at a time while the pages are laid out gives the document made whole
// before: the same bytes but for the moment of writing, and the same page 1 handed out early.
TEST_F(DefinisiLaporan, BlocksMadeDuringTheLayoutGiveTheSameDocument) {
  struct Case {
    bool detail;
    std::vector<std::string> grup;
    int per_grup;
  };
  const Case cases[] = {{true, {}, 0}, {true, {"A"}, 3}, {true, {"A", "B", "C"}, 30}, {false, {"A", "B"}, 60}};
  auto tanpa_tanggal = [](std::string b) {
    const std::size_t at = b.find("/CreationDate (");
    if (at != std::string::npos) b.erase(at, b.find(')', at) - at);
    return b;
  };
  for (const Case& c : cases) {
    auto d = std::make_shared<const laporan::Definisi<Baris>>(definisi(c.detail));
    auto r = std::make_shared<const std::vector<Baris>>(rows(c.grup, c.per_grup));
    SCOPED_TRACE(testing::Message() << "detail " << c.detail << ", " << r->size() << " rows");
    std::string awal_utuh, awal_bertahap;
    const std::string utuh = pdf::tulis_pdf(laporan::susun(*d, *r), [&](std::string b) { awal_utuh = std::move(b); });
    const std::string bertahap =
        pdf::tulis_pdf(laporan::susun_bertahap(d, r), [&](std::string b) { awal_bertahap = std::move(b); });
    EXPECT_EQ(tanpa_tanggal(bertahap), tanpa_tanggal(utuh));
    EXPECT_EQ(tanpa_tanggal(awal_bertahap), tanpa_tanggal(awal_utuh));
    EXPECT_EQ(awal_bertahap.empty(), vrtest::pdf_pages(vrtest::save_pdf(bertahap, "definisi-bertahap")) == 1);
  }
}

// The rows come from the named result as the reply is read; anything that keeps the report from
// reading its rows gives a document without rows, and only a reply that is no query reply fails.
TEST_F(DefinisiLaporan, RowsAreReadFromTheReplyOrNoneAtAll) {
  auto dari = [](const nlohmann::json& row) {
    if (row.size() < 2) throw std::runtime_error("baris pendek");
    return Baris{row[0].get<std::string>(), row[1].get<std::string>(), 0};
  };
  laporan::Baca<Baris> baca = laporan::baca_baris<Baris>("lap", dari);
  // The other result names the groups, as the customer listing completes its rows.
  baca.lengkapi = [](const BalasanQuery& reply, std::vector<Baris>& rows) {
    for (Baris& b : rows) b.grup += "/" + reply.baris("grup").at(0).at(0).get<std::string>();
  };
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {R"({"lap":{"data":[["A","satu"],["B","dua"]]},"grup":{"data":[["G"]]}})", true, {"A/G satu", "B/G dua"}},
      {R"({"lain":{"data":[["A","satu"]]}})", true, {}},
      {R"({"lap":{"data":[["A","satu"],["B"]]},"grup":{"data":[["G"]]}})", true, {}},
      {R"({"lap":{"data":[["A","satu"]]},"grup":{"data":[]}})", true, {}},
      {R"({"lap":{"data":[["A","satu"],["B","du)", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto dibaca = laporan::baca_balasan(baca, Reply::answered(c.text, false));
    EXPECT_EQ(dibaca.balasan.ok(), c.ok);
    std::vector<std::string> rows;
    for (const Baris& b : dibaca.rows) rows.push_back(b.grup + " " + b.nama);
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
