// The MariaDB that the tests and ./run.sh start is locked down as a shop's server should be: root
// only through the socket as the operating system user, the program's account only on its own
// tables, and no files outside the server's own folder.
#include <gtest/gtest.h>
#include <mysql.h>

#include <memory>
#include <string>

#include "support/test_db.h"
#include "support/test_env.h"

namespace {

using Handle = std::unique_ptr<MYSQL, void (*)(MYSQL*)>;

// A connection over TCP, or nullptr with the server's refusal in `why`.
Handle tcp(const std::string& user, const std::string& pass, std::string& why) {
  Handle h(mysql_init(nullptr), mysql_close);
  if (!mysql_real_connect(h.get(), "127.0.0.1", user.c_str(), pass.c_str(), nullptr, vrtest::db_port(), nullptr, 0)) {
    why = mysql_error(h.get());
    return Handle(nullptr, mysql_close);
  }
  return h;
}

TEST(LocalDatabase, RootOnlyThroughTheSocketAndTheProgramOnlyOnItsTables) {
  vrtest::fresh_database("insert into barang (kode, nama) values ('B1', 'Sabun')");
  std::string why;
  for (const char* pass : {"", "root"}) {
    EXPECT_FALSE(tcp("root", pass, why)) << "root over TCP with password '" << pass << "'";
    EXPECT_NE(why.find("Access denied"), std::string::npos) << why;
  }
  EXPECT_FALSE(tcp(vrtest::program_user(), "", why)) << "the program's account without its password";
  EXPECT_GE(vrtest::program_password().size(), 20u);

  Handle program = tcp(vrtest::program_user(), vrtest::program_password(), why);
  ASSERT_TRUE(program) << why;
  auto runs = [&](const std::string& sql) {
    const bool ok = mysql_query(program.get(), sql.c_str()) == 0;
    if (MYSQL_RES* r = mysql_store_result(program.get())) mysql_free_result(r);
    return ok;
  };
  EXPECT_TRUE(runs("select nama from toko_1_3.barang"));
  EXPECT_TRUE(runs("update toko_1_3.barang set toko=toko+1 where kode='B1'"));
  EXPECT_TRUE(runs("alter table toko_1_3.barang add index nx_uji (nama)"));  // the schema update
  for (const char* refused : {"select user from mysql.user", "create database lain", "drop table toko_1_3.barang",
                              "select nama from toko_1_3.barang into outfile 'barang.txt'",
                              "grant select on toko_1_3.* to 'tamu'@'%'", "set global sql_mode=''",
                              "create user 'tamu'@'%'"}) {
    EXPECT_FALSE(runs(refused)) << refused;
  }
  // load_file without the privilege gives NULL rather than an error
  ASSERT_EQ(mysql_query(program.get(), "select load_file('/etc/passwd') is null"), 0);
  MYSQL_RES* r = mysql_store_result(program.get());
  ASSERT_TRUE(r);
  EXPECT_STREQ(mysql_fetch_row(r)[0], "1");
  mysql_free_result(r);
  // the server reads and writes files only in its own folder
  EXPECT_NE(vrtest::query_value("select @@secure_file_priv"), "");
}

}  // namespace
