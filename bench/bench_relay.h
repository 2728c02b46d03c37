// The one relay of the benchmark binary: every benchmark family that talks to the relay shares it
// (a second relay on the same port could not bind). It runs on a thread of its own, with its own
// main loop and MySQL connection, so that benchmarks may block on their sockets or pump their own
// main loop while it serves.
#pragma once

#include <mysql.h>

#include <functional>
#include <string>

#include "global/relay/mysql_connection.h"

namespace vrbench {

inline constexpr const char* kApi = "bench";  // the relay's access code in the benchmarks

// The private test MariaDB's port (VR_TEST_DB_PORT).
unsigned db_port();

// The private test MariaDB's folder, the DIR given to scripts/test-db.sh (VR_TEST_DB_DIR).
std::string db_dir();
// Connects `h` as the administrator: this operating system user through the server's socket.
bool admin_connect(MYSQL* h, const char* db, unsigned long flags);
// The program's account over TCP, as the workstation connects (password from DIR/program.cnf).
std::string program_user();
std::string program_password();

// Starts the relay on first use (relay_port(), mode "mysql5", operator "kasir1") and returns its
// port. Throws when it cannot start.
unsigned shared_relay();

// Fills the database with `prepare` (once per run, see isi_sekali), then points the program's
// client at the shared relay (mode mysql5, the benchmarks' access code). A benchmark file keeps one
// of these in a function-local static, so its data is loaded before the first benchmark of that
// file runs. `isi` names the data set: the calling file by default.
struct DatabaseAndRelay {
  explicit DatabaseAndRelay(const std::function<void()>& prepare, const char* isi = __builtin_FILE());
};

// Runs `prepare` (which replaces the database "toko_1_3") unless that database already holds the
// data set `isi` of this run: scripts/bench-table.sh runs every benchmark family in a process of its
// own and sets VR_BENCH_RUN, so the families of one file load their data once per run, not once
// per family. Without VR_BENCH_RUN every process loads its data. The mark (table `bench_isi`) is
// written once `prepare` has finished and names db/schema.sql's contents too.
void isi_sekali(const std::string& isi, const std::function<void()>& prepare);

inline vr::relay::ConnectionSettings program_settings(const std::string& db = "toko_1_3") {
  return {"127.0.0.1", db_port(), program_user(), program_password(), db};
}

// A direct connection to the private test MariaDB as its administrator (database `db`, or none),
// statements may be joined by ";". Throws with MySQL's error.
MYSQL* sambung(const char* db);

// Runs `sql` (one or more statements) and drops every result. Throws with MySQL's error.
void run_sql(MYSQL* h, const std::string& sql);

// db/schema.sql of the source tree.
std::string schema();

// Iterates the default main context until `done` holds.
void pump_until(const std::function<bool()>& done);

// The toolkit, once, for the benchmarks that build windows. Throws without a display.
void gtk_siap();

}  // namespace vrbench
