// The local shop of ./run.sh (scripts/local-shop.sh) as a new user meets it: beside the MariaDB that
// installing mariadb-server starts on port 3306 of a machine with systemd, whose root signs in only
// through its socket; in a second checkout; with a config.ini that another run wrote. Each test has
// a network namespace of its own (`ip netns`, which takes root), so that its port 3306 is nobody
// else's, and a home folder of its own; every server it starts is stopped by its pid at the end,
// also when it fails.
#include <gtest/gtest.h>
#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ini.h"
#include "support/folder_sementara.h"
#include "support/perintah.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Hasil = vrtest::HasilPerintah;
using vrtest::jalankan;

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

// `text` with the line that starts with `start` replaced by `line`.
std::string with_line(std::string text, const std::string& start, const std::string& line) {
  const size_t at = text.find("\n" + start);
  if (at == std::string::npos) return text;
  const size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at - 1, line);
}

// A value of a MySQL option file as ./run.sh reads it ("key=value").
std::string option(const fs::path& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "<no " + key + " in " + file.string() + ">";
}

std::string mariadbd() { return fs::exists("/usr/sbin/mariadbd") ? "/usr/sbin/mariadbd" : "mariadbd"; }

class LocalShop : public testing::Test {
 protected:
  std::string ns = "vrtoko-" + std::to_string(getpid());
  bool ns_made = false;
  fs::path base = vrtest::folder_sementara();  // short: the sockets of its servers lie below it
  fs::path home = base / "home";
  fs::path config = home / "Dokumen/config.ini";
  fs::path apt;  // the server that installing mariadb-server started, when the test has one
  std::vector<fs::path> checkouts;

  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "needs root: it starts MariaDB servers on port 3306 of a private network namespace "
                      "(ip netns), which only root may make; CI runs the tests as root";
    const Hasil made = jalankan({"ip", "netns", "add", ns});
    ASSERT_TRUE(made.ok()) << "ip netns add: " << made.err;
    ns_made = true;
    const Hasil lo = in_ns({"ip", "link", "set", "lo", "up"});
    ASSERT_TRUE(lo.ok()) << lo.err;
    // a desktop session's documents folder
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumen\"\n";
  }

  void TearDown() override {
    for (const fs::path& c : checkouts) stop(c);
    if (!apt.empty()) stop_pid(apt / "mysqld.pid");
    if (!ns_made) return;
    // whatever still runs in the namespace was started here
    std::istringstream left(jalankan({"ip", "netns", "pids", ns}).out);
    for (pid_t pid; left >> pid;) kill(pid, SIGKILL);
    jalankan({"ip", "netns", "del", ns});
    // the next test of this process starts from nothing
    for (const fs::path& c : checkouts) fs::remove_all(c);
    fs::remove_all(home);
    if (!apt.empty()) fs::remove_all(apt);
  }

  Hasil in_ns(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), {"ip", "netns", "exec", ns});
    return jalankan(args, env);
  }

  // A checkout of the files the local shop takes.
  fs::path checkout(const std::string& name) {
    const fs::path dir = base / name;
    const fs::path src = vrtest::source_dir();
    fs::create_directories(dir / "assets");
    fs::copy(src / "scripts", dir / "scripts", fs::copy_options::recursive);
    fs::copy(src / "db", dir / "db", fs::copy_options::recursive);
    fs::copy_file(src / "assets/config.ini", dir / "assets/config.ini");
    checkouts.push_back(dir);
    return dir;
  }

  // scripts/local-shop.sh of a checkout, run as the user would, in the namespace.
  Hasil shop(const fs::path& checkout) {
    return in_ns({"bash", (checkout / "scripts/local-shop.sh").string()},
                 {std::string("PATH=") + g_getenv("PATH"), "HOME=" + home.string(), "LANG=C.UTF-8"});
  }

  void stop(const fs::path& checkout) {
    jalankan({"bash", (checkout / "scripts/test-db.sh").string(), "stop", (checkout / ".run/mariadb").string()});
  }

  // A statement through the program's account over TCP in the namespace, as the program signs in:
  // its one result, or the client's refusal.
  std::string sql(int port, const std::string& user, const std::string& password, const std::string& statement) {
    const Hasil r = in_ns({"mariadb", "--no-defaults", "--protocol=TCP", "-h127.0.0.1", "-P" + std::to_string(port),
                         "-u" + user, "-N", "-B", "-e", statement, "toko_1_3"},
                        {std::string("PATH=") + g_getenv("PATH"), "MYSQL_PWD=" + password});
    return r.ok() ? trimmed(r.out) : "refused: " + r.err;
  }

  // The same through a server's socket.
  std::string sql_socket(const fs::path& socket, const std::string& user, const std::string& password,
                         const std::string& statement) {
    const Hasil r = jalankan({"mariadb", "--no-defaults", "--socket=" + socket.string(), "-u" + user, "-N", "-B", "-e",
                       statement},
                      {std::string("PATH=") + g_getenv("PATH"), "MYSQL_PWD=" + password});
    return r.ok() ? trimmed(r.out) : "refused: " + r.err;
  }

  // config.ini as the program reads it.
  IniConfig ini() {
    std::string why;
    std::optional<IniConfig> c = IniConfig::parse(read(config), &why);
    if (!c) ADD_FAILURE() << "the program cannot read " << config << ": " << why;
    return c.value_or(*IniConfig::parse(""));
  }
  std::string value(const std::string& key) { return ini().get("database", key).value_or("<no " + key + ">"); }

  // A MariaDB as installing mariadb-server starts it: port 3306, root only through its socket.
  void start_apt_server() {
    apt = base / "apt";
    fs::create_directories(apt);
    const Hasil installed =
        jalankan({"mariadb-install-db", "--no-defaults", "--datadir=" + (apt / "data").string(), "--user=root",
             "--auth-root-authentication-method=socket", "--skip-test-db"});
    ASSERT_TRUE(installed.ok()) << installed.out << installed.err;
    const Hasil started = jalankan(
        {"bash", "-c", "setsid \"$@\" >/dev/null 2>&1 &", "-", "ip", "netns", "exec", ns, mariadbd(), "--no-defaults",
         "--datadir=" + (apt / "data").string(), "--socket=" + (apt / "mysqld.sock").string(), "--port=3306",
         "--bind-address=127.0.0.1", "--pid-file=" + (apt / "mysqld.pid").string(), "--user=root",
         "--log-error=" + (apt / "error.log").string()});
    ASSERT_TRUE(started.ok()) << started.err;
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (sql_socket(apt / "mysqld.sock", "root", "", "select 1") != "1") {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << read(apt / "error.log");
      std::this_thread::sleep_for(200ms);
    }
    const Hasil root_over_tcp = in_ns({"mariadb", "--no-defaults", "-uroot", "-h127.0.0.1", "-P3306", "-e", "select 1"});
    ASSERT_FALSE(root_over_tcp.ok()) << "root of the server on 3306 signs in over TCP";
  }

  void stop_pid(const fs::path& pidfile) {
    std::ifstream in(pidfile);
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(100ms);
    kill(pid, SIGKILL);
  }
};

TEST_F(LocalShop, BesideAServerOnPort3306ThatLetsRootInOnlyThroughItsSocket) {
  start_apt_server();
  const fs::path a = checkout("a");
  const Hasil first = shop(a);
  ASSERT_TRUE(first.ok()) << first.out << first.err;
  const std::string server_line =
      "Port 3306 is taken by another server, which is left alone: this checkout's own MariaDB runs on "
      "127.0.0.1:3307 (socket .run/mariadb/mysqld.sock, data in .run/mariadb)\n";
  EXPECT_EQ(first.out.rfind(server_line, 0), 0u) << first.out;
  EXPECT_NE(first.out.find("Wrote " + config.string() + " for the local MariaDB"), std::string::npos) << first.out;

  // config.ini in the documents folder, readable only by its owner, names the account it made
  EXPECT_EQ(fs::status(config).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(value("username"), "varnoretail");
  const std::string password = value("password");
  EXPECT_GE(password.size(), 20u);
  EXPECT_EQ(sql(3307, "varnoretail", password, "select nama from setup_perusahaan"), "TOKO SUMBER REJEKI");
  // the demo shop's administrator signs in with the password printed once
  const size_t at = first.out.find("user admin  password ");
  ASSERT_NE(at, std::string::npos) << first.out;
  const std::string admin = first.out.substr(at + 21, 12);
  EXPECT_EQ(sql(3307, "varnoretail", password,
                "select count(*) from karyawan where kode='admin' and password=md5('" + admin + "')"),
            "1");
  // ./run.sh points the program at the socket and the stand-ins at the port, with that account
  const fs::path cnf = a / ".run/shop.cnf";
  EXPECT_EQ(option(cnf, "port"), "3307");
  EXPECT_EQ(option(cnf, "user"), "varnoretail");
  EXPECT_EQ(option(cnf, "password"), password);
  EXPECT_EQ(sql_socket(option(cnf, "socket"), "varnoretail", password, "select count(*) from toko_1_3.karyawan"),
            "2");
  // the other server keeps what it had
  const fs::path apt_socket = apt / "mysqld.sock";
  EXPECT_EQ(sql_socket(apt_socket, "root", "", "select count(*) from information_schema.schemata where schema_name='toko_1_3'"),
            "0");
  EXPECT_EQ(sql_socket(apt_socket, "root", "", "select count(*) from mysql.user where user='varnoretail'"), "0");

  // the next start finds everything as it was left
  const std::string written = read(config);
  const Hasil again = shop(a);
  ASSERT_TRUE(again.ok()) << again.out << again.err;
  EXPECT_EQ(again.out, server_line);
  EXPECT_EQ(read(config), written);
}

TEST_F(LocalShop, ASecondCheckoutSignsInWithTheConfigOfTheFirstAndEachShopKeepsItsData) {
  const fs::path a = checkout("a"), b = checkout("b");
  const Hasil first = shop(a);
  ASSERT_TRUE(first.ok()) << first.out << first.err;
  EXPECT_EQ(first.out.rfind("Local MariaDB of this checkout on 127.0.0.1:3306 (socket .run/mariadb/mysqld.sock, data "
                            "in .run/mariadb)\n",
                            0),
            0u)
      << first.out;
  // the user's own settings, and a customer of the first shop
  write(config, with_line(with_line(read(config), "theme = ", "theme = light"), "kode_cabang = ", "kode_cabang = KLU"));
  const std::string settings = read(config);
  const std::string password = value("password");
  ASSERT_EQ(sql(3306, "varnoretail", password, "insert into pelanggan (kode, nama) values ('UJI-1', 'Pelanggan Uji')"),
            "");

  // while the first checkout's server runs, the second signs in there with config.ini as it is
  const Hasil beside = shop(b);
  ASSERT_TRUE(beside.ok()) << beside.out << beside.err;
  EXPECT_EQ(beside.out, "Using the database server already running on 127.0.0.1:3306, where the account "
                        "'varnoretail' of " + config.string() + " signs in\n");
  EXPECT_FALSE(fs::exists(b / ".run/mariadb/data"));
  EXPECT_EQ(option(b / ".run/shop.cnf", "port"), "3306");
  EXPECT_EQ(option(b / ".run/shop.cnf", "socket"), "");

  // without it, the second checkout's own server takes the password config.ini holds
  stop(a);
  const Hasil own = shop(b);
  ASSERT_TRUE(own.ok()) << own.out << own.err;
  EXPECT_NE(own.out.find("Reused the password that " + config.string() + " holds"), std::string::npos) << own.out;
  EXPECT_EQ(read(config), settings);
  EXPECT_EQ(option(b / ".run/mariadb/program.cnf", "password"), password);
  EXPECT_EQ(sql(3306, "varnoretail", password, "select count(*) from pelanggan where kode='UJI-1'"), "0");

  // and the first one's again, with its customer
  stop(b);
  const Hasil back = shop(a);
  ASSERT_TRUE(back.ok()) << back.out << back.err;
  EXPECT_EQ(back.out.find("Created"), std::string::npos) << back.out;
  EXPECT_EQ(read(config), settings);
  EXPECT_EQ(sql(3306, "varnoretail", password, "select nama from pelanggan where kode='UJI-1'"), "Pelanggan Uji");
}

TEST_F(LocalShop, AConfigIniThatDisagreesWithTheAccountIsMadeToAgree) {
  const fs::path a = checkout("a");
  const Hasil first = shop(a);
  ASSERT_TRUE(first.ok()) << first.out << first.err;
  const std::string written = with_line(read(config), "theme = ", "theme = light");
  const fs::path program_cnf = a / ".run/mariadb/program.cnf";
  enum Outcome { renewed, reused, left };
  const struct {
    const char* user;
    const char* password;
    Outcome outcome;
    const char* says;
  } cases[] = {
      {"varnoretail", "", renewed, "Renewed the account in "},
      {"root", "", renewed, "Renewed the account in "},  // from before the program had its own account
      {"varnoretail", "ra'ha\\sia 9", reused, "Reused the password that "},
      {"kasir_db", "x", left, "signs in as 'kasir_db', not with the account varnoretail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " / " + c.password);
    auto account = [&](const std::string& user, const std::string& password) {
      return with_line(with_line(written, "username = ", "username = " + user), "password = ", "password = " + password);
    };
    write(config, account(c.user, c.password));
    const Hasil r = shop(a);
    ASSERT_TRUE(r.ok()) << r.out << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    const std::string program_password = option(program_cnf, "password");
    // every other line as the user left it, the file as private as before
    const std::string expected = c.outcome == renewed  ? account("varnoretail", program_password)
                                 : c.outcome == reused ? account("varnoretail", c.password)
                                                       : account(c.user, c.password);
    EXPECT_EQ(read(config), expected);
    EXPECT_EQ(fs::status(config).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    if (c.outcome == reused) {
      EXPECT_EQ(program_password, c.password);
    }
    // the account signs in with what config.ini (or, left alone, program.cnf) holds
    const std::string password = c.outcome == left ? program_password : value("password");
    EXPECT_EQ(sql(3306, "varnoretail", password, "select count(*) from karyawan"), "2");
  }
}

}  // namespace
