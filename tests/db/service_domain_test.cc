// Sub-domain registration and cancellation from the service host land in `setup_perusahaan`
// through the real gateway path (channel -> sendtoServer -> relay -> MariaDB).
#include <gtest/gtest.h>

#include "global/config.h"
#include "global/service_channel.h"
#include "relay_fixture.h"
#include "support/mode_guard.h"
#include "support/service_host.h"

namespace {

// Reply fields are split by "#". The test below finds the address after "s", the user name after
// "e" and the password after "u". The quote in the password must reach the row as text.
const char* kSukses =
    "REGISTER_DOMAIN_GRATIS_REPLAY#SUKSES#s#toko.zovlin.co.id/warung#d#admin#e#sri#u#pw'x#pass#";

class ServiceDomainTest : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  void SetUp() override {
    kode_api = relaytest::kApi;
    // The row starts with the same old values as the `ServiceCompany` in the test, so any write by
    // the channel shows as a difference.
    start(vr::relay::Variant::Mysql5,
          "UPDATE setup_perusahaan SET nama='Warung Bu Sri', urlserver='lama.example', "
          "usr_pwd='lama', pwd_wb='lama', alamat_server='LOADING'");
  }
  void TearDown() override {
    kode_api = saved_api;
    RelayTest::TearDown();
  }
  vrtest::Row stored() {
    return vrtest::query_sql(
        "select urlserver, usr_pwd, pwd_wb, alamat_server from setup_perusahaan")[0];
  }
};

TEST_F(ServiceDomainTest, RegistrationAndCancellationLandInTheCompanyRow) {
  // An unasked reply comes first and must change nothing; VERSION marks that it was read.
  vrtest::ServiceHost host({"ZOVLIN_IN=" + std::string(kSukses) + "\\r\\nVERSION\\r\\n",
                            "REGISTER_DOMAIN_GRATIS#=" + std::string(kSukses) + "\\r\\n",
                            "PING=DOMAIN_CANCELLED#toko.zovlin.co.id/warung\\r\\n"});
  vr::ServiceChannelSettings settings;
  settings.host = "127.0.0.1";
  settings.port = host.port();
  vr::ServiceCompany company{"Warung Bu Sri", "", "lama.example", "lama", "lama", "LOADING"};
  int notified = 0;
  vr::ServiceChannel channel(settings, company, {}, [&] { ++notified; });
  channel.connectToServer();
  // The unasked reply and VERSION arrive in that order, so the answer to VERSION proves that the
  // reply before it was read.
  ASSERT_TRUE(vrtest::loop_until([&] { return host.count("recv 1 VERSION#1.0.9") == 1; }));
  // The condition never holds, so this runs the event loop for the full 500 ms.
  vrtest::loop_until([] { return false; }, std::chrono::milliseconds(500));  // let any write land
  EXPECT_EQ(stored(), (vrtest::Row{"lama.example", "lama", "lama", "LOADING"}));
  EXPECT_EQ(notified, 0);

  // The same reply that was ignored above is accepted now, because this request asked for it.
  ASSERT_TRUE(channel.kirim_register_domain("warung", "toko_1_3"));
  ASSERT_TRUE(vrtest::loop_until([&] { return notified == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(company.alamat_server, "Register Domain Sukses");
  EXPECT_EQ(stored(),
            (vrtest::Row{"toko.zovlin.co.id/warung", "sri", "pw'x", "Register Domain Sukses"}));

  // Any line starting with PING makes the host send the cancellation, which must empty all four
  // columns, the status included.
  ASSERT_TRUE(channel.write_line("PING"));
  ASSERT_TRUE(vrtest::loop_until([&] { return notified == 2; }, std::chrono::seconds(10)));
  EXPECT_EQ(company.urlserver, "");
  EXPECT_EQ(stored(), (vrtest::Row{"", "", "", ""}));
}

}  // namespace
