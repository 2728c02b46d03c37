#pragma once
// A workstation ready to sign in in mode "mysql5": a private config.ini (copy of the packaged
// default), no keyring, a fresh database with `fixture_sql`, nobody signed in, and a relay on the
// test port that reads the program's configuration values as the real one does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/configuration_saving.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "screens/login/nilai_login.h"
#include "support/keyring.h"
#include "support/mode_guard.h"
#include "support/test_db.h"
#include "support/test_env.h"

namespace vrtest {

inline std::string read_file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct LoginEnv {
  ModeGuard mode{"mysql5"};
  std::string dir;
  std::unique_ptr<vr::relay::RelayServer> relay;
  std::string id_sebelum = id_stasiun;  // this installation's id before the test signed in

  // Call from SetUp (uses ASSERT).
  void start(const std::string& name, const std::string& fixture_sql) {
    dir = artifacts_dir() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("VR_CONFIG_DIR", dir.c_str(), 1);
    no_keyring();
    set_config_assets_dir(source_dir() + "/assets");
    // the packaged default copy, signing in to the private server with the program's account
    std::string ini = read_file_text(source_dir() + "/assets/config.ini");
    auto put = [&ini](const std::string& key, const std::string& value) {
      const size_t at = ini.find("\n" + key + " = ");
      ini.replace(at + 1, ini.find('\n', at + 1) - at - 1, key + " = " + value);
    };
    put("username", program_user());
    put("password", program_password());
    std::ofstream(dir + "/config.ini") << ini;
    std::filesystem::permissions(dir + "/config.ini", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
    fresh_database(fixture_sql);
    server = "127.0.0.1";
    username = program_user();
    password = program_password();
    kode_api = "";
    kode_cabang = "PST";
    username_program = password_program = "";
    user_remember = false;
    globaltheme().status_login = "belum_login";
    globaltheme().main_menu = "login";
    sedang_login = login_selesai = false;
    // the sign-in makes this installation's id; the reservations carry it as the program's relay
    // stamps them
    vr::relay::set_relay_config_source([] {
      vr::relay::RelayConfig c{jenisserver, kode_api, web_url, username_program, password_program};
      c.stasiun = id_stasiun;
      return c;
    });
    relay = std::make_unique<vr::relay::RelayServer>();
    ASSERT_EQ(relay->start(vr::relay::relay_port()), "");
  }
  std::string config_text() const { return read_file_text(dir + "/config.ini"); }

  ~LoginEnv() {
    relay.reset();
    vr::relay::set_current_connection(nullptr);
    vr::relay::set_relay_config_source(nullptr);
    unsetenv("VR_CONFIG_DIR");
    id_stasiun = id_sebelum;  // the id this sign-in made is of this test's installation only
  }
};

}  // namespace vrtest
