#pragma once
// A relay on the test port over a real MySQL connection to the private test server, and a plain
// blocking TCP client that runs on its own thread while the test drives the main loop.
#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "global/relay/statement_runner.h"
#include "global/config.h"
#include "global/server.h"
#include "support/loopback.h"
#include "support/mode_guard.h"
#include "support/test_db.h"
#include "support/test_env.h"

namespace relaytest {

using vr::relay::Variant;

inline const char* kApi = "API-TEST-1";

// Runs the main loop until `done` is true (or 20 s pass).
inline void pump_until(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < until) g_main_context_iteration(nullptr, FALSE),
      std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Runs `work` on a thread while the main loop turns; returns its result.
template <class F>
auto off_loop(F work) {
  auto fut = std::async(std::launch::async, std::move(work));
  pump_until([&] { return fut.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  return fut.get();
}

inline int connect_to(unsigned port, int receive_buffer = 0) {
  return vrtest::connect_loopback(port, std::chrono::seconds(15), receive_buffer);
}

// Sends the chunks (pausing between them) and reads `replies` lines ending in CR LF, or until
// the relay closes ("<closed>" is appended then). With replies 0 it hangs up right after
// sending; a `receive_buffer` above 0 reads as a slow client does. Blocking: call through off_loop.
inline std::string exchange(unsigned port, const std::vector<std::string>& chunks, int replies = 1,
                            int receive_buffer = 0) {
  int fd = connect_to(port, receive_buffer);
  if (fd < 0) return "<no connection>";
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (i) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (size_t sent = 0; sent < chunks[i].size();) {
      ssize_t n = ::send(fd, chunks[i].data() + sent, chunks[i].size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }
  std::string got;
  char buf[65536];
  int lines = 0;
  while (lines < replies) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      got += "<closed>";
      break;
    }
    got.append(buf, static_cast<size_t>(n));
    lines = 0;
    for (size_t at = got.find("\r\n"); at != std::string::npos; at = got.find("\r\n", at + 2)) ++lines;
  }
  ::close(fd);
  return got;
}

// One request line to the relay on the test port, answered while the main loop turns.
inline std::string ask_relay(const std::string& request) {
  return off_loop([&] { return exchange(vr::relay::relay_port(), {request + "\r\n"}); });
}

// A query envelope and an execute envelope, written compactly as the clients write them.
inline std::string q(const std::string& perintah, const std::string& tabel, const std::string& api = kApi) {
  nlohmann::ordered_json j;
  j["api"] = api;
  j["perintah"] = perintah;
  j["tabel"] = tabel;
  return j.dump();
}
inline std::string x(const std::string& perintah, const std::string& api = kApi) {
  nlohmann::ordered_json j;
  j["mode"] = "execute";
  j["api"] = api;
  j["username"] = "kasir1";
  j["password"] = "rahasia";
  j["perintah"] = perintah;
  return j.dump();
}

// The program's account on the private server, over TCP as the workstation connects.
inline vr::relay::ConnectionSettings program_settings() {
  return {"127.0.0.1", 0, vrtest::program_user(), vrtest::program_password(), "toko_1_3"};
}

inline std::shared_ptr<vr::relay::MysqlConnection> open_connection(
    Variant v, vr::relay::ConnectionSettings settings = program_settings()) {
  auto conn = vr::relay::MysqlConnection::create(v, settings);
  std::string error = "<pending>";
  conn->open([&](const std::string& e) { error = e; });
  pump_until([&] { return error != "<pending>"; });
  EXPECT_EQ(error, "");
  return conn;
}

// The screens' sender whose requests run on `conn`, as on a workstation of its own; `stok_cabang`:
// as the web gateway in mode "web" runs them (the documents' commands move the branches' stock).
inline std::function<void(const std::string&, bool, std::function<void(const Reply&)>)> sender_lewat(
    std::shared_ptr<vr::relay::MysqlConnection> conn, bool stok_cabang = false) {
  return [conn, stok_cabang](const std::string& text, bool execute, std::function<void(const Reply&)> done) {
    std::string error;
    std::optional<vr::relay::Request> r =
        execute ? vr::relay::Request{true, text, {}} : vr::relay::parse_request(text, error);
    ASSERT_TRUE(r) << error;
    vr::relay::run_request(conn, *r, {"kasir", stok_cabang}, [done, execute](vr::relay::RequestOutcome o) {
      done(Reply::answered(o.reply, execute));
    });
  };
}

// Runs `sql` on `conn` without ending its transaction: a workstation that holds rows while others
// wait for them.
inline void hold(const std::shared_ptr<vr::relay::MysqlConnection>& conn, const std::string& sql) {
  std::optional<std::string> error;
  conn->post([sql](vr::relay::Session& s) { return s.exec(sql), std::string(); }, [&](std::string e) { error = e; });
  pump_until([&] { return error.has_value(); });
  ASSERT_EQ(error, "") << sql;
}

// Waits until at least `n` transactions wait for a lock. The server refreshes its transaction list
// only when nobody has read it for a tenth of a second: asks less often than that.
inline bool lock_waits(int n = 1) {
  for (int i = 0; i < 50; ++i) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    pump_until([&] { return std::chrono::steady_clock::now() >= until; });
    if (std::stoi(vrtest::query_value("select count(*) from information_schema.innodb_trx where trx_state='LOCK WAIT'")) >= n)
      return true;
  }
  return false;
}

// A fresh database, the workstation connection of `variant`, and a relay on the test port.
class RelayTest : public ::testing::Test {
 protected:
  void start(Variant variant, const std::string& fixture_sql = "", const vr::relay::RelayLimits& limits = {},
             vr::relay::ConnectionSettings settings = program_settings()) {
    vrtest::fresh_database(fixture_sql);
    mode = variant == Variant::Mysql4 ? "mysql4" : "mysql5";
    vr::relay::set_relay_config_source([this] {
      return vr::relay::RelayConfig{mode, kApi, gateway_url, "kasir1", "rahasia", signed_in};
    });
    conn = open_connection(variant, settings);
    vr::relay::set_current_connection(conn);
    server = std::make_unique<vr::relay::RelayServer>();
    server->set_limits(limits);
    ASSERT_EQ(server->start(vr::relay::relay_port()), "");
  }
  void TearDown() override {
    server.reset();
    vr::relay::set_current_connection(nullptr);
    conn.reset();
    vr::relay::set_relay_config_source(nullptr);
  }

  std::string ask(const std::string& request) { return ask_relay(request); }

  std::string mode;
  std::string gateway_url = "http://127.0.0.1:1";
  bool signed_in = true;  // a user has signed in at the workstation (the web modes forward only then)
  std::shared_ptr<vr::relay::MysqlConnection> conn;
  std::unique_ptr<vr::relay::RelayServer> server;
};

// The program's own requests (sendtoServer) through the relay in mode "mysql5", over a fresh
// database filled with `seed`; the mode and the access code are put back afterwards.
class ProgramRelayTest : public RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  void mulai(const std::string& seed) {
    kode_api = kApi;
    start(Variant::Mysql5, seed);
  }
  void TearDown() override {
    kode_api = saved_api;
    RelayTest::TearDown();
  }
};

}  // namespace relaytest
