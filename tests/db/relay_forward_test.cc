#include "relay_fixture.h"
#include "support/gateway_double.h"

namespace relaytest {
namespace {

// A web gateway double that records what it was sent and answers "Gagal simpan", or never answers
// when the body holds "stall".
class RelayForward : public RelayTest {
 protected:
  void SetUp() override {
    gateway_url = gateway.url();
    start(Variant::Mysql5);
  }

  std::string received, koneksi;
  vrtest::GatewayDouble gateway{[this](SoupServer* server, SoupMessage* msg, const std::string& body,
                                       const std::string& k) {
    received = body;
    koneksi = k;
    if (body.find("stall") != std::string::npos) return soup_server_pause_message(server, msg);
    vrtest::GatewayDouble::balas(msg, "Gagal simpan");
  }};
};

TEST_F(RelayForward, WebModeAddsTheUserInFrontOfApiAndAnswersTheGatewaysText) {
  mode = "web";
  EXPECT_EQ(ask(q("select kode from kas", "kas")), "Gagal simpan\r\n");
  EXPECT_EQ(koneksi, "web");
  EXPECT_EQ(received, R"x({"username":"kasir1","password":"rahasia","api":"API-TEST-1","perintah":"select kode from kas","tabel":"kas"})x");
  std::string execute = x("insert into kas (kode) values ('K1')");  // opens with "mode": sent as it is
  EXPECT_EQ(ask(execute), "Gagal simpan\r\n");
  EXPECT_EQ(received, execute);
}

TEST_F(RelayForward, P2pModeForwardsUnchangedAndTimesOutAfterFiveSeconds) {
  mode = "p2p";
  std::string request = q("select 'stall'", "a");
  auto begun = std::chrono::steady_clock::now();
  EXPECT_EQ(ask(request), "{\"error\":\"Request Time Out\"}\r\n");
  EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(4900));
  EXPECT_EQ(received, request);
  EXPECT_EQ(koneksi, "p2p");
}

// Before anyone signs in, the code and the account that config.ini remembers admit nothing to the
// gateway, in either web mode.
TEST_F(RelayForward, NothingIsForwardedBeforeAUserSignsIn) {
  signed_in = false;
  for (const char* m : {"web", "p2p"}) {
    mode = m;
    EXPECT_EQ(ask(q("select kode from kas", "kas")), "Belum ada pengguna yang login di program ini: permintaan tidak diteruskan\r\n") << m;
  }
  EXPECT_EQ(received, "");
  signed_in = true;
  EXPECT_EQ(ask(q("select kode from kas", "kas")), "Gagal simpan\r\n");
  EXPECT_EQ(koneksi, "p2p");
}

}  // namespace
}  // namespace relaytest
