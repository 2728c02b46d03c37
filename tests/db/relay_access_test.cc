// The relay's access code in the MySQL modes: no request without the right code, before or after
// a sign-in; the sign-in makes the code and keeps it in config.ini for the user alone.
#include <sys/stat.h>

#include <regex>

#include "relay_fixture.h"
#include "screens/login/login_screen_change_notifier.h"
#include "support/login_env.h"

namespace {

using relaytest::ask_relay;

class RelayAccess : public ::testing::Test {
 protected:
  vrtest::LoginEnv env;
  void SetUp() override { env.start("relay-access", "INSERT INTO karyawan (kode, password, nama, level) VALUES ('admin', MD5('admin'), 'Admin', 'ADMIN')"); }

  // The reply to `select 1` for each form of the code, in the order: missing, empty, wrong, given.
  std::vector<std::string> replies(const std::string& right) {
    const std::string select = R"("perintah":"select 1","tabel":"a"})";
    std::vector<std::string> out;
    for (const std::string& request : {"{" + select, R"({"api":"",)" + select, R"({"api":"salah",)" + select,
                                      R"({"api":")" + right + "\"," + select})
      out.push_back(ask_relay(request));
    return out;
  }
};

TEST_F(RelayAccess, OnlyTheCodeMadeAtSignInIsServed) {
  const std::string refused = "Kode API tidak valid\r\n";
  EXPECT_EQ(replies(""), std::vector<std::string>(4, refused));  // nobody signed in: no code at all

  LoginScreenChangeNotifier login([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
  sedang_login = true;
  login.login_web("admin", "admin");
  relaytest::pump_until([&] { return login_selesai; });
  ASSERT_TRUE(login.berhasil_login);
  ASSERT_TRUE(std::regex_match(kode_api, std::regex("[0-9a-f]{32}"))) << kode_api;
  const std::string one = R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\n";
  EXPECT_EQ(replies(kode_api), (std::vector<std::string>{refused, refused, refused, one}));

  // Other programs of this user find the code in config.ini, which only the user may read.
  relaytest::pump_until([&] { return env.config_text().find("kode_api = " + kode_api) != std::string::npos; });
  EXPECT_NE(env.config_text().find("kode_api = " + kode_api + "\n"), std::string::npos) << env.config_text();
  struct stat st {};
  ASSERT_EQ(stat((env.dir + "/config.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
