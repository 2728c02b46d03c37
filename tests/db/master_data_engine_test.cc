// The paged list engine of every kind through the real gateway path (sendtoServer -> relay ->
// MariaDB): the page, the row count, the page count, the totals, the search and the filters
// against SQL written here by hand and run directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "global/config.h"
#include "relay_fixture.h"
#include "screens/datamaster/ChangeNotifier/jenis_biaya.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"
#include "screens/datamaster/ChangeNotifier/jenis_kas.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_biaya.h"
#include "support/mode_guard.h"
#include "support/test_env.h"

namespace {

using relaytest::pump_until;
using M = MasterDataChangeNotifier;

// Rows with an empty code never show; names are unique so that every order is total.
const char* kSeed = R"SQL(
INSERT INTO sales (kode, nama) VALUES ('SL1', 'Budi');
INSERT INTO data_provinsi (kode, nama) VALUES ('11', 'Jawa Timur'), ('12', 'Bali');
INSERT INTO data_kota (kode, nama, kode_provinsi) VALUES ('22', 'Malang', '11'), ('23', 'Denpasar', '12');
INSERT INTO data_kecamatan (kode, nama, kode_kabupaten, kode_provinsi) VALUES ('33', 'Klojen', '22', '11');
INSERT INTO area (kode) VALUES ('UTARA'), ('SELATAN');
INSERT INTO instansi (kode) VALUES ('PEMDA');
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (0, 'Umum'), (1, 'Grosir');
INSERT INTO pelanggan (kode, nama, alamat, telp, email, area, kota, rayon, sales, kdgrouphrg, saldo_piutang,
  saldo_tabungan, lokasi) VALUES
  ('', 'Tanpa Kode', 'Jl. A', '', '', '11', '22', '33', '', '1', 999, 999, NULL),
  ('P1', 'Ani', 'Jl. Mawar', '0811', 'ani@x.id', '11', '22', '33', 'SL1', '1', 1000.5, 10, '-7.9,112.6'),
  ('P2', 'Bayu', 'Jl. Melati', '0812', 'bayu@x.id', '11', '22', '', '', '0', 2000, 20, NULL),
  ('P3', 'Citra', 'Jl. Mawar 2', '0813', '', '11', '23', '', '', '1', 4000, 40, NULL),
  ('P4', 'D''Arta', 'Jl. Anggrek', '0814', '', '12', '23', '', '', '1', 8000, 80, NULL),
  ('P5', 'Eka', 'Jl. Mawar 3', '0815', 'eka@x.id', '11', '22', '33', '', '1', 16000, 160, NULL),
  ('P6', 'Fajar', 'Jl. Kenanga', '0816', '', '11', '22', '33', '', '1', 32000, 320, NULL);
INSERT INTO supplier (kode, nama, alamat, telp, email, saldo_piutang, saldo_deposit) VALUES
  ('', 'Kosong', '', '', '', 5, 5),
  ('S1', 'CV Pangan', 'Jl. Raya 1', '031', 'a@s.id', 100, 1),
  ('S2', 'UD Makmur', 'Jl. Raya 2', '032', '', 200, 2),
  ('S3', 'PT Sinar', 'Jl. Tol', '033', 'c@s.id', 400, 4),
  ('S4', 'Toko O''Brien', 'Jl. Raya 4', '034', '', 800, 8);
INSERT INTO kas (kode, nama, saldo, kasreal) VALUES ('K2', 'BANK BCA', 2500.5, 'True'), ('K3', 'BANK BRI', 100, 'False'),
  ('K4', 'PETTY', 7, 'True');
INSERT INTO biaya (kode, nama, saldo, keterangan) VALUES ('B1', 'Listrik', 300000, 'PLN'), ('B2', 'Air', 100000, ''),
  ('B3', 'Sewa', 0, ''), ('B4', 'Gaji', 5000000, '');
INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah) VALUES
  ('G1', '2026-03-02', 'B1', 'Listrik Maret', 'KAS', 150000),
  ('G2', '2026-03-05', 'B1', 'Listrik susulan', 'KAS', 50000),
  ('G3', '2026-02-10', 'B1', 'Listrik Feb', 'KAS', 280000),
  ('G4', '2026-02-11', 'B2', 'Air Feb', 'K2', 90000),
  ('G5', '2025-03-11', 'B2', 'Air tahun lalu', 'K2', 70000),
  ('G6', '2026-03-20', 'B4', 'Gaji Maret', 'K2', 4000000);
INSERT INTO cabang (kode, nama) VALUES ('C1', 'Pusat');
INSERT INTO penjualan (kode, tanggal, pelanggan, nama_pelanggan, alamat_pelanggan, keterangan, jumlah, piutang, jenis)
  VALUES ('', '2026-03-03', 'P1', 'Ani', '', '', 1, 1, 'PENJUALAN TOKO'),
  ('J1', '2026-03-01', 'P1', 'Ani', 'Jl. Mawar', 'pagi', 100000, 40000, 'PENJUALAN TOKO'),
  ('J2', '2026-03-02', 'P2', 'Bayu', 'Jl. Melati', '', 50000, 0, 'PENJUALAN PARTAI'),
  ('J3', '2026-03-02', 'P1', 'Ani', 'Jl. Mawar', 'sore', 70000, 70000, 'PENJUALAN TOKO'),
  ('J4', '2026-03-10', 'P3', 'Citra', '', '', 30000, 0, 'PENJUALAN TOKO'),
  ('J5', '2026-02-28', 'P1', 'Ani', '', '', 90000, 90000, 'PENJUALAN TOKO');
UPDATE penjualan SET jt=30 WHERE piutang>0;
INSERT INTO pembelian (kode, tanggal, supplier, keterangan, jumlah, hutang, jenis) VALUES
  ('B1', '2026-03-01', 'S1', '', 60000, 0, 'PEMBELIAN'),
  ('B2', '2026-03-04', 'S1', 'titip', 40000, 25000, 'PEMBELIAN'),
  ('B3', '2026-03-05', 'S2', '', 10000, 10000, 'PEMBELIAN'),
  ('B4', '2026-03-06', 'S3', 'Pangan lagi', 5000, 5000, 'PEMBELIAN');
INSERT INTO hutang (kode, tanggal, supplier, jumlah, ket) VALUES
  ('H1', '2026-03-01', 'S1', 1000, 'cicil 1'), ('H2', '2026-03-02', 'S2', 2000, 'cicil 2'),
  ('H3', '2026-03-03', 'S1', 4000, 'lunas'), ('H4', '2026-04-01', 'S1', 8000, 'cicil 3');
INSERT INTO piutang (kode, tanggal, pelanggan, jumlah, ket) VALUES
  ('R1', '2026-03-01', 'P1', 1000, 'bayar'), ('R2', '2026-03-02', 'P2', 2000, 'bayar'),
  ('R3', '2026-03-03', 'P1', 4000, 'titip');
INSERT INTO pemasukan (kode, tanggal, keterangan, kode_kas, jumlah, kode_pelanggan, nama_pelanggan) VALUES
  ('M1', '2026-03-01', 'Sewa rak', 'KAS', 7000, 'P1', 'Ani'), ('M2', '2026-03-02', 'Komisi', 'KAS', 3000, 'P2', 'Bayu'),
  ('M3', '2026-03-03', 'Sewa rak', 'K2', 1000, 'P1', 'Ani');
INSERT INTO mutasikas (kode, tanggal, debet, kredit, keterangan, rupiah) VALUES
  ('MK1', '2026-03-01', 'KAS', 'K2', 'setor', 500), ('MK2', '2026-03-02', 'K2', 'KAS', 'tarik', 250),
  ('MK3', '2026-03-09', 'KAS', 'K3', 'setor', 125), ('MK4', '2026-01-09', 'KAS', 'K3', 'lama', 1);
INSERT INTO mutasibarang (kode, tanggal, dari, ke, keterangan) VALUES
  ('MB1', '2026-03-01', 'TOKO', 'GUDANG', 'a'), ('MB2', '2026-03-02', 'GUDANG', 'TOKO', 'b'),
  ('MB3', '2026-03-03', 'TOKO', 'GUDANG', 'c'), ('MB4', '2026-03-04', 'TOKO', 'GUDANG', 'd');
)SQL";

// std::tm counts years from 1900 and months from 0, so hari(2026, 3, 15) stores 126, 2 and 15.
// Nothing normalises the value here, so the weekday and the day of the year stay 0.
std::tm hari(int y, int m, int d) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = 10;
  return t;
}

// Passed to the notifiers as their clock, so "this month" is March 2026 and "last month" February
// on whatever day the tests run. The dates in the seed and in the expected SQL depend on it.
const std::tm kMaret = hari(2026, 3, 15);  // the engine's "now"

// One row of the table that the paging test walks through. prepare sets up a new notifier before
// the load; codes and totals read the result from it afterwards, and the two SQL texts give what
// they are compared with.
struct Case {
  const char* name;
  const char* kind;
  std::function<void(M&)> prepare;  // search, filters, dates
  // Every matching code in list order, and the totals (page-only kinds get the page's LIMIT).
  std::string codes_sql;
  // Gets the text " limit from,count" of the page under test. The query must return one row with
  // its columns in the order of totals, or no row where totals is empty.
  std::function<std::string(const std::string& limit)> sums_sql;
  // Compared element by element with the slice of codes_sql, so it has to keep the list's order.
  std::function<std::vector<std::string>(const M&)> codes;
  std::function<std::vector<double>(const M&)> totals;
};

// Keeps the order of the list, on which the page comparison rests. The list is dereferenced
// unchecked, so it must hold something.
template <class T>
std::vector<std::string> kode_dari(const Daftar<T>& list) {
  std::vector<std::string> out;
  for (const auto& r : *list) out.push_back(r.kode);
  return out;
}

// `by` is a search key of the kind, not necessarily the column that is searched: for receipts
// "kode" is expected to match the note. The text is passed raw, so the quote in D'A is left for
// the engine to escape.
void cari(M& m, const char* by, const char* text) {
  m.keycari_by = by;
  m.keycari = text;
}

// Both ends belong to the range. The seed has rows just outside it, such as sale J5 on 28 February
// and payment H4 on 1 April, which show a bound that is off by a day.
void maret(M& m) {
  m.tgl_mulai = hari(2026, 3, 1);
  m.tgl_akhir = hari(2026, 3, 31);
}

// The limit has to sit inside the subquery: on the outer select it would cut the single row of
// sums, not the rows being summed. For all customers, " limit 2,2" leaves Citra and D'Arta, so the
// debt is 4000 + 8000 = 12000.
std::string sum_page(const std::string& cols, const std::string& inner, const std::string& limit) {
  return "select " + cols + " from (" + inner + limit + ") x";
}

// Customers, suppliers and cash accounts total the rows of the page, so their sums mostly go
// through sum_page. Cost types and documents total the whole match, so they use `fixed` and expect
// the same figures on every page. A new case must follow the rule of its kind.
std::vector<Case> cases() {
  auto pel_codes = [](const M& m) { return kode_dari(m.jenis<JenisPelanggan>().list_pelanggan); };
  auto pel_tot = [](const M& m) { return std::vector<double>{m.jenis<JenisPelanggan>().total_piutang_pelanggan, m.jenis<JenisPelanggan>().total_tabungan_pelanggan}; };
  auto sup_codes = [](const M& m) { return kode_dari(m.jenis<JenisSupplier>().list_supplier); };
  auto sup_tot = [](const M& m) { return std::vector<double>{m.jenis<JenisSupplier>().total_hutang_supplier, m.jenis<JenisSupplier>().total_deposit_supplier}; };
  // The order is amount, paid, still open, as in the expected SQL. For the March sales that is
  // 250000, 140000 and 110000.
  auto doc_tot3 = [](const M& m) { return std::vector<double>{m.jenis<JenisDokumen>().total_jumlah, m.jenis<JenisDokumen>().total_bayar, m.jenis<JenisDokumen>().total_sisa}; };
  auto doc_tot1 = [](const M& m) { return std::vector<double>{m.jenis<JenisDokumen>().total_jumlah}; };
  // Ignores the page's limit, for totals that do not depend on the page. The SQL is captured by
  // copy because the returned function outlives the parameter.
  auto fixed = [](std::string sql) { return [sql](const std::string&) { return sql; }; };
  return {
      {"customers, no search", "pelanggan", [](M&) {},
       "select kode from pelanggan where kode<>'' order by nama",
       [](const std::string& l) {
         return sum_page("sum(saldo_piutang),sum(saldo_tabungan)",
                         "select saldo_piutang,saldo_tabungan from pelanggan where kode<>'' order by nama", l);
       },
       pel_codes, pel_tot},
      {"customers, address search and city filter", "pelanggan",
       [](M& m) {
         // The address alone matches P1, P3 and P5; the city then removes P3, which is in 23. A
         // filter joined with "or", or dropped, would therefore show up in the list.
         cari(m, "alamat", "Mawar");
         m.filter_kota = "22";
       },
       "select kode from pelanggan where kode<>'' and alamat like '%Mawar%' and kota='22' order by nama",
       [](const std::string& l) {
         return sum_page("sum(saldo_piutang),sum(saldo_tabungan)",
                         "select saldo_piutang,saldo_tabungan from pelanggan where kode<>'' and alamat like "
                         "'%Mawar%' and kota='22' order by nama",
                         l);
       },
       pel_codes, pel_tot},
      {"customers, every filter", "pelanggan",
       [](M& m) {
         // P1, P5 and P6 remain: P2 has no district and is in group 0, P3 is in another city and
         // P4 in another province. With two rows to a page, the second page holds P6 alone.
         m.filter_provinsi = "11";
         m.filter_kota = "22";
         m.filter_kecamatan = "33";
         m.filter_grouphrg = "1";
       },
       "select kode from pelanggan where kode<>'' and area='11' and kota='22' and rayon='33' and kdgrouphrg='1' "
       "order by nama",
       [](const std::string& l) {
         return sum_page("sum(saldo_piutang),sum(saldo_tabungan)",
                         "select saldo_piutang,saldo_tabungan from pelanggan where kode<>'' and area='11' and "
                         "kota='22' and rayon='33' and kdgrouphrg='1' order by nama",
                         l);
       },
       pel_codes, pel_tot},
      {"customers, name with a quote", "pelanggan", [](M& m) { cari(m, "nama", "D'A"); },
       "select kode from pelanggan where kode='P4'",
       fixed("select 8000, 80"), pel_codes, pel_tot},
      {"suppliers, e-mail search", "supplier", [](M& m) { cari(m, "email", "@s.id"); },
       "select kode from supplier where kode<>'' and email like '%@s.id%' order by nama",
       [](const std::string& l) {
         return sum_page("sum(saldo_piutang),sum(saldo_deposit)",
                         "select saldo_piutang,saldo_deposit from supplier where kode<>'' and email like '%@s.id%' "
                         "order by nama",
                         l);
       },
       sup_codes, sup_tot},
      {"suppliers, all", "supplier", [](M&) {}, "select kode from supplier where kode<>'' order by nama",
       [](const std::string& l) {
         // By name the order is S1, S3, S4, S2, not that of the codes. The first page therefore
         // sums 100 + 400 = 500 and the second 800 + 200 = 1000.
         return sum_page("sum(saldo_piutang),sum(saldo_deposit)",
                         "select saldo_piutang,saldo_deposit from supplier where kode<>'' order by nama", l);
       },
       sup_codes, sup_tot},
      {"cash accounts, name search", "kas", [](M& m) { cari(m, "nama", "BANK"); },
       "select kode from kas where nama like '%BANK%' order by nama",
       [](const std::string& l) {
         return sum_page("sum(saldo)", "select saldo from kas where nama like '%BANK%' order by nama", l);
       },
       [](const M& m) { return kode_dari(m.jenis<JenisKas>().list_kas); },
       [](const M& m) { return std::vector<double>{m.jenis<JenisKas>().total_saldo_kas}; }},
      {"cost types with this and last month", "biaya", [](M&) {}, "select kode from biaya order by nama",
       fixed("select (select sum(saldo) from biaya),"
             " (select sum(jumlah) from pengeluaran where tanggal between '2026-03-01' and '2026-03-31'),"
             " (select sum(jumlah) from pengeluaran where tanggal between '2026-02-01' and '2026-02-28')"),
       [](const M& m) { return kode_dari(m.jenis<JenisBiaya>().list_biaya); },
       [](const M& m) {
         // Budget, this month, last month, in the order of the expected SQL. March gives 150000 +
         // 50000 + 4000000 = 4200000 and February 280000 + 90000 = 370000; G5 falls in March of
         // 2025 and must not be counted.
         return std::vector<double>{m.jenis<JenisBiaya>().total_anggaran_biaya, m.jenis<JenisBiaya>().total_realisasi_bulan_ini, m.jenis<JenisBiaya>().total_realisasi_bulan_lalu};
       }},
      {"cost types, code search", "biaya", [](M& m) { cari(m, "kode", "B1"); },
       "select kode from biaya where kode like '%B1%' order by nama", fixed("select 300000, 200000, 280000"),
       [](const M& m) { return kode_dari(m.jenis<JenisBiaya>().list_biaya); },
       [](const M& m) {
         // The search narrows the monthly totals as well: B1 alone has 150000 + 50000 = 200000 in
         // March and 280000 in February, without the expenses of B2 and B4.
         return std::vector<double>{m.jenis<JenisBiaya>().total_anggaran_biaya, m.jenis<JenisBiaya>().total_realisasi_bulan_ini, m.jenis<JenisBiaya>().total_realisasi_bulan_lalu};
       }},
      {"sales in March", "penjualan", maret,
       "select kode from penjualan where kode<>'' and tanggal between '2026-03-01' and '2026-03-31' "
       "order by tanggal desc, kode desc",
       fixed("select sum(jumlah), sum(jumlah-piutang), sum(piutang) from penjualan where kode<>'' and tanggal "
             "between '2026-03-01' and '2026-03-31'"),
       [](const M& m) { return kode_dari(m.jenis<JenisPenjualan>().list_penjualan); }, doc_tot3},
      {"open sales of a customer, by type", "penjualan",
       [](M& m) {
         maret(m);
         // Has to come after maret(), which would set the lower bound again. Without that bound J5
         // of 28 February joins J3 and J1, so the open amount is 70000 + 40000 + 90000 = 200000.
         m.tgl_mulai = hari(1899, 1, 1);  // no lower bound
         m.jenis_transaksi = "PENJUALAN TOKO";
         // "1" picks the sales that still have something open, piutang>0 in the expected SQL, and
         // not the settled ones.
         m.status_lunas = "1";
         m.pelanggan_supplier = "P1";
       },
       "select kode from penjualan where kode<>'' and piutang>0 and pelanggan='P1' and jenis='PENJUALAN TOKO' "
       "and tanggal <= '2026-03-31' order by tanggal desc, kode desc",
       fixed("select sum(jumlah), sum(jumlah-piutang), sum(piutang) from penjualan where kode<>'' and piutang>0 "
             "and pelanggan='P1' and jenis='PENJUALAN TOKO' and tanggal <= '2026-03-31'"),
       [](const M& m) { return kode_dari(m.jenis<JenisPenjualan>().list_penjualan); }, doc_tot3},
      {"sales, note search", "penjualan",
       [](M& m) {
         maret(m);
         // Among the March notes only "sore" of J3 contains an o; "pagi" of J1 does not, and the
         // other notes are empty.
         cari(m, "keterangan", "o");
       },
       "select kode from penjualan where kode<>'' and keterangan like '%o%' and tanggal between '2026-03-01' and "
       "'2026-03-31' order by tanggal desc, kode desc",
       fixed("select sum(jumlah), sum(jumlah-piutang), sum(piutang) from penjualan where kode in ('J3')"),
       [](const M& m) { return kode_dari(m.jenis<JenisPenjualan>().list_penjualan); }, doc_tot3},
      {"purchases, name search over supplier, code and note", "pembelian",
       [](M& m) {
         maret(m);
         // B1 and B2 match through their supplier, CV Pangan, and B4 through its own note although
         // its supplier is S3. That gives 105000 in all, 30000 of it open.
         cari(m, "nama", "Pangan");
       },
       "select p.kode from pembelian p left join supplier s on s.kode=p.supplier where s.nama like '%Pangan%' or "
       "p.keterangan like '%Pangan%' order by p.tanggal desc, p.kode desc",
       fixed("select sum(jumlah), sum(jumlah-hutang), sum(hutang) from pembelian where kode in ('B1','B2','B4')"),
       [](const M& m) { return kode_dari(m.jenis<JenisPembelian>().list_pembelian); }, doc_tot3},
      {"payable payments, supplier search", "hutang",
       [](M& m) {
         maret(m);
         // H1 and H3 remain, 1000 + 4000 = 5000. H4 has the same supplier but is dated 1 April,
         // after the upper bound.
         cari(m, "supplier", "S1");
       },
       "select kode from hutang where supplier='S1' and tanggal <= '2026-03-31' order by tanggal desc, kode desc",
       fixed("select sum(jumlah) from hutang where kode in ('H1','H3')"),
       [](const M& m) { return kode_dari(m.jenis<JenisHutang>().list_hutang); }, doc_tot1},
      {"payable payments, default column ignores the text", "hutang",
       [](M& m) {
         maret(m);
         // Only the text is set and keycari_by keeps its initial value. No seeded payment contains
         // "zzz", so a search that did use it would give an empty list instead of H3, H2 and H1.
         m.keycari = "zzz";
       },
       "select kode from hutang where tanggal <= '2026-03-31' order by tanggal desc, kode desc",
       fixed("select sum(jumlah) from hutang where tanggal <= '2026-03-31'"),
       [](const M& m) { return kode_dari(m.jenis<JenisHutang>().list_hutang); }, doc_tot1},
      {"receivable receipts, note search", "piutang",
       [](M& m) {
         maret(m);
         // The key says "kode" but the expected SQL searches ket: R2 and R1 match with 3000
         // together, while R3, noted "titip", stays out.
         cari(m, "kode", "bayar");
       },
       "select kode from piutang where ket like '%bayar%' order by tanggal desc, kode desc",
       fixed("select sum(jumlah) from piutang where ket like '%bayar%'"),
       [](const M& m) { return kode_dari(m.jenis<JenisPiutang>().list_piutang); }, doc_tot1},
      {"other income, customer search", "pemasukan",
       [](M& m) {
         maret(m);
         cari(m, "nama_pelanggan", "Ani");
       },
       "select kode from pemasukan where nama_pelanggan like '%Ani%' order by tanggal desc, kode desc",
       fixed("select sum(jumlah) from pemasukan where nama_pelanggan like '%Ani%'"),
       [](const M& m) { return kode_dari(m.jenis<JenisPemasukan>().list_pemasukan); }, doc_tot1},
      {"expenses of one cost type", "pengeluaran",
       [](M& m) {
         maret(m);
         // G1 and G2 match, 200000 together. G3 has the same cost type but belongs to February,
         // and G6 is in March under another type.
         cari(m, "kd_biaya", "B1");
       },
       "select kode from pengeluaran where kd_biaya='B1' and tanggal between '2026-03-01' and '2026-03-31' "
       "order by tanggal desc, kode desc",
       fixed("select sum(jumlah) from pengeluaran where kd_biaya='B1' and tanggal between '2026-03-01' and "
             "'2026-03-31'"),
       [](const M& m) { return kode_dari(m.jenis<JenisPengeluaran>().list_pengeluaran); }, doc_tot1},
      {"cash transfers in March", "mutasikas", maret,
       "select kode from mutasikas where tanggal between '2026-03-01' and '2026-03-31' order by tanggal desc, kode desc",
       fixed("select sum(rupiah) from mutasikas where tanggal between '2026-03-01' and '2026-03-31'"),
       [](const M& m) { return kode_dari(m.jenis<JenisMutasiKas>().list_mutasikas); }, doc_tot1},
      {"stock transfers, code search", "mutasibarang",
       [](M& m) {
         maret(m);
         // Stock transfers carry no totals. The expected query returns no row, which numbers()
         // turns into an empty vector, equal in size to the empty one from totals.
         cari(m, "kode", "MB");
       },
       "select kode from mutasibarang order by tanggal desc, kode desc", fixed("select 0 from dual where 0"),
       [](const M& m) { return kode_dari(m.jenis<JenisMutasiBarang>().list_mutasibarang); }, [](const M&) { return std::vector<double>{}; }},
  };
}

// Runs the engine in mode mysql5 against a relay of the same variant, with the seed loaded for
// each test. The mode guard and the saved code are members because they are made before SetUp
// changes anything and last until after TearDown.
class MasterDataEngine : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  // Copied while the fixture is being constructed, before SetUp overwrites the global.
  std::string saved_api = kode_api;
  void SetUp() override {
    kode_api = relaytest::kApi;
    start(vr::relay::Variant::Mysql5, kSeed);
  }
  void TearDown() override {
    kode_api = saved_api;
    // This override replaces the base class's TearDown, so the base's own clean-up runs only
    // because it is called here.
    RelayTest::TearDown();
  }
};

// Loads a page the way bukadata does and waits for its outcome.
std::string load(M& m, int page) {
  // A marker to tell "no answer yet" from a reply. Should the wait end without one, callers get
  // this text instead of "OK".
  std::string hasil = "<pending>";
  m.halaman = page;
  // The callback writes to the local hasil, so the wait must come before the return.
  m.generateEmployeeList(m.keycari_by, page, m.per_halaman, [&](const std::string& h) { hasil = h; });
  pump_until([&] { return hasil != "<pending>"; });
  return hasil;
}

// Takes the first cell of each row, so the query has to select the code first. An empty result
// gives an empty vector.
std::vector<std::string> column(const vrtest::Rows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r[0]);
  return out;
}

// Reads the first row only, as the sums come in one row. SQL's sum over no rows is NULL, which
// counts as 0 here to match a total that had nothing to add; no row at all gives an empty vector.
std::vector<double> numbers(const vrtest::Rows& rows) {
  std::vector<double> out;
  if (!rows.empty())
    for (const auto& c : rows[0]) out.push_back(c == "<NULL>" ? 0 : std::stod(c));
  return out;
}

}  // namespace

// Direct SQL first lists every matching code of a case; then each page is loaded by a notifier of
// its own and compared with its slice of that list. The row count and page count must be the same
// on each page.
TEST_F(MasterDataEngine, EveryKindPagesSearchesFiltersAndTotalsLikeDirectSql) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto all = column(vrtest::query_sql(c.codes_sql));
    // With no match there would be no pages, and the loop below would pass without checking
    // anything.
    ASSERT_FALSE(all.empty());
    const int per = 2;
    // Rounds up, so a last page that is not full counts too: 6 customers make 3 pages, and 3
    // matches make (3 + 1) / 2 = 2.
    const int pages = static_cast<int>((all.size() + per - 1) / per);
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      // Made anew for each page, so a list or total left from the page before cannot hide a load
      // that filled nothing.
      M m(c.kind, {}, nullptr, [] { return kMaret; });
      c.prepare(m);
      m.per_halaman = per;
      ASSERT_EQ(load(m, page), "OK") << m.pesan_error;
      EXPECT_FALSE(m.ada_error);
      EXPECT_FALSE(m.isLoading());
      const size_t from = static_cast<size_t>(page - 1) * per;
      // min() cuts the end for a short last page: with 3 matches, page 2 runs from 2 to min(3, 4)
      // = 3 and holds one code. Without it the iterator would pass the end of the list.
      std::vector<std::string> expected(all.begin() + from, all.begin() + std::min(all.size(), from + per));
      EXPECT_EQ(c.codes(m), expected);
      // The count covers the whole match, not the two rows of the page.
      EXPECT_EQ(m.recordsTotal, static_cast<long long>(all.size()));
      EXPECT_EQ(m.jumlah_halaman, pages);
      // The limit takes an offset from 0 and a row count, so page 2 asks for " limit 2,2".
      const auto sums = numbers(vrtest::query_sql(c.sums_sql(" limit " + std::to_string(from) + "," +
                                                             std::to_string(per))));
      const auto got = c.totals(m);
      // The loop below indexes both vectors by the size of sums, so the sizes have to agree before
      // it starts.
      ASSERT_EQ(got.size(), sums.size());
      for (size_t i = 0; i < sums.size(); ++i) EXPECT_DOUBLE_EQ(got[i], sums[i]) << "total " << i;
      EXPECT_EQ(m.sql_utama_plus_limit,
                m.sql_utama.teks() + " limit " + std::to_string(from) + "," + std::to_string(per));
    }
  }
}

TEST_F(MasterDataEngine, CustomerLoadFillsLookupsAndMarksChosenRowsInItsGrid) {
  MasterDataOpsi opsi;
  // Codes already chosen by the caller; their rows must come up selected in the grid.
  opsi.data_inputed = {"P2"};
  M m("pelanggan", opsi, nullptr, [] { return kMaret; });
  ASSERT_EQ(load(m, 1), "OK");
  // Seeded as UTARA, SELATAN, so the lookup is expected in sorted order and not in that of
  // insertion.
  EXPECT_EQ(m.jenis<JenisPelanggan>().list_area, (std::vector<std::string>{"SELATAN", "UTARA"}));
  EXPECT_EQ(m.jenis<JenisPelanggan>().list_instansi, std::vector<std::string>{"PEMDA"});
  ASSERT_EQ(m.jenis<JenisPelanggan>().list_sales.size(), 1u);
  EXPECT_EQ(m.jenis<JenisPelanggan>().list_provinsi.size(), 2u);
  EXPECT_EQ(m.jenis<JenisPelanggan>().list_kota.size(), 2u);
  EXPECT_EQ(m.jenis<JenisPelanggan>().list_kecamatan.size(), 1u);
  EXPECT_EQ(m.jenis<JenisPelanggan>().list_grouphrgpelanggan.size(), 2u);
  ASSERT_EQ(m.jenis<JenisPelanggan>().list_lokasi.size(), 1u);
  EXPECT_EQ(m.jenis<JenisPelanggan>().list_lokasi[0].nama, "Ani");

  // The grid source shares the engine's list; P2 (Bayu) is the marked row.
  ASSERT_EQ(m.jenis<JenisPelanggan>()._pelangganDataSource->records(), m.jenis<JenisPelanggan>().list_pelanggan);
  const auto& rows = m.jenis<JenisPelanggan>()._pelangganDataSource->rows();
  // Six and not seven, because the customer with the empty code is left out. per_halaman keeps its
  // default here, which has to be large enough for all of them.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].cells[0].value, "Ani");
  EXPECT_EQ(rows[0].cells[10].value, "Malang");  // city name, not its code
  EXPECT_EQ(rows[0].cells[16].value, "Budi");
  EXPECT_FALSE(rows[0].selected);
  EXPECT_TRUE(rows[1].selected);
}

// January minus one has to become month 12 and take a year off. D1 of December 2026 is the 700
// expected; D2 is also in December but of 2027, so stepping back the month without the year would
// give 5.
TEST_F(MasterDataEngine, LastMonthOfJanuaryIsDecemberOfTheYearBefore) {
  vrtest::exec_sql(
      "INSERT INTO pengeluaran (kode, tanggal, kd_biaya, jumlah) VALUES "
      "('J0', '2027-01-05', 'B1', 11), ('D1', '2026-12-30', 'B1', 700), ('D2', '2027-12-01', 'B1', 5)");
  M m("biaya", {}, nullptr, [] { return hari(2027, 1, 20); });
  ASSERT_EQ(load(m, 1), "OK") << m.pesan_error;
  EXPECT_DOUBLE_EQ(m.jenis<JenisBiaya>().total_realisasi_bulan_ini, 11);
  EXPECT_DOUBLE_EQ(m.jenis<JenisBiaya>().total_realisasi_bulan_lalu, 700);
  // The result is dereferenced without a check against end(), which relies on B1 being in the seed
  // and on the first page.
  const auto& listrik = *std::find_if(m.jenis<JenisBiaya>().list_biaya->begin(), m.jenis<JenisBiaya>().list_biaya->end(),
                                      [](const Biaya& b) { return b.kode == "B1"; });
  EXPECT_DOUBLE_EQ(listrik.realisasi_bulan_lalu, 700);
}

// The first load succeeds so that the grid has rows to lose. After the failure the grid is empty
// while the engine's own list is kept, so the two no longer agree until a later load succeeds.
TEST_F(MasterDataEngine, DatabaseErrorFailsTheLoadAndEmptiesTheGrid) {
  M m("kas", {}, nullptr, [] { return kMaret; });
  ASSERT_EQ(load(m, 1), "OK");
  ASSERT_FALSE(m.jenis<JenisKas>()._kasDataSource->rows().empty());
  const auto kept = m.jenis<JenisKas>().list_kas;
  vrtest::exec_sql("DROP TABLE kas");
  int notified = 0;
  // Connected after the first load, so the two notifications expected at the end belong to the
  // failed load alone.
  m.signal_changed().connect([&] { ++notified; });
  const std::string hasil = load(m, 1);
  EXPECT_NE(hasil, "OK");
  EXPECT_TRUE(m.ada_error);
  EXPECT_EQ(m.pesan_error, hasil);
  EXPECT_NE(hasil.find("kas"), std::string::npos) << hasil;
  EXPECT_TRUE(m.jenis<JenisKas>()._kasDataSource->rows().empty());
  EXPECT_EQ(m.jenis<JenisKas>().list_kas, kept);  // the records stay as they were
  EXPECT_FALSE(m.isLoading());
  EXPECT_EQ(notified, 2);
}

// Builds the batches of twelve kinds in three modes and runs their statements one by one straight
// on the database, not through the gateway. This checks that the SQL is valid and that the names
// match the statements in number; it does not look at the rows.
TEST_F(MasterDataEngine, EveryBatchRunsInEveryModeWithOneResultNamePerStatement) {
  const char* kinds[] = {"pelanggan", "supplier",  "kas",         "biaya",     "penjualan", "pembelian",
                         "hutang",    "piutang",   "pemasukan",   "pengeluaran", "mutasikas", "mutasibarang"};
  for (const char* mode : {"web", "p2p", "mysql4"}) {
    // Lives for one turn of the loop, so each mode is set by a guard of its own, inside the
    // fixture's mysql5 guard.
    vrtest::ModeGuard guard(mode, "C1");
    for (const char* kind : kinds) {
      SCOPED_TRACE(std::string(mode) + " " + kind);
      M m(kind, {}, nullptr, [] { return kMaret; });
      m.keycari = "a";
      const BatchList b = m.buat_batch(m.keycari_by, 2, 10);
      // the page, and the count a kind sends apart
      for (const auto& [perintah, tabel] : {std::pair{b.perintah, b.tabel}, std::pair{b.perintah_hitung, b.tabel_hitung}}) {
        if (perintah.empty()) continue;  // a kind that counts with its page
        std::vector<std::string> statements;
        // Splits at each semicolon: "a;b" gives "a", then from = 2 finds no other and takes the
        // rest. A semicolon inside a quoted value would split too, so the search text must not
        // hold one, and one at the end would add an empty statement.
        for (size_t from = 0;;) {
          const size_t at = perintah.find(';', from);
          // When no semicolon is left, at is npos; the length is then huge and substr stops at the
          // end of the text.
          statements.push_back(perintah.substr(from, at - from));
          if (at == std::string::npos) break;
          from = at + 1;
        }
        // The names are separated by semicolons, so their number is one more than the separators:
        // "x;y;z" has two and names three results.
        EXPECT_EQ(std::count(tabel.begin(), tabel.end(), ';') + 1, static_cast<long>(statements.size()));
        for (const auto& s : statements) EXPECT_NO_THROW(vrtest::query_sql(s)) << s;
      }
    }
  }
}

TEST_F(MasterDataEngine, CostTypeNoteIsReadOutsideModeWebSoAnEditKeepsIt) {
  M m("biaya", {}, nullptr, [] { return kMaret; });  // mode mysql5
  ASSERT_EQ(load(m, 1), "OK") << m.pesan_error;
  const auto& list = *m.jenis<JenisBiaya>().list_biaya;
  const auto listrik = std::find_if(list.begin(), list.end(), [](const Biaya& b) { return b.kode == "B1"; });
  ASSERT_NE(listrik, list.end());
  EXPECT_EQ(listrik->keterangan, "PLN");
  // The whole record read from the list is written back. Had the load left the note out, this save
  // would replace "PLN" with an empty text.
  vrtest::exec_sql(sql_simpan_biaya(*listrik, false, "B1"));  // saved as the editor saves it
  EXPECT_EQ(vrtest::query_value("select keterangan from biaya where kode='B1'"), "PLN");
}

// The keys are dropped so that a code can occur twice. Plain joins would then list P1 four times
// (two cities by two sales rows) and P2, P5 and P6 twice, 12 rows instead of 6; a subquery that
// returns both names would fail.
TEST_F(MasterDataEngine, ARegionOrSalesCodeHeldTwiceNeitherFailsNorDoublesTheCustomers) {
  vrtest::exec_sql(
      "ALTER TABLE data_kota DROP PRIMARY KEY; INSERT INTO data_kota (kode, nama) VALUES ('22', 'Malang Lama');"
      "ALTER TABLE sales DROP PRIMARY KEY; INSERT INTO sales (kode, nama) VALUES ('SL1', 'Budi Lama')");
  M m("pelanggan", {}, nullptr, [] { return kMaret; });
  ASSERT_EQ(load(m, 1), "OK") << m.pesan_error;
  EXPECT_EQ(kode_dari(m.jenis<JenisPelanggan>().list_pelanggan),
            (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6"}));
  const auto& ani = m.jenis<JenisPelanggan>().list_pelanggan->front();
  // Nothing says which of the two rows supplies the name, so either is accepted.
  EXPECT_TRUE(ani.nama_kota == "Malang" || ani.nama_kota == "Malang Lama") << ani.nama_kota;
  EXPECT_TRUE(ani.nama_sales == "Budi" || ani.nama_sales == "Budi Lama") << ani.nama_sales;
  EXPECT_EQ(m.recordsTotal, 6);
}

// P2 gets an empty text while P3 to P6 hold NULL; both count as having no location, which leaves
// P1.
TEST_F(MasterDataEngine, LocationsAreOnlyTheCustomersThatHaveOne) {
  vrtest::exec_sql("update pelanggan set lokasi='' where kode='P2'");
  M m("pelanggan", {}, nullptr, [] { return kMaret; });
  ASSERT_EQ(load(m, 1), "OK") << m.pesan_error;
  const auto& lokasi = m.jenis<JenisPelanggan>().list_lokasi;
  ASSERT_EQ(lokasi.size(), 1u);
  EXPECT_EQ(lokasi[0].nama, "Ani");
}

// The same mode and code set-up as MasterDataEngine, but with the demo shop as its data. SetUp
// reads db/demo.sql from the source folder for each test, so a change to that file is tested
// without touching this one.
class DemoShop : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  void SetUp() override {
    kode_api = relaytest::kApi;
    std::ifstream in(vrtest::source_dir() + "/db/demo.sql");
    std::stringstream demo;
    demo << in.rdbuf();
    start(vr::relay::Variant::Mysql5, demo.str());
  }
  void TearDown() override {
    kode_api = saved_api;
    RelayTest::TearDown();
  }
};

// The item editor and the filters offer the categories and groups of `kategori` and `golongan`:
// every one the demo's items use is there.
TEST_F(DemoShop, EveryCategoryAndGroupOfTheItemsIsListed) {
  EXPECT_EQ(vrtest::query_value("select count(*) from barang where kategori<>'' and kategori not in "
                                "(select kode from kategori)"),
            "0");
  // A group belongs to its category, so both columns have to match: a group code that exists only
  // under another category still counts as missing.
  EXPECT_EQ(vrtest::query_value("select count(*) from barang b where golongan<>'' and not exists (select 1 from "
                                "golongan g where g.kategori=b.kategori and g.kode=b.golongan)"),
            "0");
}

TEST_F(DemoShop, CustomersShowTheirRegionsAndSomeHaveAPlaceOnTheMap) {
  M m("pelanggan", {}, nullptr, [] { return kMaret; });
  ASSERT_EQ(load(m, 1), "OK") << m.pesan_error;
  const auto& p = m.jenis<JenisPelanggan>();
  // Tied to the number of customers in db/demo.sql, so it has to change along with them. They must
  // also fit on one page of the default size.
  ASSERT_EQ(p.list_pelanggan->size(), 30u);
  for (const auto& c : *p.list_pelanggan) {
    // These are the names looked up from the region codes, so an empty one means that a customer
    // has no code or one without a row in its region table.
    EXPECT_FALSE(c.nama_area.empty()) << c.kode;
    EXPECT_FALSE(c.nama_kota.empty()) << c.kode;
    EXPECT_FALSE(c.nama_rayon.empty()) << c.kode;
  }
  EXPECT_GE(p.list_lokasi.size(), 3u);
  // The place is optional in the type, but a customer in this list must have one that could be
  // read.
  for (const auto& l : p.list_lokasi) EXPECT_TRUE(l.lokasi.has_value()) << l.nama;
}
