#include "global/relay/statement_runner.h"
#include "core/extensions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <mysqld_error.h>

#include <chrono>
#include <deque>
#include <memory>
#include <cstdlib>
#include <random>
#include <thread>

#include "global/relay/perintah_gateway.h"
#include "global/relay/result_text.h"
#include "global/relay/statement_text.h"

namespace vr::relay {
namespace {

constexpr std::string_view kCekDulu = "#CEK_DULU_";
constexpr std::string_view kCekSeparator = "#__NEWLINE__#";
constexpr const char* kNotConnected = "Belum terhubung ke server MySQL";
// At most this many bytes of statements go to the server in one text (a far smaller packet than
// any server takes): a save's statements in one or two round trips, a long import's in pieces.
constexpr std::size_t kBersamaBatas = 1u << 20;

bool may_comment(const std::string& text);
bool literal_left_open(const std::string& text);

bool blank(std::string_view s) { return trim_left(s).empty(); }

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// A plain SELECT (not a number request, which writes its reservation).
bool read_only(const std::string& statement) {
  std::string head = upper(trim_left(statement).substr(0, 64));
  return starts_with(head, "SELECT") && !cari_perintah(statement);
}

struct Runner {
  Session& s;
  const RequestContext& ctx;
  bool mysql4;

  // Runs one statement; appends its result object to `out` when `out` is given.
  void run(std::string_view statement, std::string* out) {
    std::string_view head = trim_left(statement);
    if (starts_with(head, kCekDulu)) return conditional(head.substr(kCekDulu.size()));
    if (const PerintahGateway* p = cari_perintah(head)) {
      // Checked with the whole request before anything ran; checked again here for the callers
      // of the synchronous core.
      if (std::string salah = periksa_perintah(head, *p); !salah.empty()) throw SqlError(0, salah);
      std::string hasil = p->jalankan(s, argumen_perintah(head, *p), ctx);
      if (p->satu_sel) one_cell(hasil, out);
      return;
    }
    plain(std::string(statement), out);
  }

  // Whether `statement` may go to the server among its neighbours in one text (exec_bersama):
  // a plain statement of the newer variant (the older one's trace follows each statement), with
  // nothing that may open a comment and no literal left open, which the server then reads as the
  // same statement as alone.
  bool bersama(const std::string& statement) const {
    if (mysql4 || statement.size() > kBersamaBatas || may_comment(statement)) return false;
    const std::string_view head = trim_left(statement);
    return !head.empty() && !starts_with(head, kCekDulu) && !cari_perintah(head) && !literal_left_open(statement);
  }

  // Runs statements [from, to) of `all`, of which bersama() holds, in as few round trips as their
  // size allows; with `commit`, the transaction's COMMIT goes with the last of them.
  void run_bersama(const std::vector<std::string>& all, std::size_t from, std::size_t to, bool commit = false) {
    std::vector<std::string_view> group;
    std::size_t size = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (!group.empty() && size + all[i].size() > kBersamaBatas) {
        s.exec_bersama(group);
        group.clear(), size = 0;
      }
      group.push_back(all[i]);
      size += all[i].size() + 1;
    }
    if (commit) group.push_back("COMMIT");
    s.exec_bersama(group);
  }

  void conditional(std::string_view rest) {
    size_t sep = rest.find(kCekSeparator);
    if (sep == std::string_view::npos)
      throw SqlError(0, "Perintah #CEK_DULU_ tanpa #__NEWLINE__#");
    if (s.query(std::string(rest.substr(0, sep))).rows.empty())
      s.exec(std::string(rest.substr(sep + kCekSeparator.size())));
  }

  void one_cell(const std::string& value, std::string* out) {
    if (!out) return;
    ResultSet r;
    r.types = {253};
    r.rows = {{value}};
    append_result_object(*out, r, s.variant(), 1);
  }

  void plain(const std::string& statement, std::string* out) {
    if (mysql4) catat::jejak("proses perintah mysql 4:" + trace_text(statement));
    if (!out) {
      s.exec(statement);
      if (mysql4) catat::jejak("proses tanpa tabel");
      return;
    }
    const bool calc = contains_upper(statement, "SQL_CALC_FOUND_ROWS");
    s.append_query(statement, calc, *out, ctx.batas_jawaban);
    if (mysql4) catat::jejak("cek 0");
    if (calc && mysql4) {
      catat::jejak("cek 2");
      catat::jejak("cek 3");
    }
  }
};

}  // namespace

namespace {

// The text with the contents of every quoted literal replaced by "***".
std::string hide_literals(const std::string& text) {
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!quote) {
      out += c;
      if (c == '\'' || c == '"') quote = c, out += "***";
    } else if (c == '\\') {
      ++i;
    } else if (c == quote) {
      out += c;
      quote = 0;
    }
  }
  return out;
}

}  // namespace

std::string trace_text(const std::string& statement) { return hide_literals(statement); }

namespace {

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Walks `text` as MySQL reads it: quoted literals ('...', "..." with backslash escapes), quoted
// names (`...`) and comments ("-- " and "#" to the end of the line, "/* */"). `code(i)` is called
// for every character outside literals, names and comments (quote characters excepted);
// `comment(i)` for every character of a comment. Every "#" outside a literal begins a comment, as
// MySQL reads it, right after a word too ("x#;" is one statement); only a statement that opens with
// the conditional marker (#CEK_DULU_ ... #__NEWLINE__# ...) keeps its "#" as code. A gateway command (perintah_gateway.h) is no SQL: it runs to the next ";"
// whatever it holds, and every one of its characters is code. Returns whether the text ends inside
// a literal or a quoted name.
template <class Code, class Comment>
bool scan(const std::string& text, Code code, Comment comment) {
  enum { kCode, kQuote, kLine, kBlock, kCommand } state = kCode;
  char quote = 0;
  bool statement_start = true;   // nothing but blanks since the last ";"
  bool marker_statement = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (state) {
      case kQuote:
        if (c == '\\' && quote != '`' && i + 1 < text.size()) ++i;
        else if (c == quote) state = kCode;
        continue;
      case kLine:
        comment(i);
        if (c == '\n') state = kCode;
        continue;
      case kBlock:
        comment(i);
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') comment(++i), state = kCode;
        continue;
      case kCommand:
        code(i);
        if (c == ';') state = kCode, statement_start = true;
        continue;
      case kCode:
        break;
    }
    if (statement_start && !std::isspace(static_cast<unsigned char>(c))) {
      statement_start = false;
      if (cari_perintah(std::string_view(text).substr(i))) {
        state = kCommand;
        code(i);
        continue;
      }
      marker_statement = std::string_view(text).substr(i, kCekDulu.size()) == kCekDulu;
    }
    if (c == '\'' || c == '"' || c == '`') {
      state = kQuote, quote = c;
    } else if (c == '#' && !marker_statement) {
      state = kLine;
      comment(i);
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-' &&
               (i + 2 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 2])) ||
                std::iscntrl(static_cast<unsigned char>(text[i + 2])))) {
      state = kLine;
      comment(i);
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      state = kBlock;
      comment(i), comment(++i);
    } else {
      if (c == ';') statement_start = true;
      code(i);
    }
  }
  return state == kQuote;
}

bool literal_left_open(const std::string& text) {
  return scan(text, [](size_t) {}, [](size_t) {});
}

// Whether the text holds anything that may start a comment (literals not looked into).
bool may_comment(const std::string& text) {
  return text.find('#') != std::string::npos || text.find("--") != std::string::npos ||
         text.find("/*") != std::string::npos;
}

// The statement with its comments turned into blanks: what its kind is read from.
std::string code_text(const std::string& statement) {
  if (!may_comment(statement)) return statement;
  std::string out = statement;
  scan(statement, [](size_t) {}, [&](size_t i) { out[i] = ' '; });
  return out;
}

// The first `n` words of the statement's code, upper-cased, joined by one blank.
std::string head_words(const std::string& statement, int n) {
  std::string code = upper(code_text(statement)), out;
  size_t i = 0;
  for (int w = 0; w < n; ++w) {
    while (i < code.size() && !word_char(code[i]) && code[i] != '@') ++i;
    size_t b = i;
    while (i < code.size() && (word_char(code[i]) || code[i] == '@')) ++i;
    if (b == i) break;
    out += (out.empty() ? "" : " ") + code.substr(b, i - b);
  }
  return out;
}

bool head_is(const std::string& head, std::string_view word) {
  return head.compare(0, word.size(), word) == 0 && (head.size() == word.size() || head[word.size()] == ' ');
}

// Executable comments ("/*!...*/", "/*M!...*/") run what they hold whatever kind the statement
// seems to be.
bool executable_comment(const std::string& statement) {
  if (statement.find("/*") == std::string::npos) return false;
  bool found = false;
  scan(statement, [](size_t) {},
       [&](size_t i) {
         if (statement.compare(i, 3, "/*!") == 0 || statement.compare(i, 4, "/*M!") == 0) found = true;
       });
  return found;
}

// The kinds of statement a request may hold. Anything else (SET, CALL, COMMIT, LOCK, GRANT,
// FLUSH, PREPARE, ANALYZE...) could end the request's transaction, change the session for the
// next client or reach past the shop's tables, and is refused before anything runs.
bool data_statement(const std::string& head) {
  for (std::string_view w : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE"})
    if (head_is(head, w)) return true;
  return false;
}

// A change of the shop's tables, which MySQL commits by itself: allowed only alone in a request,
// as the schema update sends it.
bool schema_change(const std::string& statement) {
  const std::string head = head_words(statement, 3);
  for (std::string_view w : {"CREATE TABLE", "ALTER TABLE", "CREATE INDEX", "CREATE UNIQUE INDEX", "DROP INDEX"})
    if (head_is(head, w)) return true;
  return false;
}

std::string not_allowed(const std::string& statement) {
  std::string word = head_words(statement, 1);
  if (word.empty()) word = std::string(trim(statement)).substr(0, 20);
  return "Perintah " + word +
         " tidak diizinkan di dalam permintaan: setiap permintaan berjalan sebagai satu transaksi dan hanya "
         "memuat SELECT, INSERT, UPDATE, DELETE, REPLACE dan perintah program";
}

// Why one statement (not a gateway command) may not run, or "".
std::string sql_refusal(const std::string& statement) {
  if (executable_comment(statement))
    return "Komentar yang dijalankan (/*! ... */) tidak diizinkan di dalam permintaan";
  std::string_view head = trim_left(statement);
  if (starts_with(head, kCekDulu)) {
    const std::string rest(head.substr(kCekDulu.size()));
    size_t sep = rest.find(kCekSeparator);
    if (sep == std::string::npos) return "Perintah #CEK_DULU_ tanpa #__NEWLINE__#";
    const std::string check = rest.substr(0, sep), action = rest.substr(sep + kCekSeparator.size());
    if (!head_is(head_words(check, 1), "SELECT")) return not_allowed(check);
    if (std::string why = sql_refusal(action); !why.empty()) return why;
    return data_statement(head_words(action, 1)) ? "" : not_allowed(action);
  }
  const std::string upper_head = upper(head.substr(0, 64));
  if (starts_with(head, "#") || (starts_with(upper_head, "SELECT KODE") && upper(trim(head)).ends_with(" BARU")))
    return "Perintah tidak dikenal: " + std::string(head.substr(0, 60));
  if (data_statement(head_words(statement, 1)) || schema_change(statement)) return "";
  return not_allowed(statement);
}

// Why the request cannot run as one whole, or "". Looks at every statement before any runs.
std::string refusal(const std::vector<std::string>& statements) {
  size_t code_statements = 0;
  const std::string* ddl = nullptr;
  for (const auto& st : statements) {
    if (const PerintahGateway* p = cari_perintah(st)) {
      if (std::string why = periksa_perintah(st, *p); !why.empty()) return why;
      ++code_statements;
      continue;
    }
    if (executable_comment(st)) return "Komentar yang dijalankan (/*! ... */) tidak diizinkan di dalam permintaan";
    if (blank(code_text(st))) continue;
    if (std::string why = sql_refusal(st); !why.empty()) return why;
    ++code_statements;
    if (!ddl && schema_change(st)) ddl = &st;
  }
  if (ddl && code_statements > 1)
    return "Perintah " + head_words(*ddl, 1) + " mengubah struktur tabel dan harus dikirim sendiri, "
           "tidak bersama perintah lain";
  return "";
}

}  // namespace

std::vector<std::string> split_statements(const std::string& perintah) {
  std::vector<std::string> out;
  size_t start = 0;
  scan(perintah,
       [&](size_t i) {
         if (perintah[i] != ';') return;
         out.push_back(perintah.substr(start, i - start));
         start = i + 1;
       },
       [](size_t) {});
  out.push_back(perintah.substr(start));
  return out;
}

namespace {

// A query that only reads the data, whatever it leaves in its session (user variables: the session
// is reset after such a request): it may run on any connection, beside other such queries.
bool reads_only(const Request& request) {
  if (request.execute) return false;
  for (const auto& st : split_statements(request.perintah)) {
    if (!read_only(st)) return false;
    std::string code = upper(code_text(st));
    if (code.find("LOCK") != std::string::npos || code.find("LAST_INSERT_ID") != std::string::npos) return false;
  }
  return true;
}

}  // namespace

SisaSesi sisa_sesi(const Request& request) {
  SisaSesi sisa = SisaSesi::tidak_ada;
  for (const auto& st : split_statements(request.perintah)) {
    // the program's own commands and number requests only read and write rows
    if (cari_perintah(st)) {
      sisa = SisaSesi::id_baru;
      continue;
    }
    // (what literals hold is no code)
    const std::string code = upper(hide_literals(code_text(st)));
    if (blank(code)) continue;
    // user variables, the generated id set or read, named locks (GET_LOCK, RELEASE_LOCK, ...)
    if (code.find('@') != std::string::npos || code.find("LAST_INSERT_ID") != std::string::npos ||
        code.find("_LOCK") != std::string::npos)
      return SisaSesi::sesi;
    if (read_only(st)) continue;
    const std::string_view head = trim_left(st);
    const bool data = starts_with(head, kCekDulu) || data_statement(head_words(st, 1));
    if (!data) return SisaSesi::sesi;  // a schema change, or what the request was refused for
    sisa = SisaSesi::id_baru;  // an insert leaves its generated id
  }
  return sisa;
}

const char* const kPermintaanTerlaluBesar = "Permintaan terlalu besar (lebih dari 17 MiB)";

std::string tolak_permintaan(std::string_view teks) {
  if (teks.size() > kBatasPermintaan) return kPermintaanTerlaluBesar;
  // Brackets count outside texts only; a text may hold any of them, and an escaped quote.
  std::size_t dalam = 0;
  bool di_teks = false;
  for (std::size_t i = 0; i < teks.size(); ++i) {
    const char c = teks[i];
    if (di_teks) {
      if (c == '\\') ++i;
      else if (c == '"') di_teks = false;
    } else if (c == '"') {
      di_teks = true;
    } else if (c == '[' || c == '{') {
      if (++dalam > kKedalamanPermintaan)
        return "Permintaan bersarang terlalu dalam (lebih dari " + std::to_string(kKedalamanPermintaan) + " tingkat)";
    } else if ((c == ']' || c == '}') && dalam > 0) {
      --dalam;
    }
  }
  return "";
}

std::optional<Request> parse_request(const std::string& envelope_json, std::string& error) {
  return parse_request(nlohmann::json::parse(envelope_json, nullptr, false), error);
}

std::optional<Request> parse_request(const nlohmann::json& j, std::string& error) {
  if (j.is_discarded() || !j.is_object()) {
    error = "Permintaan bukan objek JSON";
    return std::nullopt;
  }
  auto perintah = j.find("perintah");
  if (perintah == j.end() || !perintah->is_string()) {
    error = "Permintaan tanpa \"perintah\"";
    return std::nullopt;
  }
  Request r;
  r.perintah = perintah->get<std::string>();
  auto mode = j.find("mode");
  r.execute = mode != j.end() && mode->is_string() && mode->get<std::string>() == "execute";
  if (!r.execute) {
    auto tabel = j.find("tabel");
    if (tabel == j.end() || !tabel->is_string()) {
      error = "Permintaan query tanpa \"tabel\"";
      return std::nullopt;
    }
    std::string names = tabel->get<std::string>();
    for (size_t start = 0;;) {
      size_t semi = names.find(';', start);
      r.tabel.push_back(names.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
  }
  return r;
}

namespace {
// How long to wait before the attempt after `attempt` of a request a lock conflict undid.
std::chrono::milliseconds pause_before_retry(int attempt);
// One run of a request's statements; `conflict` is set when a lock conflict undid it.
RequestOutcome run_once(Session& session, const Request& request, const RequestContext& ctx,
                        const std::vector<std::string>& statements, bool transaction, bool& conflict);
// run_once, again from the start after a lock conflict.
RequestOutcome run_retried(Session& session, const Request& request, const RequestContext& ctx,
                           const std::vector<std::string>& statements, bool transaction);
}  // namespace

RequestOutcome proses_perintah(Session& session, const Request& request, const RequestContext& ctx) {
  std::vector<std::string> statements = split_statements(request.perintah);
  if (std::string why = refusal(statements); !why.empty()) {
    print_line(trace_text(why));
    return {false, why};
  }
  if (request.execute)
    statements.erase(std::remove_if(statements.begin(), statements.end(),
                                    [](const std::string& s) { return blank(code_text(s)); }),
                     statements.end());
  else if (statements.size() > request.tabel.size())
    return {false, "Jumlah perintah (" + std::to_string(statements.size()) + ") lebih banyak dari nama tabel (" +
                       std::to_string(request.tabel.size()) + ")"};
  if (statements.empty()) return {true, "OK"};

  // Requests that only read need no transaction: that spares two round trips per list page.
  const bool transaction = request.execute || !std::all_of(statements.begin(), statements.end(), read_only);
  return run_retried(session, request, ctx, statements, transaction);
}

RequestOutcome jalankan_transaksi(Session& session, const std::vector<std::string>& statements,
                                  const RequestContext& ctx) {
  return run_retried(session, Request{true, "", {}}, ctx, statements, true);
}

namespace {

RequestOutcome run_retried(Session& session, const Request& request, const RequestContext& ctx,
                           const std::vector<std::string>& statements, bool transaction) {
  // A request that MySQL rolled back as a deadlock victim, or whose lock wait timed out, was
  // undone whole and never reached its commit: it is run again from the start, a few times, after
  // a pause that grows with each attempt and differs between workstations so that they do not
  // collide again (under two seconds in all).
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    bool conflict = false;
    RequestOutcome out = run_once(session, request, ctx, statements, transaction, conflict);
    if (!conflict || attempt == kAttempts) return out;
    print_line("Transaksi bentrok dengan transaksi lain, diulang (" + std::to_string(attempt) + ")");
    std::this_thread::sleep_for(pause_before_retry(attempt));
  }
}

// 10, 20, 40 ... at most 320 ms, plus as much again at random. The generator is seeded per thread
// from the system's entropy: an unseeded one gives every workstation the same "random" pauses.
std::chrono::milliseconds pause_before_retry(int attempt) {
  thread_local std::minstd_rand engine{std::random_device{}()};
  const int base = std::min(10 << std::min(attempt - 1, 5), 320);
  return std::chrono::milliseconds(base + std::uniform_int_distribution<int>(0, base)(engine));
}

bool lock_conflict(unsigned code) { return code == ER_LOCK_DEADLOCK || code == ER_LOCK_WAIT_TIMEOUT; }

RequestOutcome run_once(Session& session, const Request& request, const RequestContext& ctx,
                        const std::vector<std::string>& statements, bool transaction, bool& conflict) {
  try {
    if (transaction)
      session.begin();
    else
      session.ensure_open();
  } catch (const SqlError& e) {
    print_line(trace_text(e.what()));
    return {false, e.what()};
  }
  Runner runner{session, ctx, session.variant() == Variant::Mysql4};
  std::string reply = request.execute ? "" : "{";
  std::string failures;
  bool first_member = true, committed = false;
  for (size_t i = 0; i < statements.size(); ++i) {
    try {
      if (request.execute) {
        // The plain statements in a row go out together, and the commit with the last of them:
        // the rows a save locks are held for no round trip but the one that commits them. The
        // first that fails stops the rest, the commit too, as one by one.
        std::size_t j = i;
        while (j < statements.size() && runner.bersama(statements[j])) ++j;
        if (j - i >= 2) {
          if (transaction && j == statements.size()) {
            try {
              runner.run_bersama(statements, i, j, true);
            } catch (const SqlError& e) {
              // The connection went with the commit on its way: whether the server got to it,
              // nobody here can tell.
              if (!connection_lost(e.code)) throw;
              print_line(trace_text(e.what()));
              return {false, e.what(), true};
            }
            committed = true;
            break;
          }
          runner.run_bersama(statements, i, j);
          i = j - 1;
          continue;
        }
        runner.run(statements[i], nullptr);
        continue;
      }
      // The result goes straight behind its name: a long result is never copied.
      const size_t mark = reply.size();
      if (!first_member) reply += ',';
      append_json_string(reply, request.tabel[i]);
      reply += ':';
      const size_t body = reply.size();
      try {
        runner.run(statements[i], &reply);
        // the reply object closes with one more byte
        if (ctx.batas_jawaban && reply.size() + 1 > ctx.batas_jawaban) throw JawabanTerlaluBesar(ctx.batas_jawaban);
      } catch (...) {
        reply.resize(mark);
        throw;
      }
      if (reply.size() == body) {  // a conditional statement adds nothing
        reply.resize(mark);
        continue;
      }
      first_member = false;
    } catch (const std::exception& e) {
      // MySQL quotes part of the statement in its failure text, and any literal may be a password
      // (an insert without column names says nothing of what it holds): none reaches the log.
      print_line(trace_text(e.what()));
      // several statements that fail are told one a line
      if (!failures.empty()) failures += '\n';
      failures += e.what();
      auto* sql = dynamic_cast<const SqlError*>(&e);
      if (transaction && sql && lock_conflict(sql->code)) {
        conflict = true;
        break;
      }
      // a reply over its bound is given up whole: the statements after it would only add to it
      if (request.execute || (sql && connection_lost(sql->code)) || dynamic_cast<const JawabanTerlaluBesar*>(&e))
        break;
    }
  }
  try {
    if (!failures.empty()) {
      if (transaction) session.exec("ROLLBACK");
      return {false, failures};
    }
    if (transaction && !committed) session.exec("COMMIT");
  } catch (const SqlError& e) {
    print_line(trace_text(e.what()));
    // The connection went while the server committed: whether it did, nobody here can tell.
    if (failures.empty() && connection_lost(e.code)) return {false, e.what(), true};
    return {false, failures.empty() ? std::string(e.what()) : failures};
  }
  if (request.execute) return {true, "OK"};
  reply += '}';
  return {true, std::move(reply)};
}

}  // namespace

namespace {

// Runs `request` on the worker of `conn`. On a side connection (`side`), a connection that cannot
// be opened sets `no_connection` instead of answering, so that the request can go elsewhere.
void post_request(const std::shared_ptr<MysqlConnection>& conn, std::shared_ptr<const Request> request,
                  RequestContext ctx, std::function<void(RequestOutcome)> done,
                  std::function<void(RequestOutcome&)> on_worker, bool side = false,
                  std::shared_ptr<bool> no_connection = nullptr) {
  auto outcome = std::make_shared<RequestOutcome>();
  conn->post(
      [outcome, request, side, no_connection, ctx = std::move(ctx), on_worker = std::move(on_worker)](Session& s) {
        if (side) {
          try {
            s.ensure_open();
          } catch (const std::exception& e) {
            print_line(e.what());
            *no_connection = true;
            return std::string();
          }
        }
        try {
          *outcome = proses_perintah(s, *request, ctx);
        } catch (const std::exception& e) {
          *outcome = {false, e.what()};
        }
        if (on_worker) on_worker(*outcome);
        // The client has its reply; the next request of any client starts from a clean session.
        switch (sisa_sesi(*request)) {
          case SisaSesi::sesi: s.reset_session(); break;
          case SisaSesi::id_baru: s.reset_insert_id(); break;
          case SisaSesi::tidak_ada: break;
        }
        return std::string();
      },
      [outcome, done = std::move(done)](std::string) { done(std::move(*outcome)); });
}

// The requests of the workstation's connection, started in the order they arrive. A request that
// only reads (a query of plain SELECTs, user variables allowed: the session is reset after it) may
// start while other such requests run, on whichever connection is free: the workstation's own or one of at most
// kSideConnections opened beside it when first needed. Any other request waits until every request
// before it has finished and runs alone, on the workstation's connection. Each request thus sees
// the writes of exactly the requests that arrived before it, as when all ran one after the other,
// while independent reads (a screen's batch sent as several requests, a list's page and its count)
// run side by side. Everything here happens on the main context.
class Lanes : public std::enable_shared_from_this<Lanes> {
 public:
  // Kept by `main` itself (MysqlConnection::scheduling): the side connections close with it.
  explicit Lanes(const std::shared_ptr<MysqlConnection>& main) : main_(main) { lanes_.emplace_back(); }

  static std::shared_ptr<Lanes> of(const std::shared_ptr<MysqlConnection>& main) {
    auto& slot = main->scheduling();
    if (!slot) slot = std::make_shared<Lanes>(main);
    return std::static_pointer_cast<Lanes>(slot);
  }

  void submit(Request request, RequestContext ctx, std::function<void(RequestOutcome)> done,
              std::function<void(RequestOutcome&)> on_worker) {
    const bool reads = reads_only(request);
    waiting_.push_back({reads, std::make_shared<const Request>(std::move(request)), std::move(ctx), std::move(done),
                        std::move(on_worker)});
    dispatch();
  }

  // A job of its own (an account operation) in the same order, alone on the workstation's connection.
  void submit_alone(std::function<std::string(Session&)> job, std::function<void(std::optional<std::string>)> done) {
    Waiting w{false, nullptr, {}, nullptr, nullptr};
    w.job = std::move(job);
    w.job_done = std::move(done);
    waiting_.push_back(std::move(w));
    dispatch();
  }

 private:
  static constexpr size_t kSideConnections = 2;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  struct Lane {
    std::shared_ptr<MysqlConnection> side;  // null for the workstation's connection (lane 0)
    bool busy = false;
    bool usable = true;  // false: a side connection that could not be opened
  };
  struct Waiting {
    bool reads;
    std::shared_ptr<const Request> request;
    RequestContext ctx;
    std::function<void(RequestOutcome)> done;
    std::function<void(RequestOutcome&)> on_worker;
    // Set instead of `request` for a job of submit_alone.
    std::function<std::string(Session&)> job = nullptr;
    std::function<void(std::optional<std::string>)> job_done = nullptr;
  };

  std::weak_ptr<MysqlConnection> main_;
  std::vector<Lane> lanes_;
  std::deque<Waiting> waiting_;
  size_t running_ = 0;
  bool alone_ = false;  // the running request must have the connections to itself

  void dispatch() {
    while (!waiting_.empty()) {
      size_t lane = 0;
      if (waiting_.front().reads) {
        if (alone_ || (lane = free_lane()) == kNone) return;
      } else if (running_ > 0) {
        return;
      }
      std::shared_ptr<MysqlConnection> conn = lane == 0 ? main_.lock() : lanes_[lane].side;
      Waiting job = std::move(waiting_.front());
      waiting_.pop_front();
      if (conn) {
        start(lane, conn, std::move(job));
        continue;
      }
      // the workstation's connection was closed while this request waited
      if (job.job) {
        job.job_done(std::nullopt);
        continue;
      }
      RequestOutcome out{false, kNotConnected};
      if (job.on_worker) job.on_worker(out);
      job.done(std::move(out));
    }
  }

  size_t free_lane() {
    for (size_t i = 0; i < lanes_.size(); ++i)
      if (lanes_[i].usable && !lanes_[i].busy) return i;
    if (lanes_.size() > kSideConnections) return kNone;
    auto main = main_.lock();
    if (!main) return kNone;
    lanes_.push_back({main->sibling()});
    return lanes_.size() - 1;
  }

  void start(size_t lane, const std::shared_ptr<MysqlConnection>& conn, Waiting job) {
    lanes_[lane].busy = true;
    ++running_;
    alone_ = !job.reads;
    auto self = shared_from_this();
    if (job.job) {
      auto run = std::move(job.job);
      return conn->post(std::move(run), [self, lane, done = std::move(job.job_done)](std::string result) {
        self->lanes_[lane].busy = false;
        --self->running_;
        self->alone_ = false;
        self->dispatch();
        done(std::move(result));
      });
    }
    auto no_connection = std::make_shared<bool>(false);
    auto request = job.request;
    auto ctx = job.ctx;
    auto on_worker = job.on_worker;
    auto finished = [self, lane, no_connection, job = std::move(job)](RequestOutcome out) mutable {
      self->lanes_[lane].busy = false;
      --self->running_;
      if (!job.reads) self->alone_ = false;
      if (*no_connection) {
        // The server takes no more connections, say: this request and the reads after it keep to
        // the connections there are.
        self->lanes_[lane].usable = false;
        self->lanes_[lane].side.reset();
        self->waiting_.push_front(std::move(job));
        return self->dispatch();
      }
      self->dispatch();
      job.done(std::move(out));
    };
    post_request(conn, std::move(request), std::move(ctx), std::move(finished), std::move(on_worker), lane > 0,
                 no_connection);
  }
};

}  // namespace

void run_request(std::shared_ptr<MysqlConnection> conn, Request request, RequestContext ctx,
                 std::function<void(RequestOutcome)> done,
                 std::function<void(RequestOutcome&)> on_worker) {
  if (conn)
    return post_request(conn, std::make_shared<const Request>(std::move(request)), std::move(ctx), std::move(done),
                        std::move(on_worker));
  conn = current_connection();
  if (!conn) {
    print_line(kNotConnected);
    RequestOutcome out{false, kNotConnected};
    if (on_worker) on_worker(out);
    done(std::move(out));
    return;
  }
  Lanes::of(conn)->submit(std::move(request), std::move(ctx), std::move(done), std::move(on_worker));
}

void run_alone(const std::shared_ptr<MysqlConnection>& conn, std::function<std::string(Session&)> job,
               std::function<void(std::optional<std::string>)> done) {
  Lanes::of(conn)->submit_alone(std::move(job), std::move(done));
}

void run_envelope(std::shared_ptr<MysqlConnection> conn, const std::string& envelope_json,
                  RequestContext ctx, std::function<void(RequestOutcome)> done) {
  std::string error;
  std::optional<Request> request = parse_request(envelope_json, error);
  if (!request) {
    done({false, error});
    return;
  }
  run_request(std::move(conn), std::move(*request), std::move(ctx), std::move(done));
}

}  // namespace vr::relay
