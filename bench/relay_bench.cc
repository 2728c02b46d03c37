// Relay throughput against the private test MariaDB (scripts/test-db.sh start DIR PORT, then
// VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=Relay).
//
//   BM_RelayPage / BM_DirectPage: one 100-row page with SQL_CALC_FOUND_ROWS, through the relay
//   (one TCP connection per request, as the client does it) and straight through libmariadb.
//   BM_RelayOverhead: the same side by side, seven rounds, also through the program's own relay
//   client and through a bare one-thread server of the same protocol (its own cost, without the
//   relay's work); the medians and their ratios.
//   BM_RelayLoad: 50 clients x 200 mixed requests at once (pages, single rows, inserts, master
//   codes); every answer and every inserted row checked; the process memory before and after.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_relay.h"
#include "global/config.h"
#include "global/server.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPage =
    "select SQL_CALC_FOUND_ROWS id, kode, nama, harga, tgl from relay_bench_rows order by id limit 100";

MYSQL* connect_direct() {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  return h;
}

void run(MYSQL* h, const std::string& sql) {
  if (mysql_real_query(h, sql.data(), sql.size())) throw std::runtime_error(mysql_error(h));
  do {
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  } while (mysql_next_result(h) == 0);
}

// The benchmark tables, made once per run; the shared relay started.
unsigned relay() {
  static const unsigned port = [] {
    MYSQL* h = connect_direct();
    run(h,
        "CREATE DATABASE IF NOT EXISTS toko_1_3; USE toko_1_3; DROP TABLE IF EXISTS relay_bench_rows;"
        "CREATE TABLE relay_bench_rows (id INT PRIMARY KEY, kode VARCHAR(50), nama VARCHAR(150),"
        " harga DECIMAL(15,2), tgl DATE) ENGINE=InnoDB;"
        "INSERT INTO relay_bench_rows SELECT seq, concat('BRG', seq), concat('Barang nomor ', seq),"
        " seq * 1250.5, '2026-03-01' + INTERVAL (seq % 300) DAY FROM seq_1_to_1000;"
        "DROP TABLE IF EXISTS relay_bench_log;"
        "CREATE TABLE relay_bench_log (client INT, n INT, PRIMARY KEY (client, n)) ENGINE=InnoDB;"
        "CREATE TABLE IF NOT EXISTS faktur_terakhir_all (kode DECIMAL(20,0), tabel VARCHAR(50), PRIMARY KEY (tabel));"
        "CREATE TABLE IF NOT EXISTS barang (kode VARCHAR(50) PRIMARY KEY)");
    mysql_close(h);
    return vrbench::shared_relay();
  }();
  return port;
}

// One request on its own connection, as the program's client sends it.
// Closed as the program's own client closes it, in order once the reply is in; or, with `reset`,
// with a reset: the load benchmark's thousands of connections a second would otherwise run into
// ports still closing on the relay's side (the kernel answers such a connect only after a SYN
// retry, a second later). A reset costs the relay an error path (and a log line) per request.
std::string ask(unsigned port, const std::string& request, bool reset = false) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (reset) {
    linger no_wait{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &no_wait, sizeof no_wait);
  }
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
  return std::string("{\"api\":\"") + vrbench::kApi + "\",\"perintah\":\"" + perintah + "\",\"tabel\":\"" + tabel + "\"}";
}
std::string execute(const std::string& perintah) {
  return std::string("{\"mode\":\"execute\",\"api\":\"") + vrbench::kApi +
         "\",\"username\":\"kasir1\",\"password\":\"\",\"perintah\":\"" + perintah + "\"}";
}

long status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  return 0;
}

bool relay_page(unsigned port, const std::string& request) {
  return ask(port, request).find("\"recordsTotal\":1000,\"recordsFiltered\":100,") != std::string::npos;
}

size_t direct_page(MYSQL* h) {
  size_t cells = 0;
  if (mysql_query(h, kPage)) throw std::runtime_error(mysql_error(h));
  MYSQL_RES* r = mysql_store_result(h);
  unsigned n = mysql_num_fields(r);
  while (MYSQL_ROW row = mysql_fetch_row(r)) {
    unsigned long* len = mysql_fetch_lengths(r);
    for (unsigned i = 0; i < n; ++i) cells += row[i] ? len[i] : 0;
  }
  mysql_free_result(r);
  mysql_query(h, "SELECT FOUND_ROWS()");
  mysql_free_result(mysql_store_result(h));
  return cells;
}

void BM_RelayPage(benchmark::State& state) {
  unsigned port = relay();
  std::string request = envelope(kPage, "page");
  for (auto _ : state)
    if (!relay_page(port, request)) state.SkipWithError("relay page not answered");
}
BENCHMARK(BM_RelayPage)->Unit(benchmark::kMicrosecond);

void BM_DirectPage(benchmark::State& state) {
  relay();  // same data
  MYSQL* h = connect_direct();
  run(h, "USE toko_1_3");
  for (auto _ : state) benchmark::DoNotOptimize(direct_page(h));
  mysql_close(h);
}
BENCHMARK(BM_DirectPage)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A connection that reaches MariaDB as the relay's does: the program's account over TCP, with the
// relay's options.
MYSQL* connect_as_relay() {
  MYSQL* h = mysql_init(nullptr);
  my_bool off = 0;
  unsigned tcp = MYSQL_PROTOCOL_TCP;
  mysql_options(h, MYSQL_OPT_SSL_ENFORCE, &off);
  mysql_options(h, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &off);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_options(h, MYSQL_OPT_PROTOCOL, &tcp);
  const auto s = vrbench::program_settings();
  if (!mysql_real_connect(h, s.host.c_str(), s.user.c_str(), s.password.c_str(), s.database.c_str(), s.port, nullptr, 0))
    throw std::runtime_error(std::string("bare server: ") + mysql_error(h));
  return h;
}

// The protocol's own cost: a bare server on a port of its own that speaks the same protocol as
// cheaply as it can be spoken (one thread that accepts, reads the line, runs the page statement
// and its count on its own MariaDB connection, writes the reply line and waits for the client to
// close), without the relay's envelope checks, JSON, bounds or hand-off to a worker. It reaches
// MariaDB the way the relay must (not through the administrator's local socket, which is cheaper
// per statement and no floor the relay could reach).
unsigned bare_server() {
  static const unsigned port = [] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) || ::listen(fd, 64) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len))
      throw std::runtime_error("bare server: cannot listen");
    MYSQL* h = connect_as_relay();
    std::thread([fd, h] {
      for (;;) {
        int c = ::accept(fd, nullptr, nullptr);
        if (c < 0) continue;
        std::string line, reply = "{\"page\":{\"recordsTotal\":";
        char buf[4096];
        while (line.find("\r\n") == std::string::npos) {
          ssize_t n = ::recv(c, buf, sizeof buf, 0);
          if (n <= 0) break;
          line.append(buf, static_cast<size_t>(n));
        }
        mysql_query(h, kPage);
        MYSQL_RES* r = mysql_store_result(h);
        std::string rows;
        while (MYSQL_ROW row = mysql_fetch_row(r)) {
          unsigned long* l = mysql_fetch_lengths(r);
          rows += rows.empty() ? "[" : ", [";
          for (unsigned i = 0; i < mysql_num_fields(r); ++i) rows.append(i ? ",\"" : "\"").append(row[i], l[i]) += '"';
          rows += ']';
        }
        mysql_free_result(r);
        mysql_query(h, "SELECT FOUND_ROWS()");
        r = mysql_store_result(h);
        reply += mysql_fetch_row(r)[0];
        mysql_free_result(r);
        reply += ",\"recordsFiltered\":100,\"data\":[" + rows + "]}}\r\n";
        ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        while (::recv(c, buf, sizeof buf, 0) > 0) {
        }
        ::close(c);
      }
    }).detach();
    return static_cast<unsigned>(ntohs(a.sin_port));
  }();
  return port;
}

// The page through the program's own relay client (sendtoServer on the main loop), as the screens
// send it.
bool client_page(const std::string& request) {
  bool done = false, ok = false;
  sendtoServer(request, false, [&](const Reply& r) {
    ok = r.ok && r.text.find("\"recordsTotal\":1000,\"recordsFiltered\":100,") != std::string::npos;
    done = true;
  });
  vrbench::pump_until([&] { return done; });
  return ok;
}

// Seven rounds of 300 pages each way, interleaved so all see the same machine: through the relay
// with a plain blocking client, through the relay with the program's own client, and straight
// through libmariadb.
void BM_RelayOverhead(benchmark::State& state) {
  unsigned port = relay();
  jenisserver = "mysql5";
  kode_api = vrbench::kApi;
  const std::string request = envelope(kPage, "page");
  MYSQL* h = connect_direct();
  run(h, "USE toko_1_3");
  const int rounds = 7, per_round = 300;
  const unsigned bare = bare_server();
  std::vector<double> relay_us, client_us, bare_us, direct_us;
  auto us = [&](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count() / per_round;
  };
  for (auto _ : state) {
    relay_us.clear();
    client_us.clear();
    bare_us.clear();
    direct_us.clear();
    for (int r = 0; r < rounds; ++r) {
      auto t0 = Clock::now();
      for (int i = 0; i < per_round; ++i)
        if (!relay_page(port, request)) state.SkipWithError("relay page not answered");
      auto t1 = Clock::now();
      for (int i = 0; i < per_round; ++i)
        if (!client_page(request)) state.SkipWithError("relay page not answered to the program's client");
      auto t2 = Clock::now();
      for (int i = 0; i < per_round; ++i)
        if (!relay_page(bare, request)) state.SkipWithError("bare server did not answer");
      auto t3 = Clock::now();
      for (int i = 0; i < per_round; ++i) benchmark::DoNotOptimize(direct_page(h));
      auto t4 = Clock::now();
      relay_us.push_back(us(t0, t1));
      client_us.push_back(us(t1, t2));
      bare_us.push_back(us(t2, t3));
      direct_us.push_back(us(t3, t4));
    }
  }
  mysql_close(h);
  state.counters["relay_us"] = median(relay_us);
  state.counters["client_us"] = median(client_us);
  state.counters["bare_us"] = median(bare_us);
  state.counters["direct_us"] = median(direct_us);
  state.counters["bare_over_direct"] = median(bare_us) / median(direct_us);
  state.counters["relay_over_direct"] = median(relay_us) / median(direct_us);
  state.counters["client_over_direct"] = median(client_us) / median(direct_us);
}
BENCHMARK(BM_RelayOverhead)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// 50 clients at once, 200 requests each: a page, a single row, an insert of its own row and now
// and then a master code; every reply checked.
void BM_RelayLoad(benchmark::State& state) {
  unsigned port = relay();
  const int clients = 50, per_client = 200;
  long rss_before = status_kb("VmRSS:");
  std::atomic<int> answered{0}, wrong{0};
  std::atomic<long> worst_us{0};
  long rows_written = 0;
  for (auto _ : state) {
    MYSQL* h = connect_direct();
    run(h, "DELETE FROM toko_1_3.relay_bench_log");
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&, c] {
        for (int i = 0; i < per_client; ++i) {
          std::string request, expect;
          switch (i % 4) {
            case 0: request = envelope(kPage, "page"), expect = "\"recordsTotal\":1000,\"recordsFiltered\":100,"; break;
            case 1: {
              int id = (c * per_client + i) % 1000 + 1;
              request = envelope("select kode from relay_bench_rows where id = " + std::to_string(id), "b");
              expect = "[[\"BRG" + std::to_string(id) + "\"]]";
              break;
            }
            case 2:
              request = execute("insert into relay_bench_log (client, n) values (" + std::to_string(c) + "," +
                                std::to_string(i) + ")");
              expect = "OK\r\n";
              break;
            default: request = envelope("SELECT KODE_BARU#barang", "kode_baru"), expect = "\"recordsFiltered\":1,"; break;
          }
          auto t0 = Clock::now();
          std::string reply = ask(port, request, true);
          long us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
          for (long seen = worst_us; us > seen && !worst_us.compare_exchange_weak(seen, us);) {
          }
          if (reply.find(expect) != std::string::npos) ++answered;
          else ++wrong;
        }
      });
    for (auto& t : threads) t.join();
    run(h, "SELECT 1");
    mysql_query(h, "SELECT COUNT(*) FROM toko_1_3.relay_bench_log");
    MYSQL_RES* r = mysql_store_result(h);
    rows_written = std::atol(mysql_fetch_row(r)[0]);
    mysql_free_result(r);
    mysql_close(h);
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["requests"] = clients * per_client;
  state.counters["answered_per_round"] = answered / rounds;
  state.counters["wrong_per_round"] = wrong / rounds;
  state.counters["rows_written"] = static_cast<double>(rows_written);
  state.counters["rows_expected"] = clients * per_client / 4;
  state.counters["worst_ms"] = worst_us / 1000.0;
  state.counters["rss_before_kb"] = static_cast<double>(rss_before);
  state.counters["rss_after_kb"] = static_cast<double>(status_kb("VmRSS:"));
  state.counters["peak_rss_kb"] = static_cast<double>(status_kb("VmHWM:"));
}
BENCHMARK(BM_RelayLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
