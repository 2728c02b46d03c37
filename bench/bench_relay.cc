/*
 * Prepares the private MariaDB and runs the relay on a thread of its own for the whole process.
 * DatabaseAndRelay ties the steps together: fill the data, point the client's globals at the
 * relay, then start it. Administrative work goes through the server's socket, while the relay
 * connects over TCP with the program's account. The relay's thread has its own main context, and
 * pump_until iterates the default one, where the benchmarks' own callbacks run.
 */
#include "bench_relay.h"

#include <glib.h>
#include <gtkmm/main.h>
#include <gtk/gtk.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "global/config.h"
#include "vr_source_dir.h"

namespace vrbench {
namespace {

struct RelayThread {
  std::thread thread;
  GMainLoop* loop = nullptr;
  unsigned port = vr::relay::relay_port();

  RelayThread() {
    std::promise<std::string> ready;
    auto started = ready.get_future();
    // ready lives on the constructor's stack, so the thread may use it only for the one answer
    // that started.get() waits for.
    thread = std::thread([this, &ready] {
      GMainContext* ctx = g_main_context_new();
      // Made the thread's default before the connection and server exist, so that sources which
      // follow that default are served by this loop and not by the context the benchmarks pump.
      g_main_context_push_thread_default(ctx);
      loop = g_main_loop_new(ctx, FALSE);
      vr::relay::set_relay_config_source([] { return vr::relay::RelayConfig{"mysql5", kApi, "", "kasir1", ""}; });
      auto conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5,
                                                     program_settings());
      vr::relay::RelayServer server;
      std::string error = server.start(port);
      // Reports once the opening has ended, well or not. If the server failed to start, its error
      // goes before the connection's.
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

std::string db_dir() {
  const char* dir = std::getenv("VR_TEST_DB_DIR");
  if (!dir || !*dir) throw std::runtime_error("VR_TEST_DB_DIR names no folder of scripts/test-db.sh");
  return dir;
}

bool admin_connect(MYSQL* h, const char* db, unsigned long flags) {
  const passwd* pw = getpwuid(geteuid());
  const std::string sock = db_dir() + "/mysqld.sock";
  return mysql_real_connect(h, "localhost", pw ? pw->pw_name : "root", nullptr, db, 0, sock.c_str(), flags);
}

std::string program_user() { return "varnoretail"; }

// A line "password=abc" gives "abc", 9 being the length of the prefix. The prefix must open the
// line; with no such line or no file the result is "".
std::string program_password() {
  std::ifstream in(db_dir() + "/program.cnf");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("password=", 0) == 0) return line.substr(9);
  return "";
}

// The first call blocks until the relay has answered; later calls only return the port.
unsigned shared_relay() {
  static RelayThread relay;
  return relay.port;
}

void isi_sekali(const std::string& isi, const std::function<void()>& prepare) {
  const char* run = std::getenv("VR_BENCH_RUN");
  if (!run || !*run) return prepare();
  // A change of data set, schema or run changes the mark and so forces a reload. The whole mark
  // must fit the 500 characters of its column.
  const std::string tanda = isi + " " + std::to_string(std::hash<std::string>{}(schema())) + " " + run;
  MYSQL* h = sambung(nullptr);
  std::string ada;
  // On a new server this query fails for want of the table, which leaves ada empty and counts as
  // not loaded.
  if (mysql_query(h, "SELECT isi FROM toko_1_3.bench_isi") == 0)
    if (MYSQL_RES* r = mysql_store_result(h)) {
      if (MYSQL_ROW row = mysql_fetch_row(r); row && row[0]) ada = row[0];
      mysql_free_result(r);
    }
  if (ada != tanda) {
    // Replacing the database also drops the old mark, so a prepare that throws halfway leaves
    // none, and the next process loads again.
    prepare();
    run_sql(h, "CREATE TABLE IF NOT EXISTS toko_1_3.bench_isi (isi VARCHAR(500)); DELETE FROM toko_1_3.bench_isi;");
    // Escaping can double each byte and adds a closing zero: a mark of 10 bytes needs 21. The
    // resize then cuts the string to the length really written.
    std::string nilai(tanda.size() * 2 + 1, '\0');
    nilai.resize(mysql_real_escape_string(h, nilai.data(), tanda.data(), tanda.size()));
    run_sql(h, "INSERT INTO toko_1_3.bench_isi VALUES ('" + nilai + "')");
  }
  mysql_close(h);
}

DatabaseAndRelay::DatabaseAndRelay(const std::function<void()>& prepare, const char* isi) {
  // The data comes first, since the relay's connection opens "toko_1_3" by name and needs it to
  // exist.
  isi_sekali(isi, prepare);
  jenisserver = "mysql5";
  kode_api = kApi;
  shared_relay();
}

MYSQL* sambung(const char* db) {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!admin_connect(h, db, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  return h;
}

void run_sql(MYSQL* h, const std::string& sql) {
  if (mysql_real_query(h, sql.data(), sql.size())) throw std::runtime_error(mysql_error(h));
  // Every result is drained before the next is asked for, or MySQL would refuse further commands
  // on this connection.
  int more = 0;
  do {
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  } while ((more = mysql_next_result(h)) == 0);
  if (more > 0) throw std::runtime_error(mysql_error(h));  // a later statement failed
}

std::string schema() {
  const std::string path = VR_SOURCE_DIR "/db/schema.sql";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void gtk_siap() {
  // If the initialiser throws, the static stays unset and the next call tries again. GTK is
  // started through its C function, so gtkmm's own tables are set up separately.
  static const bool siap = [] {
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("no display: run under xvfb-run");
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  (void)siap;
}

// TRUE makes each turn sleep until a source is ready. There is no time limit, so done must come to
// hold through something dispatched on this context.
void pump_until(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace vrbench
