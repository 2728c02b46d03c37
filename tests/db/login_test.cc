// The login in mode "mysql5" through the real relay against the private MariaDB: what it loads,
// what it writes to config.ini, and what a refused login leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

#include "core/configuration_saving.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "global/relay/relay_server.h"
#include "gateway_fixture.h"
#include "relay_fixture.h"
#include "screens/home/menu.h"
#include "screens/login/login_screen_change_notifier.h"
#include "screens/setting/setting_change_notifier.h"
#include "screens/setting/tambah_setting.h"
#include "global/database/update_database.h"
#include "global/hak_akses.h"
#include "support/hak_uji.h"
#include "support/login_env.h"
#include "support/test_env.h"

namespace {

using relaytest::pump_until;

const char* kUsers = R"SQL(
UPDATE setup_perusahaan SET nama='TOKO UJI', alamat=CONCAT('Jl. Mawar 1', CHAR(13), CHAR(10), 'Sleman'),
  harga_jual_include_pajak_sebesar=11, ppn_otomatis_terisi_senilai=12.5, stok_boleh_minus='True';
UPDATE level SET form_kasir_otomatis='False' WHERE kode='ADMIN';
INSERT INTO level (kode, nama, f_penjualan_toko) VALUES ('KASIR', 'KASIR', 'True');
INSERT INTO karyawan (kode, password, nama, level) VALUES
  ('admin', MD5('rahasia"\\1'), 'Admin', 'ADMIN'),
  ('kasir', MD5('kasir'), 'Kasir', 'KASIR'),
  ('tamu', MD5('tamu'), 'Tamu', 'TIDAK_ADA');
)SQL";

class LoginTest : public ::testing::Test {
 protected:
  vrtest::LoginEnv env;
  std::vector<std::pair<std::string, std::string>> messages;

  void SetUp() override { env.start("login-config", kUsers); }
  // The config.ini writes a login started are through before the next test takes the folder.
  void TearDown() override { settle_config_writes(); }

  // config.ini writes run one after another: once this one is through, those before it are too.
  static void settle_config_writes() {
    bool written = false;
    simpan_config({}, [&](const std::string&) { written = true; });
    pump_until([&] { return written; });
  }

  std::unique_ptr<LoginScreenChangeNotifier> notifier() {
    return std::make_unique<LoginScreenChangeNotifier>(
        [this](const std::string& t, const std::string& m) { messages.emplace_back(t, m); });
  }
  // Signs `user` in afresh, as after a logout, and says whether the login completed.
  bool masuk(const std::string& user, const std::string& pass) {
    globaltheme().status_login = "belum_login";
    auto n = notifier();
    login(*n, user, pass);
    return n->berhasil_login;
  }
  // The settings screen's state, loaded through the gateway of the signed-in user.
  static void tunggu_setting(SettingChangeNotifier123& s) {
    pump_until([&] { return s.sudah_dimuat && !s.isLoading; });
    ASSERT_TRUE(s.sudah_dimuat);
  }
  static std::optional<PesanSetting> simpan_akses(SettingChangeNotifier123& s) {
    std::optional<std::optional<PesanSetting>> hasil;
    s.simpan_akses([&](std::optional<PesanSetting> p) { hasil = p; });
    pump_until([&] { return hasil.has_value(); });
    return hasil.value_or(PesanSetting{"<none>", "<no answer>"});
  }

  // Presses the login button and waits for the login to end either way.
  void login(LoginScreenChangeNotifier& n, const std::string& user, const std::string& pass) {
    sedang_login = true;
    n.login_web(user, pass);
    pump_until([&] { return !n.isLoading; });
    // let the config.ini writes finish
    for (int i = 0; i < 50; ++i) pump_until([] { return true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pump_until([] { return true; });
  }
};

TEST_F(LoginTest, RightPasswordLoadsSetupAndRightsAndRemembersTheLogin) {
  auto n = notifier();
  int notified = 0;
  n->signal_changed().connect([&] { ++notified; });
  login(*n, "admin", "rahasia\"\\1");  // quote and backslash reach the check intact
  EXPECT_TRUE(messages.empty()) << messages[0].second;
  EXPECT_TRUE(n->berhasil_login);
  EXPECT_TRUE(login_selesai);
  EXPECT_TRUE(globaltheme().connect_pending);
  EXPECT_EQ(globaltheme().status_login, "sudah_login");
  EXPECT_EQ(globaltheme().main_menu, "login");  // the screen switches to the dashboard itself
  EXPECT_GE(notified, 2);
  EXPECT_EQ(server, "localhost");
  EXPECT_EQ(nama, "TOKO UJI");
  EXPECT_EQ(alamat, "Jl. Mawar 1\r\nSleman");
  EXPECT_EQ(kd_penjualan_toko, "PJT");
  EXPECT_TRUE(stok_boleh_minus);
  EXPECT_DOUBLE_EQ(harga_jual_include_pajak_sebesar, 11);
  EXPECT_DOUBLE_EQ(ppn_otomatis_terisi_senilai, 12.5);
  EXPECT_FALSE(indonesian_number_format);
  EXPECT_TRUE(f_level && f_master_biaya && f_bayar_hutang && hapus_f_penjualan_toko);
  EXPECT_FALSE(form_kasir_otomatis);
  EXPECT_TRUE(schema_serial_size_colour);

  std::string ini = env.config_text();
  EXPECT_NE(ini.find("status_login = sudah_login"), std::string::npos) << ini;
  EXPECT_NE(ini.find("username_program = admin"), std::string::npos);
  EXPECT_NE(ini.find("jenisserver = mysql5"), std::string::npos);
  EXPECT_NE(ini.find("server = localhost"), std::string::npos);
}

// Where the remembered password goes, with and without a keyring, and the next start signing in
// with it by itself.
class RememberedPassword : public LoginTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RememberedPassword, SignsInByItselfAtTheNextStart) {
  std::optional<vrtest::PrivateKeyring> keyring;
  if (GetParam()) {
    keyring.emplace();
    ASSERT_EQ(keyring->error(), "");
  }
  const std::string pass = "rahasia\"\\1";
  auto n = notifier();
  login(*n, "admin", pass);
  ASSERT_TRUE(n->berhasil_login);
  n.reset();
  settle_config_writes();
  const std::string ini = env.config_text();
  if (GetParam()) {
    EXPECT_EQ(ini.find("password_program"), std::string::npos) << "in the keyring, not in the file";
  } else {
    EXPECT_NE(ini.find("password_program = " + pass + "\n"), std::string::npos) << ini;
    struct stat st{};
    ASSERT_EQ(::stat((env.dir + "/config.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }

  // The next start: the configuration read afresh, then the login screen's notifier.
  username_program = password_program = "";
  globaltheme().status_login = "belum_login";
  login_selesai = false;
  bool loaded = false;
  loadconfig([&](const std::string& message) {
    EXPECT_EQ(message, "");
    loaded = true;
  });
  pump_until([&] { return loaded; });
  ASSERT_TRUE(loaded);
  EXPECT_EQ(password_program, pass);
  ASSERT_EQ(globaltheme().status_login, "sudah_login");
  auto again = notifier();
  EXPECT_TRUE(again->isLoading);
  pump_until([&] { return !again->isLoading; });
  EXPECT_TRUE(messages.empty()) << messages[0].second;
  EXPECT_TRUE(again->berhasil_login);

  // Logout forgets the password wherever it was kept, and the relay refuses the old code.
  const std::string kode_lama = kode_api;
  ASSERT_FALSE(kode_lama.empty());
  EXPECT_NE(relaytest::ask_relay(relaytest::q("select 1", "a", kode_lama)), "Kode API tidak valid\r\n");
  logout();
  settle_config_writes();
  EXPECT_EQ(relaytest::ask_relay(relaytest::q("select 1", "a", kode_lama)), "Kode API tidak valid\r\n");
  const std::string after = env.config_text();
  EXPECT_EQ(after.find("password_program"), std::string::npos) << after;
  EXPECT_EQ(after.find(kode_lama), std::string::npos) << after;
  EXPECT_NE(after.find("status_login = belum_login"), std::string::npos) << after;
  std::optional<std::optional<std::string>> in_keyring;
  baca_password_program([&](std::optional<std::string> v) { in_keyring = v; });
  pump_until([&] { return in_keyring.has_value(); });
  ASSERT_TRUE(in_keyring.has_value());
  EXPECT_FALSE(in_keyring->has_value()) << **in_keyring;
}

INSTANTIATE_TEST_SUITE_P(Keyring, RememberedPassword, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithKeyring" : "WithoutKeyring"; });

// A shop on the local connection takes on its cashier: the admin adds a level and a user with it
// (through the relay, as the web gateway would answer), the new user signs in, changes the
// password, and the next start signs in by itself with the new one, kept in config.ini without a
// keyring.
TEST_F(LoginTest, NewUserOfANewLevelSignsInAndChangesThePassword) {
  auto n = notifier();
  login(*n, "admin", "rahasia\"\\1");
  ASSERT_TRUE(n->berhasil_login);
  const std::string level = "GD'1;x", user = "rina'; --", pass = "p'w\"1";
  std::optional<std::string> error;
  simpan_level(level, "Gudang \"Utama\"", execute_gateway(), [&](std::optional<Level>, const std::string& e) { error = e; });
  pump_until([&] { return error.has_value(); });
  ASSERT_EQ(error.value_or("<none>"), "");
  error.reset();
  simpan_user({user, "Rina", "0811", pass, level, "", true}, [&](std::optional<Karyawan>, const std::string& e) { error = e; });
  pump_until([&] { return error.has_value(); });
  ASSERT_EQ(error.value_or("<none>"), "");
  EXPECT_EQ(vrtest::query_sql("select level from karyawan where kode='" + mysql_save(user) + "'"),
            (vrtest::Rows{{level}}));

  globaltheme().status_login = "belum_login";
  auto m = notifier();
  login(*m, user, pass);
  ASSERT_TRUE(m->berhasil_login) << (messages.empty() ? "" : messages[0].second);
  EXPECT_EQ(username_program, user);

  SettingChangeNotifier123 setting({}, false);
  std::optional<std::optional<PesanSetting>> hasil;
  setting.simpan_password(pass, "baru'\"2", "baru'\"2", [&](std::optional<PesanSetting> p) { hasil = p; });
  pump_until([&] { return hasil.has_value(); });
  ASSERT_TRUE(hasil && *hasil);
  EXPECT_EQ((*hasil)->judul, "Sukses") << (*hasil)->teks;
  settle_config_writes();
  EXPECT_NE(env.config_text().find("password_program = baru'\"2\n"), std::string::npos) << env.config_text();

  // the next start signs in by itself with the new password
  username_program = password_program = "";
  globaltheme().status_login = "belum_login";
  login_selesai = false;
  bool loaded = false;
  loadconfig([&](const std::string&) { loaded = true; });
  pump_until([&] { return loaded; });
  ASSERT_EQ(globaltheme().status_login, "sudah_login");
  messages.clear();
  auto again = notifier();
  pump_until([&] { return !again->isLoading; });
  EXPECT_TRUE(messages.empty()) << messages[0].second;
  EXPECT_TRUE(again->berhasil_login);
  EXPECT_EQ(username_program, user);
}

TEST_F(LoginTest, WrongPasswordShowsTheRefusalAndLeavesConfigAsItWas) {
  const std::string before = env.config_text();
  auto n = notifier();
  login(*n, "admin", "salah");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Error");
  EXPECT_EQ(messages[0].second, "Login Gagal, Username atau password salah");
  EXPECT_FALSE(n->berhasil_login);
  EXPECT_FALSE(sedang_login);
  EXPECT_FALSE(login_selesai);
  EXPECT_EQ(globaltheme().status_login, "belum_login");
  EXPECT_EQ(kode_cabang, "PST");
  EXPECT_EQ(env.config_text(), before);

  // a user name with a quote does not change what the check means
  messages.clear();
  login(*n, "admin' or '1'='1", "x");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second, "Login Gagal, Username atau password salah");
}

TEST_F(LoginTest, NextUserNeverKeepsThePreviousUsersRights) {
  auto n = notifier();
  login(*n, "admin", "rahasia\"\\1");
  ASSERT_TRUE(f_level);
  struct Case { const char* user; const char* pass; bool penjualan; } cases[] = {
      {"kasir", "kasir", true},  // a level with few rights
      {"tamu", "tamu", false},   // no level row at all: no rights
  };
  for (const auto& c : cases) {
    globaltheme().status_login = "belum_login";  // signed out, rights left as they were
    auto m = notifier();
    login(*m, c.user, c.pass);
    EXPECT_TRUE(m->berhasil_login) << c.user;
    EXPECT_FALSE(f_level) << c.user;
    EXPECT_FALSE(f_master_barang_qty) << c.user;
    EXPECT_EQ(f_penjualan_toko, c.penjualan) << c.user;
  }
}

TEST_F(LoginTest, SecondLoginWhileOneRunsIsIgnored) {
  auto n = notifier();
  sedang_login = true;
  n->login_web("admin", "rahasia\"\\1");
  n->login_web("kasir", "kasir");  // pressed again before the first has answered
  pump_until([&] { return !n->isLoading; });
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(username_program, "admin");
  EXPECT_TRUE(f_level);
}

TEST_F(LoginTest, RememberedLoginStartsByItselfAndCanLandOnTheSalesScreen) {
  vrtest::exec_sql("UPDATE level SET form_kasir_otomatis='True' WHERE kode='ADMIN'");
  globaltheme().status_login = "sudah_login";
  username_program = "admin";
  password_program = "rahasia\"\\1";
  auto n = notifier();
  EXPECT_TRUE(n->isLoading);
  EXPECT_FALSE(sedang_login);  // the form stays usable meanwhile
  pump_until([&] { return !n->isLoading; });
  EXPECT_TRUE(n->berhasil_login);
  EXPECT_EQ(globaltheme().main_menu, "penjualan");
}

TEST_F(LoginTest, WebLoginTakesBranchCodesOnlyWhenAcceptedAndRemembersNothingUnasked) {
  gatewaytest::Standin gateway;
  ASSERT_TRUE(gateway.ready());
  jenisserver = "web";
  web_url = gateway.url();
  kode_api = "LAMA";
  const std::string before = env.config_text();
  auto n = notifier();
  login(*n, "admin", "salah");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(kode_api, "LAMA");
  EXPECT_EQ(kode_cabang, "PST");
  EXPECT_EQ(env.config_text(), before) << "a refused login writes nothing";

  messages.clear();
  login(*n, "admin", "rahasia\"\\1");
  EXPECT_TRUE(messages.empty()) << messages[0].second;
  EXPECT_TRUE(n->berhasil_login);
  EXPECT_EQ(kode_api, gatewaytest::kApi);
  EXPECT_EQ(db_name, "toko_1_3");
  EXPECT_EQ(kode_cabang, "");  // the gateway knows no branch for this user
  const std::string ini = env.config_text();
  EXPECT_NE(ini.find("kode_cabang = \n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("status_login = belum_login"), std::string::npos) << "not remembered unless asked";
  EXPECT_EQ(ini.find("username_program = admin"), std::string::npos);
}

TEST_F(LoginTest, LoginThatRunsTheSchemaScriptEndsOnTheDashboardWithoutTheChannel) {
  vrtest::exec_sql("UPDATE level SET form_kasir_otomatis='True' WHERE kode='ADMIN'");
  struct Case { const char* name; const char* before; bool fails; } cases[] = {
      {"script runs", "ALTER TABLE pelanggan DROP lokasi", false},
      // the table is gone, so the script's ALTER fails: shown, and the login completes
      {"failing script", "RENAME TABLE pelanggan TO pelanggan_lama", true},
  };
  for (const auto& c : cases) {
    vrtest::exec_sql(std::string("DELETE FROM update_database WHERE version='Zov-Lin-SP5-131-MINOR';") + c.before);
    globaltheme().connect_pending = false;
    globaltheme().main_menu = "login";
    globaltheme().status_login = "belum_login";
    messages.clear();
    auto n = notifier();
    login(*n, "admin", "rahasia\"\\1");
    pump_until([&] { return n->berhasil_login; });
    EXPECT_TRUE(n->berhasil_login) << c.name;
    EXPECT_TRUE(login_selesai) << c.name;
    EXPECT_FALSE(sedang_login) << c.name;
    EXPECT_FALSE(globaltheme().connect_pending) << c.name;
    EXPECT_EQ(globaltheme().main_menu, "login") << c.name << ": not straight to the sales screen after a script";
    ASSERT_EQ(messages.size(), c.fails ? 1u : 0u) << c.name;
    if (c.fails) {
      EXPECT_EQ(messages[0].first, "Error");
      EXPECT_NE(messages[0].second.find("pelanggan"), std::string::npos) << "the relay's reply: " << messages[0].second;
    } else {
      EXPECT_EQ(vrtest::query_value("SELECT COUNT(*) FROM update_database WHERE version='Zov-Lin-SP5-131-MINOR'"), "1");
    }
  }
}

// A shop of the release before signs in to the release that adds a right the way CONTRIBUTING
// "Rights" adds one: its column, its update block, its flag, the administrator's value and its box.
// The database lacks the right's column and this release's newest block; the sign-in runs both
// blocks before it reads the rights: the administrator has the new right, a cashier has not, and
// its box in the access levels tab gives it to the cashier's level.
TEST_F(LoginTest, ARightAddedByTheGuideWorksOnAShopOfTheReleaseBefore) {
  static bool f_lap_uji = false;
  const vrtest::HakUji uji("f_lap_uji", &f_lap_uji, "nx-hak-lap-uji", {"Laporan", "Laporan Uji", {"f_lap_uji"}});
  vrtest::exec_sql("alter table room drop index no_faktur;"
                   "delete from update_database where version='nx-indeks-room-faktur'");

  ASSERT_TRUE(masuk("admin", "rahasia\"\\1")) << (messages.empty() ? "" : messages[0].second);
  EXPECT_TRUE(messages.empty()) << messages[0].second;
  EXPECT_TRUE(f_lap_uji);
  EXPECT_TRUE(f_level && hapus_f_master_biaya);
  EXPECT_EQ(vrtest::query_value("select count(*) from update_database where version in ('nx-hak-lap-uji',"
                                "'nx-indeks-room-faktur')"),
            "2");
  EXPECT_EQ(vrtest::query_sql("select kode,f_lap_uji from level order by kode"),
            (vrtest::Rows{{"ADMIN", "True"}, {"KASIR", "False"}}));

  ASSERT_TRUE(masuk("kasir", "kasir"));
  EXPECT_FALSE(f_lap_uji);
  EXPECT_TRUE(f_penjualan_toko);

  // the administrator ticks the right's box for the cashiers' level
  ASSERT_TRUE(masuk("admin", "rahasia\"\\1"));
  {
    SettingChangeNotifier123 setting;
    tunggu_setting(setting);
    setting.pilih_level("KASIR");
    setting.hak.at(hak_akses::indeks("f_lap_uji")) = true;
    const auto p = simpan_akses(setting);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->teks, "Sukses");
  }
  EXPECT_EQ(vrtest::query_value("select concat(f_lap_uji,f_penjualan_toko,f_level) from level where kode='KASIR'"),
            "TrueTrueFalse");
  ASSERT_TRUE(masuk("kasir", "kasir"));
  EXPECT_TRUE(f_lap_uji);

  // A second workstation that read the labels before the first recorded the block runs it after:
  // the administrator keeps the right as it was set meanwhile.
  vrtest::exec_sql("update level set f_lap_uji='False' where kode='ADMIN'");
  std::vector<std::string> dibaca;  // what it read: the labels but the right's
  for (const auto& row : vrtest::query_sql("select version from update_database where version<>'nx-hak-lap-uji'"))
    dibaca.push_back(row.at(0));
  std::optional<Reply> reply;
  jalankan_update_data(update_data(dibaca), [&](const Reply& r, const std::vector<std::string>&) { reply = r; });
  pump_until([&] { return reply.has_value(); });
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->text, "OK");
  EXPECT_EQ(vrtest::query_value("select f_lap_uji from level where kode='ADMIN'"), "False");
  EXPECT_TRUE(messages.empty()) << messages[0].second;
}

// The program's account may not change the shop's tables: the sign-in says why the update could
// not run and which rights stay off for it, and the shop signs in and keeps working, its access
// levels saved without the missing right; once the account may, the next sign-in updates.
TEST_F(LoginTest, AShopWhoseSchemaCannotChangeSignsInWithTheNewRightOff) {
  static bool f_lap_uji = false;
  const vrtest::HakUji uji("f_lap_uji", &f_lap_uji, "nx-hak-lap-uji", {"Laporan", "Laporan Uji", {"f_lap_uji"}});
  const auto hak_ubah = [](const char* apa) {
    for (const char* host : {"127.0.0.1", "localhost"})
      vrtest::exec_sql(std::string(apa) + " ALTER ON `toko_1_3`.* " + (apa[0] == 'G' ? "TO" : "FROM") + " '" +
                       vrtest::program_user() + "'@'" + host + "'");
  };
  hak_ubah("REVOKE");
  struct Kembali {
    std::function<void()> f;
    ~Kembali() { f(); }
  } kembali{[&] { hak_ubah("GRANT"); }};

  ASSERT_TRUE(masuk("admin", "rahasia\"\\1"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Error");
  const std::string& m = messages[0].second;
  EXPECT_EQ(m.rfind("Database belum bisa diperbarui; dicoba lagi pada login berikutnya.\n", 0), 0u) << m;
  EXPECT_NE(m.find("ALTER command denied"), std::string::npos) << m;
  EXPECT_NE(m.find("\nHak akses yang belum ada di database dianggap tidak aktif: f_lap_uji"), std::string::npos) << m;
  EXPECT_TRUE(login_selesai);
  EXPECT_FALSE(f_lap_uji);
  EXPECT_TRUE(f_level && hapus_f_master_biaya);
  EXPECT_EQ(vrtest::query_value("select count(*) from update_database where version='nx-hak-lap-uji'"), "0");

  {
    SettingChangeNotifier123 setting;
    tunggu_setting(setting);
    setting.pilih_level("KASIR");
    setting.hak.at(hak_akses::indeks("f_master_kas")) = true;
    setting.hak.at(hak_akses::indeks("f_lap_uji")) = true;  // no box to tick: nothing to store it in
    const auto p = simpan_akses(setting);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->teks, "Sukses");
    EXPECT_EQ(vrtest::query_value("select f_master_kas from level where kode='KASIR'"), "True");
  }

  hak_ubah("GRANT");
  messages.clear();
  ASSERT_TRUE(masuk("admin", "rahasia\"\\1"));
  EXPECT_TRUE(messages.empty()) << messages[0].second;
  EXPECT_TRUE(f_lap_uji);
  EXPECT_EQ(vrtest::query_value("select count(*) from update_database where version='nx-hak-lap-uji'"), "1");
}

}  // namespace
