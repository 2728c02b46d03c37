// A 100-row page of each cash-book list (cash transfers, income, expenses) over 1,000,000 documents
// each, through the list engine, the gateway client and the relay (mode mysql5) into MariaDB: build
// the batch, send it, decode the page, the count and the sum, build the grid rows. Measured side by
// side:
//   CashBookPage/<kind>/<page>/<period>/<part>         the engine as the list loads a page (lookups
//                                    loaded once when the list opened): part 0 until the page
//                                    shows, 1 until its count and sum are in too
//   MariaDbCashBookPage/<kind>/<page>/<period>/<part>  MariaDB's own time for the same statements
//                                    on a direct connection: part 0 the page's, 1 all of them
// Kind 0 cash transfers, 1 income, 2 expenses; period 0 is the lists' default (this month, about
// 30,000 documents of each kind), 1 all dates.
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='CashBook' \
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true >/dev/null
// (the engine writes every request and reply to standard output as diagnostics). It replaces the
// database "toko_1_3" of that server with db/schema.sql and the benchmark's documents.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <string>
#include <vector>

#include "bench_daftar.h"
#include "bench_relay.h"
#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

namespace {

using vrbench::run_sql;

constexpr const char* kKinds[] = {"mutasikas", "pemasukan", "pengeluaran"};

void prepare_database() {
  MYSQL* h = vrbench::sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  // 1,000,000 documents of each kind over the last 1,000 days, ten accounts, twenty cost types
  const std::string tanggal = "DATE_SUB(LAST_DAY(CURDATE()), INTERVAL (seq * 7919) % 1000 DAY)";  // up to this month's end
  run_sql(h,
          "INSERT INTO kas (kode, nama) SELECT concat('K', seq), concat('Kas ', seq) FROM seq_1_to_10;"
          "INSERT INTO biaya (kode, nama) SELECT concat('B', seq), concat('Biaya ', seq) FROM seq_1_to_20;"
          "INSERT INTO pelanggan (kode, nama) SELECT concat('PL', LPAD(seq, 5, '0')), concat('Pelanggan ', seq) "
          "FROM seq_1_to_2000;"
          "INSERT INTO mutasikas (kode, tanggal, debet, kredit, keterangan, rupiah, operator, lokasi_cabang) "
          "SELECT concat('MTK-', LPAD(seq, 8, '0')), " + tanggal + ", concat('K', seq % 10 + 1), "
          "concat('K', (seq + 3) % 10 + 1), concat('setoran ', seq % 97), 1000 + seq % 90000, 'kasir1', 'C01' "
          "FROM seq_1_to_1000000;"
          "INSERT INTO pemasukan (kode, tanggal, keterangan, kode_kas, jumlah, lokasi_cabang, operator) "
          "SELECT concat('PMS-', LPAD(seq, 8, '0')), " + tanggal + ", concat('sewa ', seq % 97), "
          "concat('K', seq % 10 + 1), 1000 + seq % 90000, 'C01', 'kasir1' FROM seq_1_to_1000000;"
          "INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator, lokasi_cabang) "
          "SELECT concat('PGL-', LPAD(seq, 8, '0')), " + tanggal + ", concat('B', seq % 20 + 1), "
          "concat('listrik ', seq % 97), concat('K', seq % 10 + 1), 1000 + seq % 90000, 'kasir1', 'C01' "
          "FROM seq_1_to_1000000;"
          "ANALYZE TABLE mutasikas, pemasukan, pengeluaran");
  mysql_close(h);
}

void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

void tampil(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 0, 3); }
void lengkap(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 1, 3); }

void BM_CashBookPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m(kKinds[state.range(0)], vrbench::opsi_periode(state.range(2)));
  vrbench::ukur_halaman(state, m, static_cast<int>(state.range(1)), state.range(3));
  state.counters["total_jumlah"] = m.jenis<JenisDokumenData>().total_jumlah;
}
BENCHMARK(BM_CashBookPage)->Apply(tampil)->UseManualTime();
BENCHMARK(BM_CashBookPage)->Apply(lengkap)->UseManualTime();

void BM_MariaDbCashBookPage(benchmark::State& state) {
  relay();
  vrbench::ukur_halaman_mariadb(state, kKinds[state.range(0)], vrbench::opsi_periode(state.range(2)),
                                static_cast<int>(state.range(1)), state.range(3));
}
BENCHMARK(BM_MariaDbCashBookPage)->Apply(tampil)->UseRealTime();
BENCHMARK(BM_MariaDbCashBookPage)->Apply(lengkap)->UseRealTime();

}  // namespace
