#include "bench_relay.h"

#include <glib.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"

namespace vrbench {
namespace {

struct RelayThread {
  std::thread thread;
  GMainLoop* loop = nullptr;
  unsigned port = vr::relay::relay_port();

  RelayThread() {
    std::promise<std::string> ready;
    auto started = ready.get_future();
    thread = std::thread([this, &ready] {
      GMainContext* ctx = g_main_context_new();
      g_main_context_push_thread_default(ctx);
      loop = g_main_loop_new(ctx, FALSE);
      vr::relay::set_relay_config_source([] { return vr::relay::RelayConfig{"mysql5", kApi, "", "kasir1", ""}; });
      auto conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5,
                                                     {"127.0.0.1", db_port(), "root", "", "toko_1_3"});
      vr::relay::RelayServer server;
      std::string error = server.start(port);
      conn->open([&](const std::string& e) {
        vr::relay::set_current_connection(conn);
        ready.set_value(error.empty() ? e : error);
      });
      g_main_loop_run(loop);
    });
    std::string error = started.get();
    if (!error.empty()) throw std::runtime_error("relay: " + error);
    thread.detach();  // serves until the benchmark binary ends
  }
};

}  // namespace

unsigned db_port() { return vr::relay::port_from_env("VR_TEST_DB_PORT", 23306); }

unsigned shared_relay() {
  static RelayThread relay;
  return relay.port;
}

}  // namespace vrbench
