// The purchase, payables, receivables and expense reports over 1,000,000 rows: a year of 1,000,000
// purchase lines (333,334 purchases of three lines over the last 365 days, a fifth of them with a
// discount, tax and shipping of their own, a third on credit: the payables report reads these),
// and 1,000,000 sales and expense entries over the last 1,000 days; from
// "Proses" to page 1 on screen: the query of the screen's choices, the request through the gateway
// client and the relay (mode mysql5), the rows read, the document laid out and written, and page 1
// read and drawn as the preview draws it.
//   LapLain/<laporan>/<kasus>         laporan 0 purchases, 1 payables, 2 receivables, 3 expenses;
//                                     kasus 0 detail for last month, 1 summary for the last 365 days
//                                     (target under 3 s each; page 1 of the purchase summary by
//                                     invoice within 1.3 times MariaDB's own time)
//   MariaDbLapLain/<laporan>/<kasus>  MariaDB's own time for the same query on a direct connection
// Against the private test MariaDB (run it alone: it replaces the database the other report
// benchmarks fill):
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='LapLain'
// It replaces the database "toko_1_3" of that server with db/schema.sql and the benchmark's rows.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "bench_relay.h"
#include "global/fonts.h"
#include "global/global.h"
#include "halaman_pertama.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/laporan_hutang.h"
#include "screens/laporan/laporan_pembelian.h"
#include "screens/laporan/laporan_pengeluaran.h"
#include "vr_source_dir.h"

namespace {

using vrbench::run_sql;

constexpr int kBaris = 1000000;
constexpr int kHari = 1000;

void prepare_database() {
  MYSQL* h = vrbench::sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  const std::string n = std::to_string(kBaris), hari = std::to_string(kHari);
  // A third of the documents on a month's credit, half of those still open.
  run_sql(h,
          "INSERT INTO barang (kode, nama, kategori, supplier, satuan) SELECT concat('B', LPAD(seq, 5, '0')), "
          "concat('Barang nomor ', seq), concat('KATEGORI ', seq % 20), concat('S', seq % 50), 'PCS' FROM seq_1_to_5000;"
          "INSERT INTO supplier (kode, nama) SELECT concat('S', seq), concat('Supplier ', seq) FROM seq_0_to_49;"
          "INSERT INTO pelanggan (kode, nama) SELECT concat('PL', LPAD(seq, 5, '0')), concat('Pelanggan ', seq) "
          "FROM seq_1_to_2000;"
          "INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir1', 'Budi', '2'), "
          "('kasir2', 'Cici', '2');"
          "INSERT INTO biaya (kode, nama) SELECT concat('BY', seq), concat('Biaya ', seq) FROM seq_1_to_30;"
          // a year of purchases of three lines each, a third on a month's credit
          "INSERT INTO pembelian (kode, tanggal, jt, supplier, kode_kas, operator, lunas, hutang, diskon, tax, biayakirim) "
          "SELECT concat('PB-', LPAD(seq, 8, '0')), DATE_SUB(CURDATE(), INTERVAL FLOOR(RAND(seq) * 365) DAY), "
          "IF(seq % 3 = 0, 30, 0), concat('S', seq % 50), 'KAS', ELT(seq % 3 + 1, 'admin', 'kasir1', 'kasir2'), "
          "IF(seq % 3 = 0, 'False', 'True'), 0, IF(seq % 5 = 0, 2.5, 0), IF(seq % 5 = 0, 11, 0), "
          "IF(seq % 5 = 0, 15000, 0) FROM seq_1_to_" + std::to_string(kBaris / 3 + 1) + ";"
          "INSERT INTO itempembelian (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, harga_beli, subtotal) "
          "SELECT concat('PB-', LPAD((seq - 1) DIV 3 + 1, 8, '0')), concat('B', LPAD(b, 5, '0')), "
          "concat('Barang nomor ', b), 'PCS', 1, 1 + seq % 5, 1 + seq % 5, 1000 + b % 4000, (1 + seq % 5) * (1000 + b % 4000) "
          "FROM (SELECT seq, FLOOR(1 + RAND(seq + 7) * 5000) AS b FROM seq_1_to_" + n + ") AS baris;"
          // each purchase's total as the purchase form makes it: lines, less discount, with tax and shipping
          "UPDATE pembelian p JOIN (SELECT kode, sum(subtotal) AS s FROM itempembelian GROUP BY kode) t ON t.kode = p.kode "
          "SET p.jumlah = ROUND(ROUND(t.s - ROUND(t.s * p.diskon / 100, 2), 2) * (1 + p.tax / 100), 2) + p.biayakirim, "
          "p.hutang = IF(p.lunas = 'False', ROUND(ROUND(t.s - ROUND(t.s * p.diskon / 100, 2), 2) * (1 + p.tax / 100), 2) + "
          "p.biayakirim, 0);"
          "INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, kode_kas, piutang, lunas, operator, "
          "jenis, jumlah) SELECT concat('PJT-', LPAD(seq, 8, '0')), DATE_SUB(CURDATE(), INTERVAL FLOOR(RAND(seq) * " +
              hari + ") DAY), IF(seq % 3 = 0, 30, 0), concat('PL', LPAD(seq % 2000 + 1, 5, '0')), concat('Pelanggan ', "
              "seq % 2000 + 1), 'KAS', IF(seq % 6 = 0, 3000 + seq % 7000, 0), IF(seq % 6 = 0, 'False', 'True'), "
              "ELT(seq % 3 + 1, 'admin', 'kasir1', 'kasir2'), 'PENJUALAN TOKO', 3000 + seq % 7000 FROM seq_1_to_" + n + ";"
          "INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator, lokasi_cabang) "
          "SELECT concat('PG-', LPAD(seq, 8, '0')), DATE_SUB(CURDATE(), INTERVAL FLOOR(RAND(seq) * " + hari +
              ") DAY), concat('BY', seq % 30 + 1), concat('Pengeluaran nomor ', seq), 'KAS', 1000 + seq % 50000, "
              "ELT(seq % 3 + 1, 'admin', 'kasir1', 'kasir2'), '' FROM seq_1_to_" + n + ";"
          "ANALYZE TABLE pembelian, itempembelian, penjualan, pengeluaran, barang");
  mysql_close(h);
}

void relay() {
  static vrbench::DatabaseAndRelay instance(prepare_database);
  static const bool fonts = (registerBundleFonts(VR_SOURCE_DIR "/assets"), true);
  (void)fonts;
}

const char* const kJudul[] = {"Laporan Pembelian", "Laporan Hutang", "Laporan Piutang", "Laporan Pengeluaran"};

// The screen's choices: kasus 0 detail for last month, 1 summary for the last 365 days, grouped as
// each screen starts (purchases by invoice, payables by supplier, receivables by customer, expenses
// by cost type).
laporan::Permintaan permintaan(long jenis, long kasus) {
  using namespace std::chrono;
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  SetelanLaporan s = jenis == 0   ? setelan_laporan_pembelian({}, {})
                     : jenis == 1 ? setelan_laporan_hutang(jenis_hutang(), {})
                     : jenis == 2 ? setelan_laporan_hutang(jenis_piutang(), {})
                                  : setelan_laporan_pengeluaran();
  PilihanLaporan p = pilihan_awal(s, now);
  p.kode_cabang = "SEMUA";
  const year_month_day hari_ini{floor<days>(system_clock::now())};
  if (kasus == 0) {
    const year_month_day awal{hari_ini.year() / hari_ini.month() / 1 - months(1)};
    p.detail = true;
    p.tanggal_awal = laporan::teks_hari(sys_days(awal));
    p.tanggal_akhir = laporan::teks_hari(sys_days(year_month_day{awal.year() / awal.month() / last}));
  } else {
    p.detail = false;
    p.tanggal_awal = laporan::teks_hari(sys_days(hari_ini) - days(364));
    p.tanggal_akhir = laporan::teks_hari(sys_days(hari_ini));
  }
  return {kJudul[jenis], s.query(p), p.group_by, p.detail};
}

void kasus(benchmark::internal::Benchmark* b) {
  b->ArgNames({"laporan", "kasus"})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  for (long j = 0; j < 4; ++j)
    for (long k = 0; k < 2; ++k) b->Args({j, k});
}

void BM_LapLain(benchmark::State& state) {
  relay();
  vrbench::sampai_halaman_pertama(state, [&] { return permintaan(state.range(0), state.range(1)); });  // "Proses"
}
BENCHMARK(BM_LapLain)->Apply(kasus);

void BM_MariaDbLapLain(benchmark::State& state) {
  relay();
  vrbench::waktu_mariadb(state, permintaan(state.range(0), state.range(1)).query.teks());
}
BENCHMARK(BM_MariaDbLapLain)->Apply(kasus);

}  // namespace
