/*
 * Works on the test database as the administrator, to prepare data and look at results.
 * fresh_database() drops and recreates toko_1_3, then loads the schema and the caller's SQL; the
 * other calls need that database to exist. Work goes through short-lived Conn objects, so session
 * state such as user variables or an open transaction does not carry over from one call to the
 * next. SQL and connection failures surface as std::runtime_error.
 */
#include "test_db.h"

#include <mysql.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "test_env.h"

namespace vrtest {
namespace {

struct Conn {
  MYSQL* h = nullptr;
  explicit Conn(const char* db) {
    h = mysql_init(nullptr);
    unsigned int timeout = 10;
    mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // the administrator: this operating system user through the server's socket
    if (!mysql_real_connect(h, "localhost", admin_user().c_str(), nullptr, db, 0, db_socket().c_str(),
                            CLIENT_MULTI_STATEMENTS)) {
      // The message is copied before the handle that owns it is closed. The close is needed here
      // because a constructor that throws gets no destructor call.
      std::string err = mysql_error(h);
      mysql_close(h);
      throw std::runtime_error("test database unreachable through " + db_socket() + ": " + err);
    }
  }
  ~Conn() { mysql_close(h); }

  // Runs all statements; returns the rows of the last result set.
  Rows run(const std::string& sql) {
    if (mysql_real_query(h, sql.data(), sql.size()) != 0)
      throw std::runtime_error(std::string("SQL failed: ") + mysql_error(h) + "\n" + sql.substr(0, 400));
    Rows rows;
    for (;;) {
      if (MYSQL_RES* res = mysql_store_result(h)) {
        // Rows of an earlier result set are dropped; a statement without a result set leaves them
        // as they are.
        rows.clear();
        unsigned n = mysql_num_fields(res);
        while (MYSQL_ROW r = mysql_fetch_row(res)) {
          unsigned long* len = mysql_fetch_lengths(res);
          Row row;
          // The explicit length keeps values holding zero bytes whole, and SQL NULL becomes the
          // text "<NULL>" to tell it from an empty string.
          for (unsigned i = 0; i < n; ++i) row.push_back(r[i] ? std::string(r[i], len[i]) : "<NULL>");
          rows.push_back(std::move(row));
        }
        // No result although the statement has columns means that fetching it failed, unlike an
        // INSERT, which has none.
        mysql_free_result(res);
      } else if (mysql_field_count(h) != 0) {
        throw std::runtime_error(std::string("SQL failed: ") + mysql_error(h));
      }
      // 0 means another result follows, -1 that there are no more, and a positive value that a
      // later statement failed.
      int next = mysql_next_result(h);
      if (next > 0) throw std::runtime_error(std::string("SQL failed: ") + mysql_error(h) + "\n" + sql.substr(0, 400));
      if (next < 0) break;
    }
    return rows;
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void fresh_database(const std::string& extra_sql) {
  {
    // Connects without a default database, since toko_1_3 may not exist yet.
    Conn c(nullptr);
    c.run("DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
  }
  Conn c("toko_1_3");
  std::string schema = read_file(source_dir() + "/db/schema.sql");
  // A blank text is skipped because the server refuses an empty query.
  if (schema.find_first_not_of(" \t\r\n") != std::string::npos) c.run(schema);
  if (!extra_sql.empty()) c.run(extra_sql);
}

void exec_sql(const std::string& sql) { Conn("toko_1_3").run(sql); }

Rows query_sql(const std::string& sql) { return Conn("toko_1_3").run(sql); }

std::string query_value(const std::string& sql) {
  Rows r = query_sql(sql);
  return (r.empty() || r[0].empty()) ? std::string() : r[0][0];
}

}  // namespace vrtest
