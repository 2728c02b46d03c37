// The 100-row sales-list page with its totals on 1,000,000 sales, through the list engine, the
// gateway client and the relay (mode mysql5) into MariaDB: build the batch, send it, decode the
// page, the count and the three sums, build the grid rows. Measured side by side:
//   SalesListPage/<page>/<period>    the engine as the sales list loads a page (lookups loaded once
//                                    when the list opened)
//   MariaDbSalesListPage/<page>/<period>  MariaDB's own time for the same statements on a direct
//                                    connection (page with FOUND_ROWS(), then the sums)
// Period 0 is the list's default (this month, about 30,000 sales), 1 all dates.
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='SalesList' \
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true >/dev/null
// (the engine writes every request and reply to standard output as diagnostics). It replaces the
// database "toko_1_3" of that server with db/schema.sql and the benchmark's sales.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_relay.h"
#include "global/global.h"
#include "global/relay/mysql_connection.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace {

using vrbench::pump_until;
using vrbench::run_sql;

constexpr int kSales = 1000000;
constexpr int kHari = 1000;  // the sales spread over the last 1,000 days, about 30,000 a month

MYSQL* sambung(const char* db) {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(h, "127.0.0.1", "root", "", db, vrbench::db_port(), nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  return h;
}

void prepare_database() {
  MYSQL* h = sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  const std::string n = std::to_string(kSales);
  run_sql(h,
          "INSERT INTO pelanggan (kode, nama, telp) SELECT concat('PL', LPAD(seq, 5, '0')), concat('Pelanggan ', seq),"
          " concat('08', seq) FROM seq_1_to_2000;"
          "INSERT INTO penjualan (kode, tanggal, jam, pelanggan, nama_pelanggan, alamat_pelanggan, kode_kas, "
          "keterangan, jumlah, bayar, piutang, jenis, operator, jasakirim, biayakirim, lunas) "
          "SELECT concat('PJT-', LPAD(seq, 8, '0')), DATE_SUB(CURDATE(), INTERVAL (seq * 7919) % " +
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

std::tm hari_ini() {
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

// The list's engine as the sales list makes it for `period` (0 this month, 1 all dates).
MasterDataOpsi opsi(long period) {
  namespace tp = transaksi_penjualan;
  const std::tm now = hari_ini();
  if (period) return {.tgl_mulai = tp::tanpa_batas(), .tgl_akhir = tp::tanpa_batas()};
  return {.tgl_mulai = tp::baca_tanggal(begin_day(now)), .tgl_akhir = tp::baca_tanggal(last_day(now))};
}

bool muat(MasterDataChangeNotifier& m, int page, std::string& hasil) {
  hasil.clear();
  m.generateEmployeeList(m.keycari_by, page, m.per_halaman, [&](const std::string& h) { hasil = h; });
  pump_until([&] { return !hasil.empty(); });
  return hasil == "OK" && m.jenis<JenisPenjualan>().list->size() == 100;
}

void halaman(benchmark::internal::Benchmark* b) {
  b->ArgNames({"page", "period"})->Args({1, 0})->Args({100, 0})->Args({1, 1})->Args({100, 1});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_SalesListPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m("penjualan", opsi(state.range(1)));
  std::string hasil;
  if (!muat(m, 1, hasil)) state.SkipWithError(hasil.c_str());  // the list opens: lookups come with it
  for (auto _ : state) {
    if (!muat(m, static_cast<int>(state.range(0)), hasil)) {
      state.SkipWithError(hasil.c_str());
      break;
    }
    benchmark::DoNotOptimize(m.jenis<JenisPenjualan>().sumber->rows().data());
  }
  const auto& j = m.jenis<JenisPenjualan>();
  state.counters["recordsTotal"] = static_cast<double>(m.recordsTotal);
  state.counters["total_jumlah"] = j.total_jumlah;
}
BENCHMARK(BM_SalesListPage)->Apply(halaman);

// The engine's statements for a page, one by one.
std::vector<std::string> perintah(long page, long period) {
  MasterDataChangeNotifier m("penjualan", opsi(period));
  std::string hasil;
  if (!muat(m, 1, hasil)) throw std::runtime_error(hasil);  // lookups loaded: the batch is the page alone
  const BatchList b = m.buat_batch(m.keycari_by, static_cast<int>(page), m.per_halaman);
  std::vector<std::string> out;
  for (std::size_t from = 0;;) {
    const std::size_t at = b.perintah.find(';', from);
    out.push_back(b.perintah.substr(from, at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

void BM_MariaDbSalesListPage(benchmark::State& state) {
  relay();
  const auto sql = perintah(state.range(0), state.range(1));
  MYSQL* h = sambung("toko_1_3");
  auto baca = [h](const std::string& q) {
    if (mysql_real_query(h, q.data(), q.size())) throw std::runtime_error(mysql_error(h));
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  };
  for (auto _ : state)
    for (const auto& q : sql) {
      baca(q);
      if (q.find("SQL_CALC_FOUND_ROWS") != std::string::npos) baca("SELECT FOUND_ROWS()");
    }
  state.counters["statements"] = static_cast<double>(sql.size());
  mysql_close(h);
}
BENCHMARK(BM_MariaDbSalesListPage)->Apply(halaman);

}  // namespace
