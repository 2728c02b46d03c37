// The expense report's query on MariaDB and its document through the real gateway path (relay in
// mode mysql5), read back with poppler: every grouping in detail and summary covers each entry once
// with its groups together, the summary by cost type gives one line per cost type, the filters
// narrow as the screen says (a cash-account code with a quote and a trailing backslash matches
// exactly), and the footer's total equals the SQL sum.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "global/global.h"
#include "laporan_fixture.h"
#include "screens/laporan/laporan_pengeluaran.h"
#include "screens/pdf/lap_pengeluaran.h"
#include "support/pdf_check.h"
#include "support/peta_kunci.h"
#include "support/test_env.h"

namespace {

using laporantest::angka;
using laporantest::pola;
using laporantest::teks;

// Five entries as the expense form writes them: two of electricity (January, February), wages,
// one of last year without a cost type, one booked to an account whose code has a quote and ends in
// a backslash, by a cashier who is no employee.
const char* kSeed = R"SQL(
INSERT INTO biaya (kode, nama) VALUES ('BY1', 'Listrik'), ('BY2', 'Gaji');
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir', 'Zaenal', '2');
INSERT INTO kas (kode, nama) VALUES ('K1', 'Kas Toko'), ('K''\\', 'Aneh');
INSERT INTO cabang (kode, nama) VALUES ('CB1', 'Barat'), ('CB2', 'Timur');
INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator, lokasi_cabang) VALUES
  ('E1', '2026-01-02', 'BY1', 'listrik januari', 'K1', 100000, 'admin', 'CB1'),
  ('E2', '2026-01-15', 'BY2', 'gaji', 'K1', 2000000, 'kasir', 'CB1'),
  ('E3', '2026-02-01', 'BY1', 'listrik februari', 'K1', 120000, 'admin', 'CB2'),
  ('E4', '2025-12-20', '', 'tanpa jenis', 'K1', 5000, 'admin', 'CB1'),
  ('E5', '2026-01-20', 'BY2', 'lembur', 'K''\\', 7000, 'tamu', 'CB1');
)SQL";

class LaporanPengeluaranDb : public laporantest::LaporanDb {
 protected:
  void SetUp() override { mulai(kSeed); }

  static PilihanLaporan awal() {
    PilihanLaporan p = semua_tanggal(setelan_laporan_pengeluaran());
    p.kode_cabang = "SEMUA";
    return p;
  }
};

TEST_F(LaporanPengeluaranDb, EveryGroupingCoversEachEntryOnceWithItsGroupTogether) {
  EXPECT_EQ(awal().group_by, "Kategori");
  const double total = angka(vrtest::query_sql("select sum(jumlah) from pengeluaran")[0][0]);
  // where each grouping's code stands in a row
  const std::map<std::string, std::size_t> kolom_kunci = {{"Tanggal", 1}, {"Cabang", 10}, {"Operator", 2}, {"Kategori", 5}};
  const std::map<std::string, std::size_t> kelompok = {{"Tanggal", 5}, {"Cabang", 2}, {"Operator", 3}, {"Kategori", 3}};
  for (const std::string& g : group_by_pengeluaran())
    for (bool detail : {false, true}) {
      SCOPED_TRACE(g + (detail ? " detail" : " summary"));
      PilihanLaporan p = awal();
      p.group_by = g;
      p.detail = detail;
      const auto rows = vrtest::query_sql(query_pengeluaran(p).teks());
      double jumlah = 0;
      std::vector<std::string> kunci;
      for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 12u);
        jumlah += angka(r[9]);
        const std::string k = teks(r[vrtest::untuk_kunci(kolom_kunci, g, "kolom_kunci")]);
        if (kunci.empty() || kunci.back() != k) kunci.push_back(k);
      }
      EXPECT_DOUBLE_EQ(jumlah, total);
      EXPECT_EQ(std::set<std::string>(kunci.begin(), kunci.end()).size(), kunci.size()) << "a group split in two";
      EXPECT_EQ(rows.size(), detail ? 5u : vrtest::untuk_kunci(kelompok, g, "kelompok"));
    }
  // days in calendar order, not by their "dd/mm/yyyy" text
  PilihanLaporan p = awal();
  p.group_by = "Tanggal";
  std::vector<std::string> hari;
  for (const auto& r : vrtest::query_sql(query_pengeluaran(p).teks())) hari.push_back(r[1]);
  EXPECT_EQ(hari, (std::vector<std::string>{"20/12/2025", "02/01/2026", "15/01/2026", "20/01/2026", "01/02/2026"}));
}

TEST_F(LaporanPengeluaranDb, FiltersNarrowTheEntries) {
  using Set = std::set<std::string>;
  struct Case {
    const char* name;
    std::function<void(PilihanLaporan&)> pilih;
    Set kode;
  };
  const Case cases[] = {
      {"Semua dates include last year", [](PilihanLaporan&) {}, {"E1", "E2", "E3", "E4", "E5"}},
      {"January", [](PilihanLaporan& p) { p.tanggal_awal = "2026-01-01", p.tanggal_akhir = "2026-01-31"; }, {"E1", "E2", "E5"}},
      {"up to January", [](PilihanLaporan& p) { p.tanggal_akhir = "2026-01-31"; }, {"E1", "E2", "E4", "E5"}},
      {"branch", [](PilihanLaporan& p) { p.kode_cabang = "CB2"; }, {"E3"}},
      {"operator", [](PilihanLaporan& p) { p.kode_operator = "kasir"; }, {"E2"}},
      {"quote and trailing backslash", [](PilihanLaporan& p) { p.kode_kas = "K'\\"; }, {"E5"}},
      {"hostile code", [](PilihanLaporan& p) { p.kode_kas = "x' or '1'='1"; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PilihanLaporan p = awal();
    p.detail = true;
    c.pilih(p);
    Set kode;
    for (const auto& r : vrtest::query_sql(query_pengeluaran(p).teks())) kode.insert(r[0]);
    EXPECT_EQ(kode, c.kode);
  }
}

// The documents through the relay: one line per cost type with its sum, the footer's total as the
// SQL sum; in detail each cost type headed by its name and totalled under its code.
TEST_F(LaporanPengeluaranDb, TheDocumentsSumTheEntries) {
  PilihanLaporan p = awal();
  const HasilPdf ringkas = buat({"Laporan Pengeluaran", query_pengeluaran(p), "Kategori", false});
  ASSERT_TRUE(ringkas.ok) << ringkas.error;
  const std::string t = vrtest::pdf_text(vrtest::save_pdf(ringkas.bytes, "lap-pengeluaran-ringkas"));
  EXPECT_NE(t.find("Total Jumlah : 2,232,000"), std::string::npos) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Listrik +220,000"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Gaji +2,007,000"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Kategori Bebas +5,000"))) << t;
  EXPECT_EQ(vrtest::count_of(t, "Total "), 1) << t;  // no group lines in summary

  p.detail = true;
  const HasilPdf rinci = buat({"Laporan Pengeluaran", query_pengeluaran(p), "Kategori", true});
  ASSERT_TRUE(rinci.ok) << rinci.error;
  const std::string path = vrtest::save_pdf(rinci.bytes, "lap-pengeluaran-rinci");
  const std::string d = vrtest::pdf_text(path);
  for (const char* s : {"Kategori Bebas", "Total Kategori Bebas 5,000", "Listrik", "Total BY1 220,000", "Gaji",
                        "Total BY2 2,007,000", "Total Jumlah : 2,232,000"})
    EXPECT_TRUE(std::regex_search(d, std::regex(pola(s)))) << s << "\n" << d;
  // the header of each cost type comes before its entries, its total after them
  EXPECT_LT(d.find("listrik januari"), d.find("Total BY1"));
  EXPECT_LT(d.find("Total BY1"), d.find("gaji"));
  vrtest::pdf_png(path, 1, "lap-pengeluaran-rinci");
}

// Every grouping's documents name its groups: in summary each caption beside its sum, in detail
// each header line.
TEST_F(LaporanPengeluaranDb, EveryGroupingNamesItsGroups) {
  const std::map<std::string, laporantest::NamaGrup> nama_grup = {
      {"Tanggal",
       {{"20/12/2025 5,000", "02/01/2026 100,000", "15/01/2026 2,000,000", "01/02/2026 120,000"},
        {"20/12/2025", "02/01/2026", "15/01/2026", "01/02/2026"}}},
      {"Cabang",
       {{"CB1 - Barat 2,112,000", "CB2 - Timur 120,000"}, {"CB1 - Barat", "CB2 - Timur"}}},
      {"Operator",
       {{"admin - Ani 225,000", "kasir - Zaenal 2,000,000", "tamu 7,000"}, {"admin - Ani", "kasir - Zaenal", "tamu"}}},
      {"Kategori",
       {{"Kategori Bebas 5,000", "BY1 - Listrik 220,000", "BY2 - Gaji 2,007,000"},
        {"Kategori Bebas", "BY1 - Listrik", "BY2 - Gaji"}}}};
  laporantest::periksa_nama_grup(
      group_by_pengeluaran(), nama_grup,
      [](const std::string& g, bool detail) {
        PilihanLaporan p = awal();
        p.group_by = g;
        p.detail = detail;
        return laporan::Permintaan{"Laporan Pengeluaran", query_pengeluaran(p), g, detail};
      },
      buat, "lap-pengeluaran");
}

// Names shared by two masters, codes whose master row is gone and rows without a code, for each
// key: a cost type, a cashier and a branch named as another; an entry of cost type BY9 by "hilang"
// at branch CBX, none of them there any more; one without an operator or a branch.
const char* kKembar = R"SQL(
INSERT INTO biaya (kode, nama) VALUES ('BY3', 'Listrik');
INSERT INTO karyawan (kode, nama, level) VALUES ('ani2', 'Ani', '2');
INSERT INTO cabang (kode, nama) VALUES ('CB3', 'Timur');
INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator, lokasi_cabang) VALUES
  ('E6', '2026-01-21', 'BY3', 'listrik gudang', 'K1', 3000, 'ani2', 'CB3'),
  ('E7', '2026-01-22', 'BY9', 'tanpa master', 'K1', 4000, 'hilang', 'CBX'),
  ('E8', '2026-01-23', 'BY1', 'tanpa cabang', 'K1', 1000, '', '');
)SQL";

// Every group of every key has a caption of its own, also among masters of one name and for codes
// whose master row is gone (the summary shows the code, the detail heads the group with it).
TEST_F(LaporanPengeluaranDb, EveryGroupHasACaptionOfItsOwn) {
  vrtest::exec_sql(kKembar);
  // (its query is the same in both modes)
  laporantest::periksa_judul_sendiri<LapPengeluaran>(
      group_by_pengeluaran(), "Laporan Pengeluaran", awal, [](const PilihanLaporan& p, bool) { return query_pengeluaran(p); },
      definisi_lap_pengeluaran);
}

}  // namespace
