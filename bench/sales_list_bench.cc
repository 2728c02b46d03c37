// The 100-row sales-list page with its totals on 1,000,000 sales, through the list engine, the
// gateway client and the relay (mode mysql5) into MariaDB: build the batch, send it, decode the
// page, the count and the three sums, build the grid rows. Measured side by side:
//   SalesListPage/<page>/<period>/<part>  the engine as the sales list loads a page (lookups loaded
//                                    once when the list opened): part 0 until the page shows, 1
//                                    until its count and sums are in too
//   MariaDbSalesListPage/<page>/<period>/<part>  MariaDB's own time for the same statements on a
//                                    direct connection: part 0 the page's, 1 the page's and then
//                                    the count's and sums'
// Period 0 is the list's default (this month, about 30,000 sales), 1 all dates. The sales run up to
// the month's last day, so this month holds its page 100 whatever day the benchmark runs on.
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='SalesList' \
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true >/dev/null
// (the engine writes every request and reply to standard output as diagnostics). It replaces the
// database "toko_1_3" of that server with db/schema.sql and the benchmark's sales.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <string>
#include <vector>

#include "bench_daftar.h"
#include "bench_relay.h"
#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

namespace {

using vrbench::run_sql;
using vrbench::sambung;

constexpr int kSales = 1000000;
constexpr int kHari = 1000;  // the sales spread over 1,000 days up to this month's end, 30,000 a month

void prepare_database() {
  MYSQL* h = vrbench::sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  const std::string n = std::to_string(kSales);
  run_sql(h,
          "INSERT INTO pelanggan (kode, nama, telp) SELECT concat('PL', LPAD(seq, 5, '0')), concat('Pelanggan ', seq),"
          " concat('08', seq) FROM seq_1_to_2000;"
          "INSERT INTO penjualan (kode, tanggal, jam, pelanggan, nama_pelanggan, alamat_pelanggan, kode_kas, "
          "keterangan, jumlah, bayar, piutang, jenis, operator, jasakirim, biayakirim, lunas) "
          "SELECT concat('PJT-', LPAD(seq, 8, '0')), DATE_SUB(LAST_DAY(CURDATE()), INTERVAL (seq * 7919) % " +
              std::to_string(kHari) +
              " DAY), SEC_TO_TIME(seq % 86400), concat('PL', LPAD(seq % 2000 + 1, 5, '0')), "
              "concat('Pelanggan ', seq % 2000 + 1), concat('Jl. Nomor ', seq % 500), 'KAS', IF(seq % 7 = 0, "
              "'antar', ''), 10000 + seq % 90000, 10000 + seq % 90000 - IF(seq % 5 = 0, seq % 10000, 0), "
              "IF(seq % 5 = 0, seq % 10000, 0), ELT(seq % 4 + 1, 'PENJUALAN TOKO', 'PENJUALAN PARTAI', "
              "'PENJUALAN CABANG', 'PENJUALAN LAIN'), 'kasir1', '', 0, IF(seq % 5 = 0, 'False', 'True') "
              "FROM seq_1_to_" +
              n + ";ANALYZE TABLE penjualan, pelanggan");
  mysql_close(h);
}

void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

void tampil(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 0); }
void lengkap(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 1); }

void BM_SalesListPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m("penjualan", vrbench::opsi_periode(state.range(1)));
  vrbench::ukur_halaman(state, m, static_cast<int>(state.range(0)), state.range(2));
  state.counters["total_jumlah"] = m.jenis<JenisPenjualan>().total_jumlah;
}
BENCHMARK(BM_SalesListPage)->Apply(tampil)->UseManualTime();
BENCHMARK(BM_SalesListPage)->Apply(lengkap)->UseManualTime();

void BM_MariaDbSalesListPage(benchmark::State& state) {
  relay();
  vrbench::ukur_halaman_mariadb(state, "penjualan", vrbench::opsi_periode(state.range(1)),
                                static_cast<int>(state.range(0)), state.range(2));
}
BENCHMARK(BM_MariaDbSalesListPage)->Apply(tampil)->UseRealTime();
BENCHMARK(BM_MariaDbSalesListPage)->Apply(lengkap)->UseRealTime();

}  // namespace
