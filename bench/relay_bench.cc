// Relay throughput against the private test MariaDB (scripts/test-db.sh start DIR PORT, then
// VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=Relay).
//
//   BM_RelayPage / BM_DirectPage: one 100-row page with SQL_CALC_FOUND_ROWS, through the relay
//   (one TCP connection per request, as the client does it) and straight through libmariadb.
//   BM_RelayConcurrentClients: 1,000 small requests from 20 clients at once; counts the answers
//   and the process memory (the relay's share is most of it).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mysql.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"

namespace {

constexpr const char* kPage =
    "select SQL_CALC_FOUND_ROWS id, kode, nama, harga, tgl from relay_bench_rows order by id limit 100";

unsigned db_port() { return vr::relay::port_from_env("VR_TEST_DB_PORT", 33306); }

MYSQL* connect_direct() {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(h, "127.0.0.1", "root", "", nullptr, db_port(), nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  return h;
}

void run(MYSQL* h, const std::string& sql) {
  if (mysql_real_query(h, sql.data(), sql.size())) throw std::runtime_error(mysql_error(h));
  do {
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  } while (mysql_next_result(h) == 0);
}

void prepare_database() {
  MYSQL* h = connect_direct();
  run(h,
      "CREATE DATABASE IF NOT EXISTS toko_1_3; USE toko_1_3; DROP TABLE IF EXISTS relay_bench_rows;"
      "CREATE TABLE relay_bench_rows (id INT PRIMARY KEY, kode VARCHAR(50), nama VARCHAR(150),"
      " harga DECIMAL(15,2), tgl DATE) ENGINE=InnoDB;"
      "INSERT INTO relay_bench_rows SELECT seq, concat('BRG', seq), concat('Barang nomor ', seq),"
      " seq * 1250.5, '2026-03-01' + INTERVAL (seq % 300) DAY FROM seq_1_to_1000");
  mysql_close(h);
}

// The relay with its own main loop on a thread of its own.
struct RelayThread {
  std::thread thread;
  GMainLoop* loop = nullptr;
  unsigned port = vr::relay::relay_port();

  RelayThread() {
    prepare_database();
    std::promise<std::string> ready;
    auto started = ready.get_future();
    thread = std::thread([this, &ready] {
      GMainContext* ctx = g_main_context_new();
      g_main_context_push_thread_default(ctx);
      loop = g_main_loop_new(ctx, FALSE);
      vr::relay::set_relay_config_source([] { return vr::relay::RelayConfig{"mysql5", "bench", "", "kasir1", ""}; });
      auto conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, {"127.0.0.1", db_port(), "root", "", "toko_1_3"});
      vr::relay::RelayServer server;
      std::string error = server.start(port);
      conn->open([&](const std::string& e) {
        vr::relay::set_current_connection(conn);
        ready.set_value(error.empty() ? e : error);
      });
      g_main_loop_run(loop);
      vr::relay::set_current_connection(nullptr);
      g_main_loop_unref(loop);
      g_main_context_pop_thread_default(ctx);
      g_main_context_unref(ctx);
    });
    std::string error = started.get();
    if (!error.empty()) throw std::runtime_error("relay: " + error);
  }
  ~RelayThread() {
    g_main_loop_quit(loop);
    thread.join();
  }
};

RelayThread& relay() {
  static RelayThread instance;
  return instance;
}

// One request on its own connection, as the program's client sends it.
std::string ask(unsigned port, const std::string& request) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Close with a reset: thousands of short connections must not leave ports in TIME_WAIT that
  // other test servers on this machine want to bind. (The relay logs each reset as a client
  // error: run with stdout to /dev/null.)
  linger no_wait{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &no_wait, sizeof no_wait);
  std::string got;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    std::string line = request + "\r\n";
    ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    char buf[65536];
    while (got.size() < 2 || got.compare(got.size() - 2, 2, "\r\n") != 0) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return got;
}

std::string envelope(const std::string& perintah, const std::string& tabel) {
  return "{\"api\":\"bench\",\"perintah\":\"" + perintah + "\",\"tabel\":\"" + tabel + "\"}";
}

long status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  return 0;
}

void BM_RelayPage(benchmark::State& state) {
  unsigned port = relay().port;
  std::string request = envelope(kPage, "page");
  for (auto _ : state) {
    std::string reply = ask(port, request);
    if (reply.find("\"recordsTotal\":1000,\"recordsFiltered\":100,") == std::string::npos)
      state.SkipWithError(reply.substr(0, 200).c_str());
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_RelayPage)->Unit(benchmark::kMicrosecond);

void BM_DirectPage(benchmark::State& state) {
  relay();  // same data
  MYSQL* h = connect_direct();
  run(h, "USE toko_1_3");
  for (auto _ : state) {
    size_t cells = 0;
    if (mysql_query(h, kPage)) state.SkipWithError(mysql_error(h));
    MYSQL_RES* r = mysql_store_result(h);
    unsigned n = mysql_num_fields(r);
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
      unsigned long* len = mysql_fetch_lengths(r);
      for (unsigned i = 0; i < n; ++i) cells += row[i] ? len[i] : 0;
    }
    mysql_free_result(r);
    mysql_query(h, "SELECT FOUND_ROWS()");
    mysql_free_result(mysql_store_result(h));
    benchmark::DoNotOptimize(cells);
  }
  mysql_close(h);
}
BENCHMARK(BM_DirectPage)->Unit(benchmark::kMicrosecond);

void BM_RelayConcurrentClients(benchmark::State& state) {
  unsigned port = relay().port;
  const int clients = 20, per_client = 50;
  std::string request = envelope("select kode, nama from relay_bench_rows where id = 7", "barang");
  long rss_before = status_kb("VmRSS:");
  std::atomic<int> answered{0};
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&] {
        for (int i = 0; i < per_client; ++i)
          if (ask(port, request).find("\"recordsFiltered\":1,") != std::string::npos) ++answered;
      });
    for (auto& t : threads) t.join();
  }
  state.counters["answered_per_round"] = static_cast<double>(answered) / static_cast<double>(state.iterations());
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(answered), benchmark::Counter::kIsRate);
  state.counters["rss_kb"] = static_cast<double>(status_kb("VmRSS:"));
  state.counters["rss_growth_kb"] = static_cast<double>(status_kb("VmRSS:") - rss_before);
  state.counters["peak_rss_kb"] = static_cast<double>(status_kb("VmHWM:"));
}
BENCHMARK(BM_RelayConcurrentClients)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
