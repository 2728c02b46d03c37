// The dashboard batch on a busy shop: 200,000 sales lines (80,000 sales) over 24 months, with
// purchases, expenses, income and returns beside them, on the private test MariaDB (it replaces the
// database "toko_1_3" there, the only one the program's account may use):
//
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=Dashboard
//
// VR_BENCH_DASHBOARD_LINES=1000000 makes it a shop of 1,000,000 sales lines (400,000 sales); the
// other tables stay as they are.
//
//   BM_DashboardServer: the 20 statements run one after the other by the relay's statement runner
//                       on MariaDB and the reply text built (what the server side costs);
//   BM_DashboardStatement/N: statement N of the batch alone on MariaDB (label: its result name);
//   BM_DashboardMariadb: MariaDB's own time for the dashboard: the notifier's requests side by
//                       side, each on a direct connection of the program's account over TCP;
//   BM_DashboardDecode: that reply decoded into the notifier (what the program costs);
//   BM_DashboardOneRequest: the whole batch as one request through sendtoServer and the relay,
//                       until its reply is decoded;
//   BM_DashboardThroughRelay: a DashboardChangeNotifier as the screen makes it, through
//                       sendtoServer and the relay on TCP until it has notified.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mysql.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_relay.h"
#include "global/config.h"
#include "global/server.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "global/relay/statement_runner.h"
#include "screens/dashboard/dashboard_change_notifier.h"
#include "vr_source_dir.h"

namespace {

constexpr const char* kDb = "toko_1_3";

unsigned db_port() { return vr::relay::port_from_env("VR_TEST_DB_PORT", 33306); }

void run(MYSQL* h, const std::string& sql) {
  if (mysql_real_query(h, sql.data(), sql.size())) throw std::runtime_error(mysql_error(h));
  do {
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  } while (mysql_next_result(h) == 0);
  if (mysql_errno(h)) throw std::runtime_error(mysql_error(h));
}

// Turns the main loop until `done` (false after 60 s).
bool pump_until(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// The busy shop, built once per process (once per run under scripts/bench-table.sh).
long sales_lines() {
  const char* env = std::getenv("VR_BENCH_DASHBOARD_LINES");
  return env && *env ? std::atol(env) : 200000;
}

void fill_database() {
  const std::string lines = std::to_string(sales_lines()), sales = std::to_string(sales_lines() * 2 / 5);
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  std::ifstream in(std::string(VR_SOURCE_DIR) + "/db/schema.sql");
  std::stringstream schema;
  schema << in.rdbuf();
  run(h, std::string("DROP DATABASE IF EXISTS ") + kDb + "; CREATE DATABASE " + kDb +
             " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci; USE " + kDb);
  run(h, schema.str());
  run(h,
      "INSERT INTO barang (kode, nama, satuan, hpp, harga_toko, toko, gudang, stokmin, stokmin_gudang) "
      "SELECT LPAD(seq, 8, '0'), CONCAT('Barang ', seq), 'PCS', 1000 + seq % 900 * 50, 1300 + seq % 900 * 60, "
      "seq % 70, seq % 130, 10, 20 FROM seq_1_to_2000;"
      "INSERT INTO pelanggan (kode, nama) SELECT LPAD(seq, 8, '0'), CONCAT('Pelanggan ', seq) FROM seq_1_to_500;"
      "INSERT INTO supplier (kode, nama) SELECT LPAD(seq, 8, '0'), CONCAT('Supplier ', seq) FROM seq_1_to_50;"
      "INSERT INTO kas (kode, nama, saldo) VALUES ('BANK', 'BANK', 25000000);"
      // 80,000 sales over 730 days, one in seven on credit, one in eleven 5 % off (the rupiah amount
      // stored beside the percent, as a sale stores it)
      "INSERT INTO penjualan (kode, tanggal, jt, pelanggan, subtotal, diskon, diskon_rupiah, jumlah, piutang, lunas, "
      "operator) "
      "SELECT CONCAT('J', seq), CURDATE() - INTERVAL (seq % 730) DAY, IF(seq % 7 = 0, 30, 0), "
      "LPAD(seq % 500 + 1, 8, '0'), 50000 + seq % 97 * 1000, IF(seq % 11 = 0, 5, 0), "
      "IF(seq % 11 = 0, (50000 + seq % 97 * 1000) / 20, 0), 50000 + seq % 97 * 1000, "
      "IF(seq % 7 = 0, 20000, 0), IF(seq % 7 = 0, 'False', 'True'), 'admin' FROM seq_1_to_" + sales + ";"
      // 200,000 lines
      "INSERT INTO itempenjualan (kode, kode_barang, nama_barang, satuan, qty, harga, hpp, modal, diskon_rupiah) "
      "SELECT CONCAT('J', seq % " + sales + " + 1), LPAD(seq % 2000 + 1, 8, '0'), CONCAT('Barang ', seq % 2000 + 1), "
      "'PCS', 1 + seq % 5, 1300 + seq % 900 * 60, 1000 + seq % 900 * 50, (1 + seq % 5) * (1000 + seq % 900 * 50), "
      "IF(seq % 13 = 0, 500, 0) "
      "FROM seq_1_to_" + lines + ";"
      "INSERT INTO pembelian (kode, tanggal, jt, supplier, jumlah, hutang, lunas) "
      "SELECT CONCAT('B', seq), CURDATE() - INTERVAL (seq % 730) DAY, 30, LPAD(seq % 50 + 1, 8, '0'), "
      "900000, IF(seq % 5 = 0, 400000, 0), IF(seq % 5 = 0, 'False', 'True') FROM seq_1_to_10000;"
      "INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, jumlah) "
      "SELECT CONCAT('G', seq), CURDATE() - INTERVAL (seq % 730) DAY, 'B1', 'Biaya', 25000 + seq % 40 * 1000 "
      "FROM seq_1_to_3000;"
      "INSERT INTO pemasukan (kode, tanggal, keterangan, jumlah) "
      "SELECT CONCAT('M', seq), CURDATE() - INTERVAL (seq % 730) DAY, 'Lain', 50000 FROM seq_1_to_500;"
      "INSERT INTO return_penjualan (kode, tanggal, kode_barang, nama_barang, qty, harga, hpp) "
      "SELECT CONCAT('J', seq * 80), CURDATE() - INTERVAL (seq % 730) DAY, LPAD(seq % 2000 + 1, 8, '0'), 'x', 1, "
      "2000, 1500 FROM seq_1_to_1000;"
      "ANALYZE TABLE penjualan, itempenjualan, pembelian, pengeluaran, pemasukan, barang");
  mysql_close(h);
}

void prepare_database() {
  static const bool done = [] {
    vrbench::isi_sekali("dashboard " + std::to_string(sales_lines()), fill_database);
    return true;
  }();
  (void)done;
}

std::shared_ptr<vr::relay::MysqlConnection> connection() {
  static std::shared_ptr<vr::relay::MysqlConnection> conn;
  if (!conn) {
    prepare_database();
    conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, vrbench::program_settings(kDb));
    std::string error = "<pending>";
    conn->open([&](const std::string& e) { error = e; });
    pump_until([&] { return error != "<pending>"; });
    if (!error.empty()) throw std::runtime_error(error);
  }
  return conn;
}

std::tm now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string reply_of_batch() {
  vr::relay::RequestOutcome outcome;
  bool done = false;
  vr::relay::run_envelope(connection(), DashboardChangeNotifier::envelope(now()), {"admin"},
                          [&](vr::relay::RequestOutcome out) {
                            outcome = std::move(out);
                            done = true;
                          });
  if (!pump_until([&] { return done; }) || !outcome.ok) throw std::runtime_error("batch failed: " + outcome.reply);
  return outcome.reply;
}

void BM_DashboardServer(benchmark::State& state) {
  connection();
  size_t bytes = 0;
  for (auto _ : state) bytes = reply_of_batch().size();
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DashboardServer)->Unit(benchmark::kMillisecond)->Iterations(5);

// Statement `index` of the batch and its result name.
std::pair<std::string, std::string> statement(size_t index) {
  const auto batch = DashboardChangeNotifier::build_batch(now());
  auto nth = [index](const std::string& joined) {
    size_t from = 0;
    for (size_t i = 0; i < index; ++i) from = joined.find(';', from) + 1;
    return joined.substr(from, joined.find(';', from) - from);
  };
  return {nth(batch.tabel), nth(batch.perintah)};
}

void BM_DashboardStatement(benchmark::State& state) {
  prepare_database();
  const auto [name, sql] = statement(static_cast<size_t>(state.range(0)));
  MYSQL* h = mysql_init(nullptr);
  if (!vrbench::admin_connect(h, kDb, CLIENT_MULTI_STATEMENTS)) {
    state.SkipWithError(mysql_error(h));
    mysql_close(h);
    return;
  }
  for (auto _ : state) run(h, sql);
  mysql_close(h);
  state.SetLabel(name);
}
BENCHMARK(BM_DashboardStatement)->DenseRange(0, 19)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DashboardMariadb(benchmark::State& state) {
  prepare_database();
  const auto requests = DashboardChangeNotifier::requests(now());
  std::vector<MYSQL*> handles;
  for (size_t i = 0; i < requests.size(); ++i) {
    MYSQL* h = mysql_init(nullptr);
    const auto s = vrbench::program_settings(kDb);
    if (!mysql_real_connect(h, s.host.c_str(), s.user.c_str(), s.password.c_str(), kDb, s.port, nullptr,
                            CLIENT_MULTI_STATEMENTS)) {
      state.SkipWithError(mysql_error(h));
      mysql_close(h);
      for (MYSQL* o : handles) mysql_close(o);
      return;
    }
    handles.push_back(h);
  }
  for (auto _ : state) {
    std::vector<std::thread> side;
    for (size_t i = 0; i < requests.size(); ++i)
      side.emplace_back([&, i] { run(handles[i], requests[i].perintah); });
    for (auto& t : side) t.join();
  }
  for (MYSQL* h : handles) mysql_close(h);
  state.counters["requests"] = static_cast<double>(requests.size());
}
BENCHMARK(BM_DashboardMariadb)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DashboardDecode(benchmark::State& state) {
  const std::string reply = reply_of_batch();
  for (auto _ : state) {
    DashboardChangeNotifier d([](const std::string&, ServerReply) {}, now());
    if (!d.decode(reply)) state.SkipWithError("reply not readable");
    benchmark::DoNotOptimize(d.laba_bulan_ini);
  }
}
BENCHMARK(BM_DashboardDecode)->Unit(benchmark::kMillisecond);

// Runs `load` once per iteration with the relay serving on the workstation's connection.
void through_relay(benchmark::State& state, const std::function<bool()>& load) {
  vr::relay::set_current_connection(connection());
  jenisserver = "mysql5";
  kode_api = vrbench::kApi;
  vr::relay::set_relay_config_source([] { return vr::relay::RelayConfig{"mysql5", vrbench::kApi, "", "admin", ""}; });
  {
    vr::relay::RelayServer relay;
    if (!relay.start(vr::relay::relay_port()).empty()) {
      state.SkipWithError("relay port in use");
    } else {
      for (auto _ : state) {
        if (!load()) {
          state.SkipWithError("no readable reply");
          break;
        }
      }
    }
  }
  vr::relay::set_relay_config_source(nullptr);
  vr::relay::set_current_connection(nullptr);
}

void BM_DashboardOneRequest(benchmark::State& state) {
  through_relay(state, [] {
    DashboardChangeNotifier d([](const std::string&, ServerReply) {}, now());
    bool in = false, read = false;
    sendtoServer(DashboardChangeNotifier::envelope(now()), false, [&](const Reply& reply) {
      read = reply.ok && d.decode(reply.text);
      in = true;
    });
    return pump_until([&] { return in; }) && read;
  });
}
BENCHMARK(BM_DashboardOneRequest)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DashboardThroughRelay(benchmark::State& state) {
  through_relay(state, [] {
    DashboardChangeNotifier d(HakDashboard{});  // no user signed in
    return pump_until([&] { return !d.isLoading; });
  });
}
BENCHMARK(BM_DashboardThroughRelay)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
