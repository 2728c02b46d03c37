// The master-data listings and the stock value report through the real gateway path
// (sendtoServer -> relay -> MariaDB), read back with poppler: every row the list's query matches
// (not just the page on screen), groups and totals against SQL sums, and failures that say why.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "global/config.h"
#include "global/fonts.h"
#include "global/global.h"
#include "global/sql_columns.h"
#include "relay_fixture.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/pdf/lap_data_master.h"
#include "screens/laporan/laporan.h"
#include "screens/pdf/lap_stok.h"
#include "support/mode_guard.h"
#include "support/pdf_check.h"
#include "support/test_env.h"

namespace {

using relaytest::pump_until;
using vrtest::count_of;
using vrtest::pdf_text;

// 90 customers over four price-group codes ('' first, a code without a group last), plus one whose
// name holds the words " order by ".
const char* kSeed = R"SQL(
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (0, 'Umum'), (1, 'Grosir');
INSERT INTO pelanggan (kode, nama, telp, kdgrouphrg, saldo_piutang, saldo_tabungan, point)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90)
  SELECT CONCAT('PL', LPAD(i, 3, '0')), CONCAT('Pelanggan ', LPAD(i, 3, '0')), CONCAT('08', i),
         ELT(1 + MOD(i, 4), '', '0', '1', '7'), i * 1000, i * 10, MOD(i, 3) FROM n;
INSERT INTO pelanggan (kode, nama, kdgrouphrg, saldo_piutang) VALUES ('PZ', 'Zed order by nama', '1', 5);
INSERT INTO supplier (kode, nama, saldo_piutang, saldo_deposit)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
  SELECT CONCAT('SP', LPAD(i, 3, '0')), CONCAT('Supplier ', LPAD(i, 3, '0')), i * 100, i FROM n;
INSERT INTO kas (kode, nama, saldo, kasreal)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
  SELECT CONCAT('KS', LPAD(i, 3, '0')), CONCAT('Kas ', LPAD(i, 3, '0')), i * 50, IF(MOD(i, 2) = 0, 'True', 'False') FROM n;
INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah) VALUES
  ('G1', CURDATE(), 'BY001', 'bulan ini', 'KAS', 1234), ('G2', CURDATE(), 'BY007', 'bulan ini', 'KAS', 766);
INSERT INTO biaya (kode, nama, saldo)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
  SELECT CONCAT('BY', LPAD(i, 3, '0')), CONCAT('Biaya ', LPAD(i, 3, '0')), i * 10000 FROM n;
)SQL";

class Laporan : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;

  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }
  void SetUp() override {
    kode_api = relaytest::kApi;
    start(vr::relay::Variant::Mysql5, kSeed);
  }
  void TearDown() override {
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  static HasilPdf buat(const std::function<void(PdfSelesai)>& generator) {
    std::optional<HasilPdf> hasil;
    generator([&](const HasilPdf& h) { hasil = h; });
    pump_until([&] { return hasil.has_value(); });
    return hasil.value_or(HasilPdf{false, "", "<no answer>"});
  }

  // The list's main query after loading page 2 of 10 rows with a search.
  static sql::Select sql_utama(const std::string& kind, const std::string& by, const std::string& text) {
    MasterDataChangeNotifier m(kind);
    m.keycari_by = by;
    m.keycari = text;
    m.per_halaman = 10;
    m.halaman = 2;
    std::string hasil = "<pending>";
    m.generateEmployeeList(m.keycari_by, 2, m.per_halaman, [&](const std::string& h) { hasil = h; });
    pump_until([&] { return hasil != "<pending>"; });
    return m.sql_utama;
  }
};

std::string f(const std::string& sum) { return double_to_string_formatted(std::stod(sum)); }

TEST_F(Laporan, EveryListingHoldsEveryMatchingRowAndTheSqlTotals) {
  struct Case {
    const char* kind;
    const char* search;  // on nama
    void (*generator)(const sql::Select&, PdfSelesai);
    const char* judul;
    const char* where;  // the rows the search matches
    const char* code_prefix;
    const char* total1;
    const char* total2;
    const char* sums;  // the two totals, by SQL
  };
  const Case cases[] = {
      {"pelanggan", "Pelanggan", generateLapDataPelanggan, "Laporan data pelanggan", "pelanggan where nama like '%Pelanggan%'",
       "PL", "Total Piutang : ", "Total Tabungan : ", "sum(saldo_piutang), sum(saldo_tabungan)"},
      {"supplier", "Supplier", generateLapDataSupplier, "Laporan data supplier", "supplier where nama like '%Supplier%'",
       "SP", "Total Saldo Deposit : ", "Total Saldo Hutang : ", "sum(saldo_deposit), sum(saldo_piutang)"},
      {"kas", "Kas 0", generateLapDataKas, "Laporan data kas", "kas where nama like '%Kas 0%'", "KS", "Total Saldo Kas : ",
       "Total Saldo Kas Real : ", "sum(saldo), sum(if(kasreal = 'True', saldo, 0))"},
      {"biaya", "Biaya", generateLapDataBiaya, "Laporan data biaya", "biaya where nama like '%Biaya%'", "BY",
       "Total Planning Biaya : ", "Total Realisasi Bulan Ini : ",
       "sum(saldo), (select sum(jumlah) from pengeluaran where kd_biaya like 'BY%')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const sql::Select query = sql_utama(c.kind, "nama", c.search);
    ASSERT_NE(query.teks().find(" order by "), std::string::npos) << query.teks();
    const HasilPdf h = buat([&](PdfSelesai done) { c.generator(query, done); });
    ASSERT_TRUE(h.ok) << h.error;
    const std::string path = vrtest::save_pdf(h.bytes, std::string("listing-") + c.kind);
    const std::string text = pdf_text(path);
    EXPECT_EQ(count_of(text, c.judul), 1);
    // every matching row once, in the listing's order (by name)
    const auto codes = vrtest::query_sql(std::string("select kode from ") + c.where + " order by nama");
    ASSERT_GT(codes.size(), 20u);
    std::size_t at = 0;
    for (const auto& row : codes) {
      EXPECT_EQ(count_of(text, row[0]), 1) << row[0];
      if (std::string(c.kind) != "pelanggan") {  // customers come by price group first
        const std::size_t next = text.find(row[0]);
        EXPECT_GT(next, at) << row[0] << " out of order";
        at = next;
      }
    }
    EXPECT_EQ(count_of(text, c.code_prefix), int(codes.size()));
    const auto sums = vrtest::query_sql(std::string("select ") + c.sums + " from " + c.where)[0];
    const std::string last = pdf_text(path, vrtest::pdf_pages(path));
    EXPECT_NE(last.find(c.total1 + f(sums[0])), std::string::npos) << last;
    EXPECT_NE(last.find(c.total2 + f(sums[1])), std::string::npos) << last;
    vrtest::pdf_png(path, 1, std::string("listing-") + c.kind);
  }
}

TEST_F(Laporan, CustomersGoByPriceGroupWithTheirGroupLinesOnce) {
  const HasilPdf h = buat([&](PdfSelesai done) { generateLapDataPelanggan(sql_utama("pelanggan", "nama", ""), done); });
  ASSERT_TRUE(h.ok) << h.error;
  const std::string path = vrtest::save_pdf(h.bytes, "listing-groups");
  ASSERT_GE(vrtest::pdf_pages(path), 3);
  const std::string text = pdf_text(path);
  // header and total line of each group once, by its code and name; '7' has no price group row: its
  // code alone
  struct Group {
    const char* kode;
    const char* header;
    const char* total;
  };
  std::size_t before = 0;
  for (const Group& g : {Group{"", "{Unknow Group}", "Total {Unknow Group}"}, Group{"0", "0 - Umum", "Total 0 - Umum"},
                         Group{"1", "1 - Grosir", "Total 1 - Grosir"}}) {
    SCOPED_TRACE(g.header);
    EXPECT_EQ(count_of(text, g.header), 2);  // the header and its total line
    const auto s = vrtest::query_sql(std::string("select sum(saldo_piutang), sum(saldo_tabungan), sum(point) from pelanggan "
                                                 "where kdgrouphrg = '") + g.kode + "'")[0];
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(vrtest::pola(g.total) + " +(\\S+) +(\\S+) +(\\S+)"))) << text;
    EXPECT_EQ(m[1], double_to_string_formatted_nol(std::stod(s[0])));
    EXPECT_EQ(m[2], double_to_string_formatted_nol(std::stod(s[1])));
    EXPECT_EQ(m[3], double_to_string_formatted_nol(std::stod(s[2])));
    EXPECT_GT(text.find(g.total), before);
    before = text.find(g.total);
  }
  std::smatch m;
  EXPECT_TRUE(std::regex_search(text, m, std::regex("\n *7 *\n"))) << "group '7'";
  EXPECT_TRUE(std::regex_search(text, m, std::regex("\nTotal 7 +[0-9,.]+ +[0-9,.]+ +[0-9,.]+ *\n"))) << "group '7'";
}

// A search text holding " order by " stays whole; the list's own ORDER BY is the one replaced.
TEST_F(Laporan, ASearchTextWithOrderByIsNotCut) {
  const sql::Select query = sql_utama("pelanggan", "nama", "order by");
  const HasilPdf h = buat([&](PdfSelesai done) { generateLapDataPelanggan(query, done); });
  ASSERT_TRUE(h.ok) << h.error;
  const std::string text = pdf_text(vrtest::save_pdf(h.bytes, "listing-order-by"));
  EXPECT_EQ(count_of(text, "Zed order by nama"), 1);
  EXPECT_EQ(count_of(text, "PL0"), 0);
}

// The number format switched while a long listing is asked for and laid out: every page keeps the
// format that held when it was asked for.
TEST_F(Laporan, ASwitchOfTheNumberFormatMeanwhileLeavesEveryPageInTheFirstFormat) {
  vrtest::exec_sql("INSERT INTO pelanggan (kode, nama, kdgrouphrg, saldo_piutang) SELECT CONCAT('PM', LPAD(seq, 4, '0')), "
                   "CONCAT('Massal ', LPAD(seq, 4, '0')), '0', 1000000 + seq * 1000 + 0.25 FROM seq_1_to_3000");
  const sql::Select query = sql_utama("pelanggan", "nama", "Massal");
  std::optional<HasilPdf> hasil;
  generateLapDataPelanggan(query, [&](const HasilPdf& h) { hasil = h; });
  pump_until([&] {
    indonesian_number_format = !indonesian_number_format;
    return hasil.has_value();
  });
  indonesian_number_format = false;
  ASSERT_TRUE(hasil && hasil->ok) << (hasil ? hasil->error : "<no answer>");
  const std::string path = vrtest::save_pdf(hasil->bytes, "listing-number-format");
  const int pages = vrtest::pdf_pages(path);
  ASSERT_GE(pages, 20);
  const std::regex indonesia("[0-9]\\.[0-9]{3}(,[0-9]+)?\\b");
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::string text = pdf_text(path, page, page);
    EXPECT_FALSE(std::regex_search(text, indonesia)) << text;
  }
  const std::string text = pdf_text(path);
  EXPECT_EQ(count_of(text, ".25"), 3000);
  EXPECT_EQ(count_of(text, "1,001,000.25"), 1);
  EXPECT_EQ(count_of(text, "4,000,000.25"), 1);
}

TEST_F(Laporan, AFailingQueryGivesTheReasonAndNoDocument) {
  testing::internal::CaptureStdout();
  const HasilPdf h = buat([&](PdfSelesai done) { generateLapDataKas({"select kode from kas_hilang", "", "", "nama"}, done); });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(h.ok);
  EXPECT_NE(h.error.find("kas_hilang"), std::string::npos) << h.error;
  EXPECT_NE(out.find("error "), std::string::npos);
}

// Items: one with sizes/colours and serials, one plain, one without category, one with 300
// serials (taller than a page), and a package item the list leaves out.
const char* kBarang = R"SQL(
INSERT INTO barang (kode, nama, kategori, hpp, harga_toko, toko, gudang, satuan, sn, stok_by_ukuran_warna, paket) VALUES
  ('B1', 'Kaos', 'PAKAIAN', 10000, 15000, 5, 3, 'PCS', 'True', 'True', 'False'),
  ('B2', 'Beras', 'SEMBAKO', 12000, 13000, 1125, 0, 'KG', 'False', 'False', 'False'),
  ('B3', 'Lain-lain', '', 500, 700, 2, 1, 'BH', 'False', 'False', 'False'),
  ('B4', 'Ponsel', 'ELEKTRONIK', 1000000, 1500000, 300, 0, 'UNIT', 'True', 'False', 'False'),
  ('B5', 'Paket', 'PAKET', 1, 1, 1, 0, 'PKT', 'False', 'False', 'True');
INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga) VALUES
  ('B1', 'M', 'Merah', 2, 1, 15000), ('B1', 'L', 'Biru', 3, 2, 16000);
INSERT INTO serialnumber (kd_barang, sn, status, lokasi, jenistrx, ukuran, warna) VALUES
  ('B1', 'SNM-001', 'READY STOK', 'TOKO', 'PEMBELIAN', 'M', 'Merah'),
  ('B1', 'SNL-001', 'TERJUAL', 'TOKO', 'PENJUALAN', 'L', 'Biru');
INSERT INTO serialnumber (kd_barang, sn, status, lokasi, jenistrx)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
  SELECT 'B4', CONCAT('IMEI', LPAD(i, 5, '0')), 'READY STOK', 'GUDANG', 'PEMBELIAN' FROM n;
)SQL";

// The item list's query as it hands it over: its columns, conditions and one ORDER BY at the end.
sql::Select query_barang(const std::string& kondisi = "") {
  return {select_query_barang("", "BARANG"), "barang.kode<>''" + kondisi + " and barang.paket ='False'", "", "barang.nama"};
}

TEST_F(Laporan, StockReportShowsSizesSerialsCategoriesAndTotals) {
  vrtest::exec_sql(kBarang);
  const HasilPdf h = buat([&](PdfSelesai done) { generateLapStok(query_barang(), done); });
  ASSERT_TRUE(h.ok) << h.error;
  const std::string path = vrtest::save_pdf(h.bytes, "stock");
  const int pages = vrtest::pdf_pages(path);
  ASSERT_GE(pages, 3);  // the 300 serials run over pages
  const std::string text = pdf_text(path);
  EXPECT_EQ(count_of(text, "Laporan stok & saldo barang"), 1);
  EXPECT_EQ(count_of(text, ">>Ukuran"), 1);
  EXPECT_EQ(count_of(text, ">>Serial Number"), 3);  // under M/Merah, under L/Biru, and the phone's
  EXPECT_EQ(count_of(text, "SNM-001"), 1);            // each under its own size and colour only
  EXPECT_EQ(count_of(text, "SNL-001"), 1);
  // each serial under its own size line: no other size line between them
  const auto m = text.find("Merah"), b = text.find("Biru");
  ASSERT_LT(m, text.find("SNM-001"));
  ASSERT_LT(b, text.find("SNL-001"));
  EXPECT_EQ(text.substr(m, text.find("SNM-001") - m).find("Biru"), std::string::npos);
  EXPECT_EQ(text.substr(b, text.find("SNL-001") - b).find("Merah"), std::string::npos);
  EXPECT_EQ(count_of(text, "IMEI"), 300);
  EXPECT_EQ(count_of(text, "{Unknow Category}"), 2);  // header and "Total {Unknow Category}"
  EXPECT_EQ(count_of(text, "Paket"), 0);
  for (const char* k : {"Total PAKAIAN", "Total SEMBAKO", "Total ELEKTRONIK"}) EXPECT_EQ(count_of(text, k), 1) << k;
  // a category's line holds its stock and stock value only: unit prices do not add up
  for (const char* line : {"Total PAKAIAN +8 +80,000 *\n", "Total SEMBAKO +1,125 +13,500,000 *\n",
                           "Total \\{Unknow Category\\} +3 +1,500 *\n"})
    EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line;
  EXPECT_EQ(count_of(text, "1,125 KG"), 1);  // figure and unit on one line
  const auto s = vrtest::query_sql(
      "select sum(toko + gudang), sum((toko + gudang) * hpp) from barang where kode <> '' and paket = 'False'")[0];
  const std::string last = pdf_text(path, pages);
  EXPECT_NE(last.find("Total stok : " + f(s[0])), std::string::npos) << last;
  EXPECT_NE(last.find("Total saldo : " + f(s[1])), std::string::npos) << last;
  // every continuation page of the phone opens under the phone's own line
  for (int p = 2; p <= pages; ++p) {
    const std::string page = pdf_text(path, p);
    if (page.find("IMEI") != std::string::npos) {
      EXPECT_EQ(count_of(page, "Ponsel"), 1) << "page " << p;
    }
  }
  vrtest::pdf_png(path, 1, "stock-1");
}

TEST_F(Laporan, StockReportOfNoItemsIsOnePageWithZeroTotals) {
  const HasilPdf h = buat([&](PdfSelesai done) { generateLapStok(query_barang(" and barang.nama like '%x order by y%'"), done); });
  ASSERT_TRUE(h.ok) << h.error;
  const std::string path = vrtest::save_pdf(h.bytes, "stock-empty");
  EXPECT_EQ(vrtest::pdf_pages(path), 1);
  const std::string text = pdf_text(path);
  for (const char* t : {"Kode", "Nama Barang", "Saldo", "Last Page"}) EXPECT_EQ(count_of(text, t), 1) << t;
  // zero prints as "0", in the footer as in every cell
  EXPECT_TRUE(std::regex_search(text, std::regex("Total stok : 0\\s+Total saldo : 0\\s*\n"))) << text;
}

// The preview's choice by exact title: an unknown title (any other letter case, or none) gives the
// stock report of the query.
TEST_F(Laporan, TheTitleChoosesTheDocument) {
  vrtest::exec_sql(kBarang);
  struct Case {
    const char* title;
    sql::Select query;
    const char* judul;
  };
  const Case cases[] = {{"Laporan Stok Barang", query_barang(), "Laporan stok & saldo barang"},
                        {"laporan penjualan", query_barang(), "Laporan stok & saldo barang"},
                        {"", query_barang(), "Laporan stok & saldo barang"},
                        {"Data Kas", {"select " + get_select_field_kas() + " from kas", "", "", "nama"}, "Laporan data kas"},
                        {"Data Biaya", {"select kode,nama,saldo,0,0,'' from biaya", "", "", "nama"}, "Laporan data biaya"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const HasilPdf h = buat([&](PdfSelesai done) { buat_laporan(c.title, c.query, "", true, done); });
    ASSERT_TRUE(h.ok) << h.error;
    EXPECT_EQ(count_of(pdf_text(vrtest::save_pdf(h.bytes, "by-title")), c.judul), 1);
  }
}

}  // namespace
