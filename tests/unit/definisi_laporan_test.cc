// The one grouping loop of the report documents, read back with poppler: header and total lines
// of each group exactly once and in place (also where a group starts a new page), group sums and
// footer totals that count each row once, summary layouts without group lines, and the two-ended
// header line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "global/fonts.h"
#include "global/global.h"
#include "global/server.h"
#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/kunci_laporan.h"
#include "screens/pdf/lap_hutang.h"
#include "screens/pdf/lap_pembelian.h"
#include "screens/pdf/lap_pengeluaran.h"
#include "screens/pdf/lap_penjualan.h"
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
             laporan::kolom_angka<Baris>("Jumlah", 60, [](const Baris& b) { return b.jumlah; }, true)};
  if (detail) {
    laporan::GrupLaporan<Baris> g;
    g.kunci = [](const Baris& b) { return b.grup; };
    g.kepala = [](const Baris& b) { return laporan::Kepala{"Grup " + b.grup, "kanan " + b.grup}; };
    g.label = [](const std::string& key, const Baris&) { return "Total " + key; };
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
    EXPECT_NE(text.find("Total Jumlah : " + laporan::angka(semua)), std::string::npos) << text;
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
      EXPECT_EQ(m[1], laporan::angka(sum));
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
// before: the same bytes but for the moment of writing, and the same page 1 handed out early; the
// layout tells how far it has come, up to the end.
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
    std::vector<double> kemajuan;  // how far the layout has come, as the preview's bar shows it
    const std::string bertahap = pdf::tulis_pdf(
        laporan::susun_bertahap(d, r), [&](std::string b) { awal_bertahap = std::move(b); },
        [&](double x) { kemajuan.push_back(x); });
    ASSERT_FALSE(kemajuan.empty());
    EXPECT_TRUE(std::is_sorted(kemajuan.begin(), kemajuan.end()));
    EXPECT_EQ(kemajuan.back(), 1.0);
    EXPECT_EQ(tanpa_tanggal(bertahap), tanpa_tanggal(utuh));
    EXPECT_EQ(tanpa_tanggal(awal_bertahap), tanpa_tanggal(awal_utuh));
    EXPECT_EQ(awal_bertahap.empty(), vrtest::pdf_pages(vrtest::save_pdf(bertahap, "definisi-bertahap")) == 1);
  }
}

// Rows of figures in as many amount columns as a case asks for, each column's figures as wide as a
// case makes them; the footer carries a box for each column.
struct Angka {
  std::string nama;
  std::vector<double> nilai;
};

laporan::Definisi<Angka> definisi_angka(std::size_t kolom) {
  using K = laporan::KolomLaporan<Angka>;
  laporan::Definisi<Angka> d;
  d.judul = "Laporan Angka";
  d.kolom = {K{"Kode Pelanggan", 70, pdf::Rata::kiri, [](const Angka& a) { return a.nama; }},
             K{"Nama Pelanggan", 200, pdf::Rata::kiri, [](const Angka& a) { return "nama " + a.nama; }}};
  for (std::size_t j = 0; j < kolom; ++j) {
    d.kolom.push_back(laporan::kolom_angka<Angka>("Jumlah" + std::to_string(j), 50, [j](const Angka& a) { return a.nilai[j]; }));
    d.total.push_back({"Total Jumlah Nomor " + std::to_string(j) + " : ", pdf::hex(0xEF6C00),
                       [j](const Angka& a) { return a.nilai[j]; }});
  }
  return d;
}

// Every figure stays whole and apart from its neighbours, however wide the document's figures are
// (at the widest the columns' text shrinks); captions never run into each other; the footer's boxes
// stay on the paper, clear of the page label, in a second row where one is not enough; and zero is
// written "0" in a cell and in the footer alike.
TEST_F(DefinisiLaporan, FiguresStayWholeAndApartAndTheFooterWraps) {
  struct Case {
    std::size_t kolom;
    double besar;
  };
  for (const Case c : {Case{3, 1400000000.55}, Case{5, 1400000000.55}, Case{8, -1400000000.55}, Case{3, 0}}) {
    SCOPED_TRACE(testing::Message() << c.kolom << " columns of " << c.besar);
    std::vector<Angka> rows;
    for (int i = 0; i < 3; ++i) {
      Angka a{"K" + std::to_string(i), {}};
      for (std::size_t j = 0; j < c.kolom; ++j) a.nilai.push_back(i == 1 ? c.besar : 156950 + double(j));
      rows.push_back(a);
    }
    const std::string path = vrtest::save_pdf(pdf::tulis_pdf(laporan::susun(definisi_angka(c.kolom), rows)),
                                              "angka-" + std::to_string(c.kolom));
    ASSERT_EQ(vrtest::pdf_pages(path), 1);
    const std::string text = pdf_text(path);
    std::string baris = "K1 +nama K1";
    for (std::size_t j = 0; j < c.kolom; ++j) baris += " +" + vrtest::pola(laporan::angka(c.besar));
    EXPECT_TRUE(std::regex_search(text, std::regex(baris + "\n"))) << baris << "\n" << text;
    for (std::size_t j = 0; j < c.kolom; ++j)
      EXPECT_EQ(count_of(text, "Nomor " + std::to_string(j) + " : " + laporan::angka(2 * (156950 + double(j)) + c.besar)), 1)
          << text;
    EXPECT_EQ(count_of(text, "PelangganNama"), 0) << text;  // a caption wraps, never runs into the next

    const auto kata = vrtest::pdf_words(path, 1);
    auto angka = [](const std::string& t) { return std::regex_match(t, std::regex("-?[0-9][0-9,.]*")); };
    const vrtest::KataPdf* label = nullptr;  // "Page" of the footer's "Last Page"
    for (std::size_t i = 0; i + 1 < kata.size(); ++i)
      if (kata[i].teks == "Last" && kata[i + 1].teks == "Page") label = &kata[i + 1];
    ASSERT_NE(label, nullptr);
    int baris_kaki = 0;
    double y_kaki = -1;
    for (std::size_t i = 0; i < kata.size(); ++i) {
      const auto& k = kata[i];
      EXPECT_GE(k.x1, pdf::kMargin - 0.5) << k.teks;
      EXPECT_LE(k.x2, pdf::kLebarHalaman - pdf::kMargin + 0.5) << k.teks;
      const bool sebaris = i + 1 < kata.size() && std::abs(kata[i + 1].y1 - k.y1) < 1 && kata[i + 1].x1 > k.x1;
      if (sebaris && angka(k.teks) && angka(kata[i + 1].teks)) {  // neighbouring figures stand apart
        EXPECT_GE(kata[i + 1].x1 - k.x2, 4.0) << k.teks << " | " << kata[i + 1].teks;
      }
      if (std::abs(k.y1 - label->y1) < 1 && &k != label && k.teks != "Last") {  // clear of the page label
        EXPECT_GE(k.x1, label->x2 + 3) << k.teks;
      }
      if (k.teks == "Total" && std::abs(k.y1 - y_kaki) > 1) ++baris_kaki, y_kaki = k.y1;
    }
    if (c.kolom >= 5) {
      EXPECT_GE(baris_kaki, 2) << "more boxes than one row holds";
    }
    vrtest::pdf_png(path, 1, "angka-" + std::to_string(c.kolom));
  }
}

// Names and group captions holding the characters a regular expression reads are found in the
// document by their pattern (vrtest::pola), each character as written.
TEST_F(DefinisiLaporan, TextsWithRegexCharactersAreFoundAsWritten) {
  const std::vector<std::string> nama = {"Toko O'Brien \\ Cabang-2", "Kopi (Sachet) [10] {x} 1.5 kg",
                                         "1+1=2? ya* ^awal$ a|b"};
  std::vector<Baris> r;
  for (const std::string& n : nama) r.push_back({"G'\\-1.", n, double(r.size() + 1)});
  const std::string text =
      pdf_text(vrtest::save_pdf(pdf::tulis_pdf(laporan::susun(definisi(true), r)), "definisi-pola"));
  for (std::size_t i = 0; i < nama.size(); ++i)
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|\n) *" + vrtest::pola(nama[i]) + " +" +
                                                   laporan::angka(double(i + 1)) + " *\n")))
        << nama[i] << "\n" << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(vrtest::pola("Grup G'\\-1.")))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(vrtest::pola("Total G'\\-1.") + " +6\n"))) << text;
  // a dot is a dot, a bracket a bracket
  EXPECT_FALSE(std::regex_search(std::string("Kopi (Sachet) [10] {x} 105 kg"), std::regex(vrtest::pola(nama[1]))));
  EXPECT_FALSE(std::regex_search(std::string("Kopi Sachet 1 {x} 1.5 kg"), std::regex(vrtest::pola(nama[1]))));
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
      // the count a reply states only sizes the room: a wrong one reads the rows there are
      {R"({"lap":{"draw":0,"recordsTotal":9,"recordsFiltered":99999999999999999999,"data":[["A","satu"]]},)"
       R"("grup":{"data":[["G"]]}})", true, {"A/G satu"}},
      {R"({"lap":{"recordsFiltered":1,"data":[["A","satu"],["B","dua"]]},"grup":{"data":[["G"]]}})", true,
       {"A/G satu", "B/G dua"}},
  };
  for (const Case& c : cases)
    for (std::size_t bagian : {1u, 3u}) {  // on the calling thread, and in runs on three threads
      SCOPED_TRACE(c.text);
      SCOPED_TRACE(bagian);
      const auto dibaca = laporan::baca_balasan(baca, Reply::answered(c.text, false), bagian);
      EXPECT_EQ(dibaca.balasan.ok(), c.ok);
      std::vector<std::string> rows;
      for (const Baris& b : dibaca.rows) rows.push_back(b.grup + " " + b.nama);
      EXPECT_EQ(rows, c.rows);
    }
}

// A report whose rows hold documents, not items, heads its detail groups with the shared header
// of a group-by key: the key's code and name, and "<key> Bebas" for a row without a code.
TEST(KunciLaporan, AReportWithoutItemsHeadsItsGroupsByTheKey) {
  struct Dokumen {
    std::string operator_, nama_operator, tanggal;
  };
  using K = laporan::Kunci<Dokumen>;
  const K kasir{.nama = "Operator", .kode = &Dokumen::operator_, .nama_grup = &Dokumen::nama_operator};
  const K hari{.nama = "Tanggal", .kode = &Dokumen::tanggal, .nama_grup = &Dokumen::tanggal, .judul = laporan::JudulGrup::nama};
  const K tanpa_kode{.nama = "Lain"};
  struct Case {
    const K& k;
    Dokumen r;
    std::string kepala;
  };
  const Case cases[] = {{kasir, {"kasir", "Zaenal", "02/01/2026"}, "kasir - Zaenal"},
                        {kasir, {"", "", "02/01/2026"}, "Operator Bebas"},
                        {kasir, {"tamu", "", "02/01/2026"}, "tamu"},  // no employee row any more
                        {hari, {"kasir", "Zaenal", "02/01/2026"}, "02/01/2026"},
                        {tanpa_kode, {"kasir", "Zaenal", "02/01/2026"}, "Lain Bebas"}};
  for (const Case& c : cases) EXPECT_EQ(laporan::kepala_kode_nama(c.k.nama, c.k, c.r).kiri, c.kepala) << c.k.nama;
}

// Every report's keys: a key whose groups are headed by their name alone holds its code in that name
// (a category, a day), so that two groups of one name never share a header; any other key heads its
// groups with code and name.
TEST(KunciLaporan, AKeyHeadedByItsNameAloneHasTheNameForItsCode) {
  auto periksa = [](const auto& tabel, const std::string& laporan) {
    for (const auto& k : tabel) {
      if (k.judul == laporan::JudulGrup::nama) {
        EXPECT_TRUE(k.kode == k.nama_grup) << laporan << ": " << k.nama;
      }
    }
  };
  periksa(kunci_penjualan(), "penjualan");
  periksa(kunci_pembelian(), "pembelian");
  periksa(kunci_pengeluaran(), "pengeluaran");
  periksa(kunci_hutang(jenis_hutang()), "hutang");
  periksa(kunci_hutang(jenis_piutang()), "piutang");
}

}  // namespace
