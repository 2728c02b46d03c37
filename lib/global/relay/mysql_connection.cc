#include "global/relay/mysql_connection.h"

#include "core/catat.h"
#include "core/ruang_besar.h"
#include "global/global.h"
#include "global/http.h"
#include "global/relay/nilai_tidak_muat.h"
#include "global/relay/pesan_mysql.h"
#include "global/relay/result_text.h"
#include "global/relay/statement_text.h"

#include <glib.h>
#include <mysql.h>
#include <errmsg.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vr::relay {
namespace {

// Always queued on `ctx` and run by the thread that runs its loop. (Invoking it instead would run
// `fn` on the worker itself whenever no thread holds the context at that moment, e.g. between two
// loop iterations, and the answers' callbacks touch widgets.) A finished job is taken a step before
// the loop's ordinary events: its connection is free again only once its answer is in, and a
// request that arrives at the same moment (the relay's next client, a screen's next load) should
// find it free instead of waking another connection's thread.
void post_to_context(GMainContext* ctx, std::function<void()> fn) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT - 1);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, ctx);
  g_source_unref(source);
}

// Jobs queued or running on any worker. Worker threads are detached and finish their queue after
// their connection is gone, so at exit the process waits for them (up to kExitWait): no worker is
// then still inside a request while the program's statics are torn down, and a save sent just
// before the program closed still reaches the database. Never destroyed, for the same reason.
struct Pending {
  std::mutex mutex;
  std::condition_variable idle;
  size_t jobs = 0;
};
Pending& pending() {
  static Pending* p = new Pending;
  return *p;
}
constexpr auto kExitWait = std::chrono::seconds(10);
// How long a worker that has run out of work watches its queue before it sleeps.
constexpr auto kWatchQueue = std::chrono::microseconds(200);

void wait_for_workers_at_exit() {
  Pending& p = pending();
  std::unique_lock<std::mutex> lock(p.mutex);
  p.idle.wait_for(lock, kExitWait, [&p] { return p.jobs == 0; });
}

// A value that does not fit its column stops the statement, and with it the whole request,
// instead of being stored cut or clamped with a warning nobody reads.
constexpr const char* kStrict = "STRICT_ALL_TABLES";

// The server's sql_mode without NO_BACKSLASH_ESCAPES (every literal this program writes escapes
// with backslashes (mysql_save), so that mode would let a value end its literal early), and strict.
std::string session_sql_mode(const std::string& mode) {
  std::string out;
  bool strict = false;
  size_t from = 0;
  for (;;) {
    size_t comma = mode.find(',', from);
    std::string item = mode.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    strict = strict || item == kStrict;
    if (!item.empty() && item != "NO_BACKSLASH_ESCAPES") out += (out.empty() ? "" : ",") + item;
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return strict ? out : out + (out.empty() ? "" : ",") + kStrict;
}

}  // namespace

JawabanTerlaluBesar::JawabanTerlaluBesar(std::size_t batas)
    : SqlError(0, http::pesan_terlalu_besar(http::Jenis::gateway, batas)) {}

bool connection_lost(unsigned code) {
  return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == 1927 /* killed */ ||
         code == 4031 /* disconnected by the server after its idle time-out */;
}

unsigned port_from_env(const char* name, unsigned fallback) {
  const char* env = std::getenv(name);
  if (env && *env) {
    long v = std::strtol(env, nullptr, 10);
    if (v > 0 && v < 65536) return static_cast<unsigned>(v);
  }
  return fallback;
}

unsigned mysql_port() { return port_from_env("VR_MYSQL_PORT", 3306); }

struct MysqlConnection::Worker final : Session {
  Variant variant_;
  ConnectionSettings settings;
  GMainContext* context;
  MYSQL* handle = nullptr;
  bool dead = false;
  // The server reads several statements in one text (exec_bersama switched it on): a text that
  // goes out alone and holds a ";" switches it off first.
  bool bersama = false;
  // begin() was called and START TRANSACTION has not gone out yet: it goes with the next statement.
  bool mulai = false;
  std::string session_statement;  // what every new or reset session is given first
  std::atomic<unsigned long> thread_id{0};

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  std::atomic<bool> queued{false};  // `jobs` is not empty (read without the lock: a hint only)
  bool stopping = false;
  std::thread thread;

  Worker(Variant v, ConnectionSettings s) : variant_(v), settings(std::move(s)) {
    context = g_main_context_ref_thread_default();
  }

  ~Worker() override {
    close();
    g_main_context_unref(context);
  }

  // The thread holds the worker alive until its loop has ended.
  static void start(const std::shared_ptr<Worker>& self) {
    static std::once_flag at_exit_once;
    std::call_once(at_exit_once, [] { std::atexit(wait_for_workers_at_exit); });
    self->thread = std::thread([self] { self->loop(); });
  }

  // Lets the thread finish the work already queued (its answers still arrive) and end; the
  // caller never waits for a running statement.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.detach();
  }

  void loop() {
    for (;;) {
      std::function<void()> job;
      await_next_job();
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping, and nothing left to do
        job = std::move(jobs.front());
        jobs.pop_front();
        queued.store(!jobs.empty(), std::memory_order_relaxed);
      }
      job();
      Pending& p = pending();
      std::lock_guard<std::mutex> lock(p.mutex);
      if (--p.jobs == 0) p.idle.notify_all();
    }
  }

  // Jobs come in bursts: a screen's batch, a list's page and then its lookups, the relay's next
  // client right behind the last one. Waking a thread that sleeps costs tens of microseconds (on a
  // virtual machine more than the statement of a small page), so a worker that has run out of work
  // looks at its queue for a moment before it sleeps, giving way between two looks to any thread
  // that wants the processor.
  void await_next_job() {
    const auto until = std::chrono::steady_clock::now() + kWatchQueue;
    while (!queued.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
  }

  void enqueue(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(pending().mutex);
      ++pending().jobs;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      jobs.push_back(std::move(job));
      queued.store(true, std::memory_order_release);
    }
    wake.notify_one();
  }

  // --- the connection itself (worker thread only) ---

  void close() {
    if (handle) mysql_close(handle);
    handle = nullptr;
    thread_id = 0;
  }

  void connect() {
    close();
    dead = false;
    bersama = mulai = false;
    MYSQL* h = mysql_init(nullptr);
    if (!h) throw SqlError(CR_OUT_OF_MEMORY, "MySQL client out of memory");
    my_bool off = 0;
    mysql_options(h, MYSQL_OPT_RECONNECT, &off);   // a statement is never sent twice
    mysql_options(h, MYSQL_OPT_SSL_ENFORCE, &off);
    mysql_options(h, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &off);
    // Character set 45: utf8mb4 with the collation utf8mb4_general_ci.
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (variant_ == Variant::Mysql4) {
      unsigned long packet = 16UL * 1024 * 1024;
      mysql_optionsv(h, MYSQL_OPT_MAX_ALLOWED_PACKET, &packet);
    }
    if (settings.connect_timeout) mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &settings.connect_timeout);
    if (settings.read_timeout) mysql_options(h, MYSQL_OPT_READ_TIMEOUT, &settings.read_timeout);
    if (settings.write_timeout) mysql_options(h, MYSQL_OPT_WRITE_TIMEOUT, &settings.write_timeout);
    if (std::getenv("VR_MYSQL_PORT")) {
      // Tests point the program at a private server: reach it over TCP even for "localhost".
      unsigned tcp = MYSQL_PROTOCOL_TCP;
      mysql_options(h, MYSQL_OPT_PROTOCOL, &tcp);
    }
    if (!mysql_real_connect(h, settings.host.c_str(), settings.user.c_str(),
                            settings.password.c_str(), settings.database.c_str(), port(), nullptr,
                            0)) {
      const unsigned code = mysql_errno(h);
      const std::string raw = mysql_error(h);
      mysql_close(h);
      const std::string pesan = pesan_tidak_terhubung(code, settings.host, port(), settings.user, settings.database);
      if (pesan.empty()) throw SqlError(code, raw);
      catat::gagal("Koneksi ke server MySQL gagal (" + std::to_string(code) + ")", raw);
      throw SqlError(code, pesan);
    }
    handle = h;
    thread_id = mysql_thread_id(h);
    if (variant_ == Variant::Mysql5) {
      int fd = mysql_get_socket(h);
      sockaddr_storage addr{};
      socklen_t len = sizeof addr;
      if (fd >= 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
          (addr.ss_family == AF_INET || addr.ss_family == AF_INET6)) {
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      }
      session_statement = std::string("SET SESSION sql_mode = '") + kStrict + "', autocommit = 1";
      exec(session_statement);
      return;
    }
    // The older variant keeps the server's sql_mode, but never NO_BACKSLASH_ESCAPES, and strict.
    std::string mode = kStrict;
    try {
      ResultSet r = query("SELECT @@SESSION.sql_mode");
      if (!r.rows.empty() && r.rows[0][0]) mode = session_sql_mode(*r.rows[0][0]);
    } catch (const SqlError& e) {
      if (dead) throw;
      print_line(e.what());
    }
    session_statement = "SET collation_connection = 'latin1_swedish_ci', sql_mode = '" + mode + "', autocommit = 1";
    try {
      exec(session_statement);
    } catch (const SqlError& e) {
      // Its failure does not stop the login.
      if (dead) throw;
      print_line(e.what());
    }
  }

  void reset_session() override {
    if (!handle || dead) return;  // the next request opens a fresh session anyway
    mulai = false;
    try {
      sendiri(";");
    } catch (const SqlError& e) {
      print_line(e.what());
      dead = true;
      return;
    }
    if (mysql_reset_connection(handle)) {
      // A session that cannot be reset is not handed to the next client: it is opened anew.
      print_line(mysql_error(handle));
      dead = true;
      return;
    }
    try {
      if (mysql_select_db(handle, settings.database.c_str())) fail();
      // The reset keeps the last generated id: the next client must not read this one's.
      exec(session_statement + ", last_insert_id = 0");
    } catch (const SqlError& e) {
      print_line(e.what());
      dead = true;
    }
  }

  void reset_insert_id() override {
    if (!handle || dead) return;
    try {
      exec("SELECT LAST_INSERT_ID(0)");
    } catch (const SqlError& e) {
      print_line(e.what());
      dead = true;
    }
  }

  unsigned port() const { return settings.port ? settings.port : mysql_port(); }

  [[noreturn]] void fail() {
    unsigned code = mysql_errno(handle);
    if (connection_lost(code)) {
      dead = true;
      catat::gagal("Koneksi ke server MySQL terputus (" + std::to_string(code) + ")", mysql_error(handle));
      throw SqlError(code, pesan_terputus(settings.host, port()));
    }
    throw SqlError(code, mysql_error(handle));
  }

  // The failure of `sql`; a value that does not fit its column, or a key that holds it already, is
  // named in the user's words.
  [[noreturn]] void fail(const std::string& sql) {
    const unsigned code = mysql_errno(handle);
    if (kunci_ganda(code)) fail_kunci_ganda(sql);
    if (!nilai_tidak_muat(code)) fail();
    const TempatNilai t = tempat_nilai(sql, mysql_error(handle));
    std::optional<long long> batas;
    if (code == 1406 && !t.tabel.empty() && !t.kolom.empty()) {
      try {
        ResultSet r = query("select character_maximum_length from information_schema.columns where "
                            "table_schema=database() and table_name='" + mysql_save(t.tabel) +
                            "' and column_name='" + mysql_save(t.kolom) + "'");
        if (!r.rows.empty() && r.rows[0][0]) batas = std::stoll(*r.rows[0][0]);
      } catch (const std::exception&) {
        if (dead) throw;
      }
    }
    throw SqlError(code, pesan_tidak_muat(code, t, batas));
  }

  // A key that holds the value already: which value, which columns, which table.
  [[noreturn]] void fail_kunci_ganda(const std::string& sql) {
    const unsigned code = mysql_errno(handle);
    const std::string raw = mysql_error(handle);
    const EntriGanda e = entri_ganda(raw);
    const std::string tabel = tempat_nilai(sql, raw).tabel;
    std::vector<std::string> kolom;
    if (!tabel.empty() && !e.kunci.empty()) {
      try {
        for (const auto& row : query("select column_name from information_schema.statistics where "
                                     "table_schema=database() and table_name='" + mysql_save(tabel) +
                                     "' and index_name='" + mysql_save(e.kunci) + "' order by seq_in_index")
                                   .rows)
          if (row[0]) kolom.push_back(*row[0]);
      } catch (const std::exception&) {
        if (dead) throw;
      }
    }
    catat::gagal("Kunci ganda di tabel " + tabel, raw);
    throw SqlError(code, pesan_kunci_ganda(tabel, kolom, e.nilai));
  }

  // A procedure call may leave further result sets: read them off so the next statement can go.
  void drain() {
    while (mysql_more_results(handle) && mysql_next_result(handle) == 0)
      if (MYSQL_RES* more = mysql_store_result(handle)) mysql_free_result(more);
  }

  void require_handle() {
    if (!handle) throw SqlError(CR_SERVER_GONE_ERROR, "Belum terhubung ke server MySQL");
  }

  // --- Session ---

  Variant variant() const override { return variant_; }

  // Before a text that goes out alone: one holding a ";" is read as one statement only.
  void sendiri(std::string_view sql) {
    if (mulai) mulai_dulu();
    if (!bersama || sql.find(';') == std::string_view::npos) return;
    if (mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_OFF)) fail();
    bersama = false;
  }

  ResultSet query(const std::string& sql) override {
    require_handle();
    sendiri(sql);
    if (mysql_real_query(handle, sql.data(), sql.size())) fail(sql);
    return read_result();
  }

  // Sends `sql` and "SELECT FOUND_ROWS()" together; `read_first` takes the statement's own answer.
  // Both answers are read whatever the first one says, so the connection stays in step; the first
  // one's error is thrown after that. Returns what FOUND_ROWS() said (none for no value).
  template <class ReadFirst>
  std::optional<unsigned long long> with_found_rows(const std::string& sql, ReadFirst read_first) {
    static constexpr std::string_view kFoundRows = "SELECT FOUND_ROWS()";
    sendiri(sql);
    if (mysql_send_query(handle, sql.data(), sql.size())) fail();
    if (mysql_send_query(handle, kFoundRows.data(), kFoundRows.size())) {
      // The statement went out and its answer was never read: the session cannot be used again.
      dead = true;
      fail();
    }
    std::optional<SqlError> error;
    try {
      if (mysql_read_query_result(handle)) fail();
      read_first();
    } catch (const SqlError& e) {
      if (dead) throw;
      error = e;
    }
    if (mysql_read_query_result(handle)) fail();
    ResultSet found = read_result();
    if (error) throw *error;
    if (!found.rows.empty() && !found.rows[0].empty() && found.rows[0][0]) return std::stoull(*found.rows[0][0]);
    return std::nullopt;
  }

  ResultSet query_found_rows(const std::string& sql, unsigned long long& found_rows) override {
    require_handle();
    ResultSet out;
    const auto found = with_found_rows(sql, [&] { out = read_result(); });
    found_rows = found ? *found : out.rows.size();
    return out;
  }

  void append_query(const std::string& sql, bool found_rows, std::string& out, std::size_t batas) override {
    require_handle();
    if (!found_rows) {
      sendiri(sql);
      if (mysql_real_query(handle, sql.data(), sql.size())) fail();
      return append_streamed(out, batas);
    }
    using Hasil = std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)>;
    Hasil res(nullptr, mysql_free_result);
    const auto found = with_found_rows(sql, [&] { res.reset(store()); });
    const unsigned long long total = found ? *found : res ? mysql_num_rows(res.get()) : 0;
    if (!res) return append_result_object(out, ResultSet{}, variant_, total);
    const std::size_t mark = out.size();
    try {
      append_stored(res.get(), total, out, batas);
    } catch (const JawabanTerlaluBesar&) {
      out.resize(mark);
      throw;
    }
  }

  void append_stored(MYSQL_RES* res, unsigned long long total, std::string& out, std::size_t batas) {
    out += "{\"draw\":0,\"recordsTotal\":";
    out += std::to_string(total);
    out += ",\"recordsFiltered\":";
    out += std::to_string(mysql_num_rows(res));
    out += ",\"data\":[";
    append_rows(res, out, batas);
    out += "]}";
  }

  // Writes the rows of `res` as they are fetched, one "[...]" each, ", " between them; returns how
  // many. Stops with JawabanTerlaluBesar once `out` passes `batas` (0: no bound): freeing `res`
  // then reads the rows still to come off the connection without keeping them.
  unsigned long long append_rows(MYSQL_RES* res, std::string& out, std::size_t batas) {
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD* fields = mysql_fetch_fields(res);
    unsigned long long rows = 0;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
      const unsigned long* lengths = mysql_fetch_lengths(res);
      // room for the row as it mostly comes (cells without escapes) and the object's last bytes
      std::size_t isi = 0;
      for (unsigned i = 0; i < n; ++i) isi += lengths[i];
      if (batas && out.size() + isi > batas) throw JawabanTerlaluBesar(batas);  // before room is made for it
      ruang::sediakan(out, 256 + 3 * n + isi);
      out += rows++ ? ", [" : "[";
      for (unsigned i = 0; i < n; ++i) {
        if (i) out += ',';
        const std::string_view text(row[i] ? row[i] : "", row[i] ? lengths[i] : 0);
        append_cell(out, fields[i].type, row[i] ? &text : nullptr, variant_);
      }
      out += ']';
      if (batas && out.size() > batas) throw JawabanTerlaluBesar(batas);
    }
    return rows;
  }

  // The result of the statement just answered as a result object, each row written as the server
  // sends it: the server's sending and the writing go on side by side, and the rows are never
  // held twice. The counts, known at the end, go in front of the rows then.
  void append_streamed(std::string& out, std::size_t batas) {
    using Hasil = std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)>;
    Hasil res(mysql_use_result(handle), mysql_free_result);
    if (!res) {
      if (mysql_field_count(handle) != 0) fail();
      drain();
      return append_result_object(out, ResultSet{}, variant_, 0);
    }
    const std::size_t mark = out.size();
    unsigned long long rows = 0;
    try {
      rows = append_rows(res.get(), out, batas);
    } catch (const JawabanTerlaluBesar&) {
      out.resize(mark);
      res.reset();
      drain();
      throw;
    }
    if (mysql_errno(handle)) {  // the rows broke off
      out.resize(mark);
      fail();
    }
    res.reset();
    drain();
    const std::string count = std::to_string(rows);
    out.insert(mark, "{\"draw\":0,\"recordsTotal\":" + count + ",\"recordsFiltered\":" + count + ",\"data\":[");
    out += "]}";
  }

  // The result set of the statement just answered, read whole, or null for a statement without
  // one. Any further result sets are read off.
  MYSQL_RES* store() {
    MYSQL_RES* res = mysql_store_result(handle);
    if (!res && mysql_field_count(handle) != 0) fail();
    drain();
    return res;
  }

  // The result of the statement just answered, read whole.
  ResultSet read_result() {
    MYSQL_RES* res = mysql_store_result(handle);
    ResultSet out;
    if (!res) {
      if (mysql_field_count(handle) != 0) fail();
      drain();
      return out;
    }
    unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* fields = mysql_fetch_fields(res);
    out.types.reserve(n);
    for (unsigned i = 0; i < n; ++i) out.types.push_back(fields[i].type);
    out.rows.reserve(mysql_num_rows(res));
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
      unsigned long* lengths = mysql_fetch_lengths(res);
      auto& cells = out.rows.emplace_back();
      cells.reserve(n);
      for (unsigned i = 0; i < n; ++i) {
        if (row[i])
          cells.emplace_back(std::in_place, row[i], lengths[i]);
        else
          cells.emplace_back(std::nullopt);
      }
    }
    mysql_free_result(res);
    drain();
    return out;
  }

  unsigned long long exec(const std::string& sql) override {
    require_handle();
    // a transaction in which nothing went out has nothing to end
    if (mulai && (sql == "COMMIT" || sql == "ROLLBACK")) return mulai = false, 0;
    sendiri(sql);
    if (mysql_real_query(handle, sql.data(), sql.size())) fail(sql);
    unsigned long long changed = 0;
    if (MYSQL_RES* res = mysql_store_result(handle))
      mysql_free_result(res);
    else if (mysql_field_count(handle) != 0)
      fail();
    else
      changed = mysql_affected_rows(handle);
    drain();
    return changed;
  }

  void exec_bersama(const std::vector<std::string_view>& statements) override {
    if (statements.empty()) return;
    if (statements.size() == 1 && !mulai) return void(exec(std::string(statements[0])));
    require_handle();
    if (!bersama) {
      if (mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_ON)) fail();
      bersama = true;
    }
    static constexpr std::string_view kMulai = "START TRANSACTION";
    const bool dengan_mulai = std::exchange(mulai, false);
    std::size_t n = kMulai.size() + 1;
    for (std::string_view st : statements) n += st.size() + 1;
    std::string text;
    text.reserve(n);
    if (dengan_mulai) text = kMulai;
    for (std::string_view st : statements) {
      if (!text.empty()) text += ';';
      text += st;
    }
    // One result per statement, in order; the first that failed is the last one there is.
    if (mysql_real_query(handle, text.data(), text.size())) fail(std::string(statements[0]));
    if (dengan_mulai) {  // START TRANSACTION's own answer
      const int next = mysql_next_result(handle);
      if (next < 0) return;
      if (next > 0) fail(std::string(statements[0]));
    }
    for (std::size_t i = 0;;) {
      if (MYSQL_RES* res = mysql_store_result(handle))
        mysql_free_result(res);
      else if (mysql_field_count(handle) != 0)
        fail(std::string(statements[i]));
      const int next = mysql_next_result(handle);
      if (next < 0) break;
      if (++i >= statements.size()) i = statements.size() - 1;
      if (next > 0) fail(std::string(statements[i]));
    }
  }

  std::vector<Jawaban> beruntun(const std::vector<std::string>& statements) override {
    require_handle();
    for (std::size_t i = 0; i < statements.size(); ++i) {
      sendiri(statements[i]);
      if (mysql_send_query(handle, statements[i].data(), statements[i].size())) {
        // the statements before it went out and their answers were never read
        if (i) dead = true;
        fail();
      }
    }
    std::vector<Jawaban> out(statements.size());
    std::optional<SqlError> error;
    for (std::size_t i = 0; i < statements.size(); ++i) {
      try {
        if (mysql_read_query_result(handle)) {
          // (what explains a failure reads the server: only once no answer is waiting)
          if (i + 1 < statements.size()) fail();
          fail(statements[i]);
        }
        out[i].rows = read_result();
        out[i].changed = out[i].rows.types.empty() ? mysql_affected_rows(handle) : 0;
      } catch (const SqlError& e) {
        if (dead) throw;
        if (!error) error = e;
      }
    }
    if (error) throw *error;
    return out;
  }

  // Between requests the server never speaks first: anything readable on an idle connection is
  // its farewell (killed, restarted, idle time-out). Costs no round trip.
  bool closed_by_server() {
    pollfd p{mysql_get_socket(handle), POLLIN, 0};
    return poll(&p, 1, 0) != 0;
  }

  void ensure_open() override {
    if (handle && !dead && !closed_by_server()) return;
    if (handle) print_line("mulai ulang program");
    connect();
  }

  void begin() override {
    ensure_open();
    mulai = true;
  }

  // START TRANSACTION, owed since begin(), alone.
  void mulai_dulu() {
    mulai = false;
    try {
      exec("START TRANSACTION");
    } catch (const SqlError& e) {
      if (!connection_lost(e.code)) throw;
      // Found dead before the request: reopen once. Nothing of the request was sent yet.
      print_line("mulai ulang program");
      connect();
      exec("START TRANSACTION");
    }
  }
};

MysqlConnection::MysqlConnection(Variant variant, ConnectionSettings settings)
    : variant_(variant), worker_(std::make_shared<Worker>(variant, std::move(settings))) {
  Worker::start(worker_);
}

MysqlConnection::~MysqlConnection() { worker_->stop(); }

std::shared_ptr<MysqlConnection> MysqlConnection::create(Variant variant, ConnectionSettings settings) {
  static std::once_flag library_once;
  std::call_once(library_once, [] { mysql_library_init(0, nullptr, nullptr); });
  return std::shared_ptr<MysqlConnection>(new MysqlConnection(variant, std::move(settings)));
}

void MysqlConnection::open(std::function<void(const std::string& error)> done) {
  post(
      [](Session& s) {
        static_cast<Worker&>(s).connect();
        return std::string();
      },
      [done = std::move(done)](std::string error) {
        if (done) done(error);
      });
}

void MysqlConnection::post(std::function<std::string(Session&)> job, std::function<void(std::string)> done) {
  Worker* w = worker_.get();
  GMainContext* ctx = w->context;
  w->enqueue([w, ctx, job = std::move(job), done = std::move(done)]() mutable {
    std::string result;
    try {
      result = job(*w);
    } catch (const std::exception& e) {
      result = e.what();
    }
    if (done) post_to_context(ctx, [done = std::move(done), result = std::move(result)]() mutable {
      done(std::move(result));
    });
  });
}

std::shared_ptr<MysqlConnection> MysqlConnection::sibling() const { return create(variant_, worker_->settings); }

unsigned long MysqlConnection::server_thread_id() const { return worker_->thread_id; }

namespace {
std::mutex current_mutex;
std::shared_ptr<MysqlConnection> current;
}  // namespace

std::shared_ptr<MysqlConnection> current_connection() {
  std::lock_guard<std::mutex> lock(current_mutex);
  return current;
}

void set_current_connection(std::shared_ptr<MysqlConnection> conn) {
  std::lock_guard<std::mutex> lock(current_mutex);
  current = std::move(conn);
}

namespace {
void open_as_current(Variant v, ConnectionSettings settings, std::function<void(const std::string&)> done) {
  auto conn = MysqlConnection::create(v, std::move(settings));
  conn->open([conn, done = std::move(done)](const std::string& error) {
    if (error.empty()) set_current_connection(conn);
    if (done) done(error);
  });
}
}  // namespace

void konek_ulang_my4(ConnectionSettings settings, std::function<void(const std::string& error)> done) {
  open_as_current(Variant::Mysql4, std::move(settings), std::move(done));
}

void konek_mysql5(ConnectionSettings settings, std::function<void(const std::string& error)> done) {
  open_as_current(Variant::Mysql5, std::move(settings), std::move(done));
}

}  // namespace vr::relay
