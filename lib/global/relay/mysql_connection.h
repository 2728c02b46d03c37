#pragma once
// One MySQL connection of the workstation, in one of the two client variants.
//
// The connection's handle lives on its own worker thread. Work is queued in FIFO order and runs
// there one job at a time; a job's result is handed back to the GLib main context that was the
// thread-default context when the connection was created (the main loop in the program). Nothing
// here blocks the caller's thread.
//
//   auto conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, settings);
//   conn->open([](const std::string& error) { ... "" means connected ... });
//   conn->post([](vr::relay::Session& s) { s.exec("..."); return std::string("done"); },
//              [](std::string result) { ... on the main loop ... });
//
// The relay requests themselves go through statement_runner.h.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vr::relay {

// "mysql4": the older client variant (typed cell texts); "mysql5": the newer one (MySQL's texts).
enum class Variant { Mysql4, Mysql5 };

struct ConnectionSettings {
  std::string host;                   // `server`
  unsigned port = 0;                  // 0: mysql_port() (3306, or VR_MYSQL_PORT in tests)
  std::string user;                   // `username`
  std::string password;               // `password` (sent in both variants)
  std::string database = "toko_1_3";
  // Time-outs in seconds (0: the client library's own). A server that stops answering fails the
  // statement after read_timeout instead of holding every request behind it.
  unsigned connect_timeout = 15;
  unsigned read_timeout = 0;
  unsigned write_timeout = 0;
};

// 3306, or the value of VR_MYSQL_PORT when that is set (tests).
unsigned mysql_port();

// The port in the environment variable `name`, or `fallback` when it is unset or no port.
unsigned port_from_env(const char* name, unsigned fallback);

// True for the failure codes that mean the server side of the connection is gone.
bool connection_lost(unsigned code);

// A statement that MySQL (or the client library) rejected. what() is the failure text.
struct SqlError : std::runtime_error {
  unsigned code;
  SqlError(unsigned code, const std::string& text) : std::runtime_error(text), code(code) {}
};

// A reply that would pass the bound of its request (statement_runner.h): the request stops.
struct JawabanTerlaluBesar : SqlError {
  explicit JawabanTerlaluBesar(std::size_t batas);
};

// One result set: column types (MySQL type numbers) and rows of cells; std::nullopt is SQL NULL.
// Cells hold the raw text of the text protocol (for BIT columns: the raw bytes).
struct ResultSet {
  std::vector<int> types;
  std::vector<std::vector<std::optional<std::string>>> rows;
};

// The worker-side view of the connection. Only valid inside a job passed to post().
class Session {
 public:
  virtual ~Session() = default;
  virtual Variant variant() const = 0;
  // Runs one statement that returns rows. Throws SqlError.
  virtual ResultSet query(const std::string& sql) = 0;
  // Runs one statement that returns rows and counts its rows without LIMIT (SELECT FOUND_ROWS(),
  // sent right behind it: one round trip to the server for both). Throws SqlError.
  virtual ResultSet query_found_rows(const std::string& sql, unsigned long long& found_rows) = 0;
  // Runs one statement that returns rows and appends its result object (result_text.h) to `out`,
  // written straight from the server's reply; with `found_rows`, recordsTotal is its count without
  // LIMIT, as query_found_rows gives it. Throws SqlError, leaving `out` as it was; throws
  // JawabanTerlaluBesar as soon as `out` passes `batas` bytes (0: no bound), the rest of the rows
  // read off the server unkept.
  virtual void append_query(const std::string& sql, bool found_rows, std::string& out, std::size_t batas) = 0;
  // Runs one statement whose result (if any) is discarded and answers how many rows it changed
  // (an insert ... on duplicate key update that finds the row as it would leave it: 0). Throws
  // SqlError.
  virtual unsigned long long exec(const std::string& sql) = 0;
  // Runs `statements` in one round trip, as one text that the server reads statement by statement:
  // it stops at the first that fails, thrown as exec throws it, and their results are discarded.
  // Each must be one plain statement with no comment and no literal left open (a version comment
  // is code to MySQL), so that the server reads the same statements in the text as one by one.
  // The server reads several statements in one text only from this call on, up to the next text
  // holding a ";" that goes out alone. Throws SqlError.
  virtual void exec_bersama(const std::vector<std::string_view>& statements) = 0;
  // What one statement of beruntun() answered: its rows, or how many rows it changed.
  struct Jawaban {
    ResultSet rows;
    unsigned long long changed = 0;
  };
  // Sends `statements` one right behind the other and then reads their answers in order: one round
  // trip for all. The server runs each once the one before it has finished, whatever that one's
  // outcome, so every statement after the first must be one that may run after a failure (a read).
  // The first failure is thrown once every answer has been read. Throws SqlError.
  virtual std::vector<Jawaban> beruntun(const std::vector<std::string>& statements) = 0;
  // Makes sure the connection is open before a request: opens it when it was never opened and
  // reopens it once when the server has dropped it (restart, idle time-out, killed). Prints
  // "mulai ulang program" on a reopen. Throws SqlError when it cannot connect.
  virtual void ensure_open() = 0;
  // ensure_open() and START TRANSACTION, which goes out with the next statement (in the same text
  // for exec_bersama). A connection found dead when it goes alone is reopened once (nothing of the
  // request has been sent yet). End with exec("COMMIT") or exec("ROLLBACK"); a transaction in
  // which nothing went out sends neither.
  virtual void begin() = 0;
  // Puts the session back into the state it was given at connect (sql_mode strict and without
  // NO_BACKSLASH_ESCAPES, autocommit on, the variant's collation; no user variables, named locks
  // or temporary tables), after a request that may have changed it.
  virtual void reset_session() = 0;
  // Clears the id the session's last insert generated (LAST_INSERT_ID() reads 0 again), after a
  // request that changed nothing else of it: one statement instead of a whole reset.
  virtual void reset_insert_id() = 0;
};

class MysqlConnection : public std::enable_shared_from_this<MysqlConnection> {
 public:
  static std::shared_ptr<MysqlConnection> create(Variant variant, ConnectionSettings settings);
  ~MysqlConnection();
  MysqlConnection(const MysqlConnection&) = delete;
  MysqlConnection& operator=(const MysqlConnection&) = delete;

  Variant variant() const { return variant_; }

  // Connects (closing any earlier handle first) with the variant's options and sends the
  // variant's session statement. `done` gets "" on success or the failure text.
  void open(std::function<void(const std::string& error)> done);

  // Queues `job` on the worker; `done` gets its return value on the main context. A job that
  // throws hands the exception's text to `done`.
  void post(std::function<std::string(Session&)> job, std::function<void(std::string)> done);

  // A new connection with the same variant and settings, not opened yet (the first request opens
  // it). Read-only requests run on such connections beside this one (statement_runner.h).
  std::shared_ptr<MysqlConnection> sibling() const;
  // Kept with this connection for the request scheduling of statement_runner.cc (the connections
  // opened beside it), and gone with it. Main context only.
  std::shared_ptr<void>& scheduling() { return scheduling_; }

  // The id MySQL gave this connection (CONNECTION_ID()), 0 when not open. For tests.
  unsigned long server_thread_id() const;

  struct Worker;

 private:
  MysqlConnection(Variant variant, ConnectionSettings settings);
  Variant variant_;
  std::shared_ptr<Worker> worker_;
  std::shared_ptr<void> scheduling_;
};

// The workstation's connection, opened at sign-in in the MySQL modes and used by the relay
// (`conn_mysql4` in mode "mysql4", the newer variant's connection in mode "mysql5").
std::shared_ptr<MysqlConnection> current_connection();
void set_current_connection(std::shared_ptr<MysqlConnection> conn);

// Opens the "mysql4" connection and makes it the workstation's connection.
void konek_ulang_my4(ConnectionSettings settings, std::function<void(const std::string& error)> done);
// Opens the "mysql5" connection and makes it the workstation's connection.
void konek_mysql5(ConnectionSettings settings, std::function<void(const std::string& error)> done);

}  // namespace vr::relay
