#pragma once
// The gateway client against real servers: the web gateway stand-in as a child process (modes
// "web" and "p2p") and the program's relay over the workstation's MySQL connection (modes
// "mysql4" and "mysql5"), both on the private test database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include <giomm.h>
#include <glibmm.h>
#include <nlohmann/json.hpp>

#include "global/config.h"
#include "global/nomor/nomor_stasiun.h"
#include "global/pergerakan.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "global/server.h"
#include "support/service_host.h"
#include "support/test_db.h"
#include "support/test_env.h"

namespace gatewaytest {

inline const char* kApi = "API-GW-1";

inline unsigned env_port(const char* name) {
  const char* v = std::getenv(name);
  return v ? static_cast<unsigned>(std::atoi(v)) : 0;
}

// The rows of `queries` (counts, stock, balances) as one text, each cell followed by `sel` and each
// row by `baris`: taken before and after a save, it shows that a refused one wrote nothing.
inline std::string potret(std::initializer_list<const char*> queries, const std::string& sel = "|",
                          const std::string& baris = "\n") {
  std::string out;
  for (const char* sql : queries)
    for (const auto& row : vrtest::query_sql(sql)) {
      for (const auto& c : row) out += c + sel;
      out += baris;
    }
  return out;
}

// Everything a sale moves (stock, cash, receivables, serials, branch stock, its rows), as one text
// to compare before and after.
inline std::string keadaan() {
  return potret({"select kode,toko,gudang from barang order by kode", "select kode,saldo from kas order by kode",
                 "select kode,saldo_piutang from pelanggan order by kode",
                 "select kd_barang,sn,status,lokasi from serialnumber order by id",
                 "select kd_barang,kd_cabang,toko,gudang from stok_di_cabang order by kd_barang,kd_cabang",
                 "select count(*) from penjualan", "select count(*) from itempenjualan", "select count(*) from labarugi",
                 "select count(*) from item_jual_serial", "select count(*) from itempenjualan_paket"});
}

// web_gateway_standin on VR_TEST_GATEWAY_PORT, on the database as it is now.
class Standin {
 public:
  explicit Standin(const std::vector<std::string>& extra = {}) {
    Gio::init();
    port_ = env_port("VR_TEST_GATEWAY_PORT");
    const auto exe = std::filesystem::path(vrtest::bundle_dir()).parent_path() / "stand-ins" / "web_gateway_standin";
    std::vector<std::string> argv{exe.string(), std::to_string(port_), "--api-code", kApi,
                                  "--db-port", std::to_string(vrtest::db_port()), "--db-user", vrtest::program_user()};
    setenv("VR_GATEWAY_DB_PASSWORD", vrtest::program_password().c_str(), 1);  // never on a command line
    argv.insert(argv.end(), extra.begin(), extra.end());
    Glib::spawn_async("", argv, Glib::SPAWN_DO_NOT_REAP_CHILD, Glib::SlotSpawnChildSetup(), &pid_);
    ready_ = vrtest::loop_until([this] {
      try {
        auto c = Gio::SocketClient::create()->connect(
            Gio::InetSocketAddress::create(Gio::InetAddress::create("127.0.0.1"), port_));
        c->close();
        return true;
      } catch (const Glib::Error&) {
        return false;
      }
    });
  }
  ~Standin() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    Glib::spawn_close_pid(pid_);
  }
  bool ready() const { return ready_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  Glib::Pid pid_ = 0;
  unsigned port_ = 0;
  bool ready_ = false;
};

// A fresh database with the program user "kasir" / `kPassword` (administrator level), the
// configuration of `mode`, and whatever serves that mode.
class GatewayTest : public ::testing::Test {
 protected:
  static constexpr const char* kPassword = "ra\"ha\\sia'";

  void start(const std::string& mode, const std::string& fixture_sql = "") {
    // releases an earlier test's forms could not send name numbers of the database replaced here
    lupakan_lepas_tertunda();
    vrtest::fresh_database("insert into karyawan (kode,password,nama,level) values ('kasir',md5('ra\"ha\\\\sia\\''),"
                           "'Kasir','ADMIN');" + fixture_sql);
    layani(mode);
  }

  // From now on the workstation works in `mode` on the database as it is: the stand-in or the
  // relay that serves it (the one that served before is stopped), signed in.
  void layani(const std::string& mode) {
    standin.reset();
    relay.reset();
    vr::relay::set_current_connection(nullptr);
    jenisserver = mode;
    kode_api = kApi;
    username_program = "kasir";
    password_program = kPassword;
    server = "127.0.0.1";
    username = vrtest::program_user();
    password = vrtest::program_password();
    if (mode == "web" || mode == "p2p") {
      standin = std::make_unique<Standin>(standin_args);
      ASSERT_TRUE(standin->ready());
      web_url = standin->url();
    } else {
      // the reservations carry this installation's id, as the program's relay stamps them: a
      // release sent again gives back only what that id holds
      vr::relay::set_relay_config_source([] {
        vr::relay::RelayConfig c{jenisserver, kode_api, web_url, username_program, password_program};
        c.stasiun = id_stasiun;
        return c;
      });
      relay = std::make_unique<vr::relay::RelayServer>();
      ASSERT_EQ(relay->start(vr::relay::relay_port()), "");
      // signing in opens the workstation's MySQL connection that the relay uses
      auto [text, failed] = login(username_program, password_program);
      ASSERT_FALSE(failed) << text;
      nlohmann::json reply = nlohmann::json::parse(text);
      ASSERT_EQ(reply["hasil"], "OK") << text;
      kode_api = reply["kd_api"];  // the sign-in's new relay code, as the login screen takes it
    }
  }

  void TearDown() override {
    standin.reset();
    relay.reset();
    vr::relay::set_current_connection(nullptr);
    vr::relay::set_relay_config_source(nullptr);
    jenisserver = kode_api = username_program = password_program = web_url = server = username = password = "";
  }

  static std::string send(const std::string& text, bool execute) {
    std::optional<std::string> reply;
    sendtoServer(text, execute, [&](const Reply& r) { reply = r.text; });
    EXPECT_TRUE(vrtest::loop_until([&] { return reply.has_value(); }, std::chrono::seconds(20)));
    return reply.value_or("<no reply>");
  }

  // Why a refused batch was refused, as the program reads it back: the message of the first of its
  // checks that holds now, "" when none does.
  static std::string alasan_ditolak(const std::vector<sql::Batch::Pemeriksaan>& cek) {
    std::optional<std::string> pesan;
    pergerakan::baca_pemeriksaan([](const std::string& q, ServerReply done) { sendtoServer(q, false, std::move(done)); },
                                 cek, [&](const std::string& p) { pesan = p; });
    EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, std::chrono::seconds(20)));
    return pesan.value_or("<no reply>");
  }

  template <typename Call>
  static std::string wait_reply(Call call) {
    std::optional<std::string> reply;
    call([&](const Reply& r) { reply = r.text; });
    EXPECT_TRUE(vrtest::loop_until([&] { return reply.has_value(); }, std::chrono::seconds(20)));
    return reply.value_or("<no reply>");
  }

  static std::pair<std::string, bool> login(const std::string& user, const std::string& pass) {
    std::optional<std::pair<std::string, bool>> got;
    login_user(user, pass, [&](const std::string& text, bool failed) { got.emplace(text, failed); });
    EXPECT_TRUE(vrtest::loop_until([&] { return got.has_value(); }, std::chrono::seconds(20)));
    return got.value_or(std::make_pair(std::string("<no reply>"), true));
  }

  std::vector<std::string> standin_args;  // further arguments of the web gateway stand-in
  std::unique_ptr<Standin> standin;
  std::unique_ptr<vr::relay::RelayServer> relay;
};

}  // namespace gatewaytest
