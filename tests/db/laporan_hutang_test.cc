// The payables and receivables reports' query on MariaDB and their documents through the real
// gateway path (relay in mode mysql5), read back with poppler, over documents as the purchase, sale
// and payment saves leave them: a cash document is never listed, the open total equals the SQL sum
// of the open amounts of documents with a term, every grouping covers each document once, the
// summary by operator gives one row per operator, and the filters narrow as the screen says.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "global/global.h"
#include "laporan_fixture.h"
#include "screens/pdf/definisi_laporan.h"
#include "screens/laporan/laporan_hutang.h"
#include "screens/pdf/lap_hutang.h"
#include "support/pdf_check.h"
#include "support/peta_kunci.h"
#include "support/test_env.h"

namespace {

using laporantest::angka;
using laporantest::pola;
using laporantest::teks;

// Purchases: B1 on one month's credit, half paid by the payment H1; B2 on a week's credit from a
// supplier whose code has a quote and ends in a backslash, paid up by H2; B3 on credit without a
// supplier, last year; B4 cash. Sales: J1 on credit at CB1 partly received by P1, J2 on credit to a walk-in
// customer, J3 cash. Outside mode web the documents carry no branch.
const char* kSeed = R"SQL(
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Suplai Satu'), ('S''\\', 'Aneh');
INSERT INTO pelanggan (kode, nama) VALUES ('C1', 'Budi');
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir', 'Zaenal', '2');
INSERT INTO kas (kode, nama) VALUES ('K1', 'Kas Toko'), ('K2', 'Bank');
INSERT INTO cabang (kode, nama) VALUES ('CB1', 'Barat');
INSERT INTO pembelian (kode, tanggal, jt, supplier, kode_kas, operator, lunas, hutang, jumlah, lokasi_cabang) VALUES
  ('B1', '2026-01-05', 30, 'S1', 'K1', 'admin', 'False', 50000, 100000, ''),
  ('B2', '2026-01-20', 7, 'S''\\', 'K2', 'kasir', 'True', 0, 40000, ''),
  ('B3', '2025-12-10', 30, '', 'K1', 'admin', 'False', 25000, 25000, 'CB1'),
  ('B4', '2026-01-06', 0, 'S1', 'K1', 'admin', 'True', 0, 70000, '');
INSERT INTO hutang (kode, tanggal, supplier, jumlah, kode_kas, operator) VALUES
  ('H1', '2026-01-25', 'S1', 50000, 'K1', 'admin'), ('H2', '2026-01-27', 'S''\\', 40000, 'K2', 'kasir');
INSERT INTO itemhutang (kode, kode_hutang, jumlah_hutang, jumlah) VALUES ('H1', 'B1', 100000, 50000), ('H2', 'B2', 40000, 40000);
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, kode_kas, operator, lunas, piutang, jumlah, jenis,
                       lokasi_cabang) VALUES
  ('J1', '2026-01-03', 14, 'C1', 'Budi', 'K1', 'kasir', 'False', 30000, 80000, 'PENJUALAN TOKO', 'CB1'),
  ('J2', '2026-02-01', 7, '', 'Tamu', 'K1', 'admin', 'False', 15000, 15000, 'PENJUALAN TOKO', ''),
  ('J3', '2026-01-04', 0, 'C1', 'Budi', 'K1', 'kasir', 'True', 0, 60000, 'PENJUALAN TOKO', '');
INSERT INTO piutang (kode, tanggal, pelanggan, jumlah, kode_kas, operator) VALUES ('P1', '2026-01-10', 'C1', 50000, 'K1', 'kasir');
INSERT INTO itempiutang (kode, kode_piutang, jumlah_piutang, jumlah) VALUES ('P1', 'J1', 80000, 50000);
)SQL";

class LaporanHutangDb : public laporantest::LaporanDb {
 protected:
  void SetUp() override { mulai(kSeed); }

  static PilihanLaporan awal(const JenisLaporanHutang& j) {
    PilihanLaporan p = semua_tanggal(setelan_laporan_hutang(j, {}));
    p.kode_cabang = "CB1";
    return p;
  }
};

// Both reports, every grouping in detail and summary: each document with a term once (the cash
// ones never), the three sums as the SQL sums, each group's rows together.
TEST_F(LaporanHutangDb, EveryGroupingCoversEachCreditDocumentOnce) {
  for (const JenisLaporanHutang* j : {&jenis_hutang(), &jenis_piutang()}) {
    const auto sum = vrtest::query_sql("select sum(jumlah), sum(jumlah-" + j->kolom_sisa + "), sum(" + j->kolom_sisa +
                                       "), count(*) from " + j->tabel + " where jt<>0")[0];
    EXPECT_EQ(awal(*j).group_by, j->pihak);
    // where each grouping's code stands in a row
    const std::map<std::string, std::size_t> kolom_kunci = {{"Tanggal", 1}, {"Cabang", 7}, {"Operator", 3}, {j->pihak, 5}};
    const auto g = group_by_hutang(*j);
    for (std::size_t i = 0; i < g.size(); ++i)
      for (bool detail : {false, true}) {
        SCOPED_TRACE(j->judul + " " + g[i] + (detail ? " detail" : " summary"));
        PilihanLaporan p = awal(*j);
        p.group_by = g[i];
        p.detail = detail;
        const auto rows = vrtest::query_sql(query_hutang(*j, p, false).teks());
        double jumlah = 0, bayar = 0, sisa = 0;
        std::vector<std::string> kunci;
        std::set<std::string> dokumen;
        for (const auto& r : rows) {
          ASSERT_EQ(r.size(), 12u);
          jumlah += angka(r[9]), bayar += angka(r[10]), sisa += angka(r[11]);
          dokumen.insert(r[0]);
          const std::string k = teks(r[vrtest::untuk_kunci(kolom_kunci, g[i], "kolom_kunci")]);
          if (kunci.empty() || kunci.back() != k) kunci.push_back(k);
        }
        EXPECT_DOUBLE_EQ(jumlah, angka(sum[0]));
        EXPECT_DOUBLE_EQ(bayar, angka(sum[1]));
        EXPECT_DOUBLE_EQ(sisa, angka(sum[2]));
        EXPECT_EQ(std::set<std::string>(kunci.begin(), kunci.end()).size(), kunci.size()) << "a group split in two";
        if (detail) {
          EXPECT_EQ(rows.size(), std::size_t(angka(sum[3])));
          EXPECT_FALSE(dokumen.count("B4") || dokumen.count("J3")) << "a cash document";
        }
      }
  }
}

TEST_F(LaporanHutangDb, FiltersNarrowTheDocuments) {
  using Set = std::set<std::string>;
  struct Case {
    const char* name;
    const JenisLaporanHutang& j;
    std::function<void(PilihanLaporan&)> pilih;
    Set kode;
    bool web = false;
  };
  const Case cases[] = {
      {"Semua dates include last year", jenis_hutang(), [](PilihanLaporan&) {}, {"B1", "B2", "B3"}},
      {"January", jenis_hutang(), [](PilihanLaporan& p) { p.tanggal_awal = "2026-01-01", p.tanggal_akhir = "2026-01-31"; },
       {"B1", "B2"}},
      {"from January on", jenis_piutang(), [](PilihanLaporan& p) { p.tanggal_awal = "2026-01-10"; }, {"J2"}},
      {"branch in mode web", jenis_hutang(), [](PilihanLaporan&) {}, {"B3"}, true},
      {"all branches in mode web", jenis_hutang(), [](PilihanLaporan& p) { p.kode_cabang = "SEMUA"; }, {"B1", "B2", "B3"}, true},
      {"operator", jenis_piutang(), [](PilihanLaporan& p) { p.kode_operator = "kasir"; }, {"J1"}},
      {"cash account", jenis_hutang(), [](PilihanLaporan& p) { p.kode_kas = "K2"; }, {"B2"}},
      {"quote and trailing backslash", jenis_hutang(), [](PilihanLaporan& p) { p.pihak = {"S'\\"}; }, {"B2"}},
      {"a supplier chosen twice", jenis_hutang(), [](PilihanLaporan& p) { p.pihak = {"S1", "S1"}; }, {"B1"}},
      {"a customer", jenis_piutang(), [](PilihanLaporan& p) { p.pihak = {"C1"}; }, {"J1"}},
      {"hostile code", jenis_piutang(), [](PilihanLaporan& p) { p.pihak = {"x' or '1'='1", "\\"}; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PilihanLaporan p = awal(c.j);
    p.detail = true;
    c.pilih(p);
    Set kode;
    for (const auto& r : vrtest::query_sql(query_hutang(c.j, p, c.web).teks())) kode.insert(r[0]);
    EXPECT_EQ(kode, c.kode);
  }
}

TEST_F(LaporanHutangDb, SummaryByOperatorGivesOneRowPerOperator) {
  PilihanLaporan p = awal(jenis_hutang());
  p.group_by = "Operator";
  const auto rows = vrtest::query_sql(query_hutang(jenis_hutang(), p, false).teks());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][3], "admin");
  EXPECT_DOUBLE_EQ(angka(rows[0][11]), 75000);
  EXPECT_EQ(rows[1][3], "kasir");
  EXPECT_DOUBLE_EQ(angka(rows[1][11]), 0);
}


// The documents through the relay: the footer's totals are the sums of every document with a term;
// in detail each supplier's documents under its header with its sums after them. What was paid and
// what is open stand as of today, and the captions and footer say so.
TEST_F(LaporanHutangDb, TheDocumentsTotalTheOpenAmounts) {
  PilihanLaporan p = awal(jenis_hutang());
  p.detail = true;
  const HasilPdf hutang = buat({"Laporan Hutang", query_hutang(jenis_hutang(), p, false), "Supplier", true});
  ASSERT_TRUE(hutang.ok) << hutang.error;
  const std::string path = vrtest::save_pdf(hutang.bytes, "lap-hutang-rinci");
  const std::string t = vrtest::pdf_text(path);
  const std::string per = "per " + laporan::tanggal_hari_ini();
  for (const std::string& s : {std::string("Supplier Bebas"), std::string("Total Supplier Bebas 25,000 0 25,000"),
                               std::string("S1 - Suplai Satu"), std::string("Total S1 100,000 50,000 50,000"),
                               std::string("Total Hutang : 165,000"), "Total bayar " + per + " : 90,000",
                               "Total Sisa " + per + " : 75,000"})
    EXPECT_TRUE(std::regex_search(t, std::regex(pola(s)))) << s << "\n" << t;
  EXPECT_EQ(vrtest::count_of(t, laporan::tanggal_hari_ini()), 4) << t;  // two captions, two footer boxes
  EXPECT_EQ(t.find("B4"), std::string::npos);
  vrtest::pdf_png(path, 1, "lap-hutang-rinci");

  PilihanLaporan q = awal(jenis_piutang());
  q.group_by = "Tanggal";
  const HasilPdf piutang = buat({"Laporan Piutang", query_hutang(jenis_piutang(), q, false), "Tanggal", false});
  ASSERT_TRUE(piutang.ok) << piutang.error;
  const std::string u = vrtest::pdf_text(vrtest::save_pdf(piutang.bytes, "lap-piutang-ringkas"));
  const auto sisa = vrtest::query_sql("select sum(piutang) from penjualan where jt<>0")[0][0];
  EXPECT_NE(u.find("Total Sisa per " + laporan::tanggal_hari_ini() + " : " + laporan::angka(angka(sisa))), std::string::npos)
      << u;
  EXPECT_TRUE(std::regex_search(u, std::regex(pola("03/01/2026 80,000 50,000 30,000")))) << u;
  EXPECT_LT(u.find("03/01/2026"), u.find("01/02/2026"));
}

// Every grouping's documents name its groups, in both reports: in summary each caption beside its
// sums, in detail each header line.
TEST_F(LaporanHutangDb, EveryGroupingNamesItsGroups) {
  const std::map<std::string, laporantest::NamaGrup> nama_hutang = {
      {"Tanggal",
       {{"10/12/2025 25,000 0 25,000", "05/01/2026 100,000 50,000 50,000"}, {"10/12/2025", "05/01/2026"}}},
      {"Cabang",
       {{"-- Cabang Bebas 140,000 90,000 50,000", "CB1 Barat 25,000 0 25,000"}, {"Cabang Bebas", "CB1 - Barat"}}},
      {"Operator",
       {{"admin Ani 125,000 50,000 75,000", "kasir Zaenal 40,000 40,000 0"}, {"admin - Ani", "kasir - Zaenal"}}},
      {"Supplier",
       {{"-- Supplier Bebas 25,000 0 25,000", "S1 Suplai Satu 100,000 50,000 50,000"},
        {"Supplier Bebas", "S1 - Suplai Satu"}}}};
  const std::map<std::string, laporantest::NamaGrup> nama_piutang = {
      {"Tanggal",
       {{"03/01/2026 80,000 50,000 30,000", "01/02/2026 15,000 0 15,000"}, {"03/01/2026", "01/02/2026"}}},
      {"Cabang",
       {{"-- Cabang Bebas 15,000 0 15,000", "CB1 Barat 80,000 50,000 30,000"}, {"Cabang Bebas", "CB1 - Barat"}}},
      {"Operator",
       {{"admin Ani 15,000 0 15,000", "kasir Zaenal 80,000 50,000 30,000"}, {"admin - Ani", "kasir - Zaenal"}}},
      {"Pelanggan",
       {{"-- Pelanggan Bebas 15,000 0 15,000", "C1 Budi 80,000 50,000 30,000"}, {"Pelanggan Bebas", "C1 - Budi"}}}};
  for (const auto& [j, peta] : {std::pair{&jenis_hutang(), &nama_hutang}, std::pair{&jenis_piutang(), &nama_piutang}}) {
    SCOPED_TRACE(j->judul);
    laporantest::periksa_nama_grup(
        group_by_hutang(*j), *peta,
        [j](const std::string& g, bool detail) {
          PilihanLaporan p = awal(*j);
          p.group_by = g;
          p.detail = detail;
          return laporan::Permintaan{j->judul, query_hutang(*j, p, false), g, detail};
        },
        buat, "lap-" + j->kolom_sisa);
  }
}

// Names shared by two masters, codes whose master row is gone and rows without a code, for each
// key: a supplier, a customer, a cashier and a branch named as another; a purchase and a sale of the
// gone supplier S9 and customer C9, by "tamu" at branch CBX, none of them there any more.
const char* kKembar = R"SQL(
INSERT INTO supplier (kode, nama) VALUES ('S2', 'Suplai Satu');
INSERT INTO pelanggan (kode, nama) VALUES ('C5', 'Budi');
INSERT INTO karyawan (kode, nama, level) VALUES ('ani2', 'Ani', '2');
INSERT INTO cabang (kode, nama) VALUES ('CB3', 'Barat');
INSERT INTO pembelian (kode, tanggal, jt, supplier, kode_kas, operator, lunas, hutang, jumlah, lokasi_cabang) VALUES
  ('B5', '2026-01-07', 30, 'S2', 'K1', 'ani2', 'False', 1000, 1000, 'CB3'),
  ('B6', '2026-01-08', 30, 'S9', 'K1', 'tamu', 'False', 1000, 1000, 'CBX');
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, kode_kas, operator, lunas, piutang, jumlah, jenis,
                       lokasi_cabang) VALUES
  ('J4', '2026-01-07', 14, 'C5', 'Budi', 'K1', 'ani2', 'False', 1000, 1000, 'PENJUALAN TOKO', 'CB3'),
  ('J5', '2026-01-08', 14, 'C9', 'Hilang', 'K1', 'tamu', 'False', 1000, 1000, 'PENJUALAN TOKO', 'CBX');
)SQL";

// Both reports: every group of every key has a caption of its own in both modes, also among masters
// of one name and for codes whose master row is gone; in detail each day is a group of its own.
TEST_F(LaporanHutangDb, EveryGroupHasACaptionOfItsOwn) {
  vrtest::exec_sql(kKembar);
  for (const JenisLaporanHutang* j : {&jenis_hutang(), &jenis_piutang()}) {
    SCOPED_TRACE(j->judul);
    laporantest::periksa_judul_sendiri<LapHutang>(
        group_by_hutang(*j), j->judul,
        [j] {
          PilihanLaporan p = awal(*j);
          p.kode_cabang = "SEMUA";
          return p;
        },
        [j](const PilihanLaporan& p, bool web) { return query_hutang(*j, p, web); },
        [j](const laporan::Permintaan& p) { return definisi_lap_hutang(*j, p); });
  }
}

}  // namespace
