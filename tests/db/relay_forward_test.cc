#include <libsoup/soup.h>

#include "relay_fixture.h"

namespace relaytest {
namespace {

// A web gateway double on a free loopback port: records what it was sent and answers
// "Gagal simpan", or never answers when the body holds "stall".
class RelayForward : public RelayTest {
 protected:
  void SetUp() override {
    gateway = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(gateway, "/api-vexal.php", handle, this, nullptr);
    GError* error = nullptr;
    ASSERT_TRUE(soup_server_listen_local(gateway, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) << error->message;
    GSList* uris = soup_server_get_uris(gateway);
    gateway_url = "http://127.0.0.1:" + std::to_string(soup_uri_get_port(static_cast<SoupURI*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
    start(Variant::Mysql5);
  }
  void TearDown() override {
    RelayTest::TearDown();
    soup_server_disconnect(gateway);
    g_object_unref(gateway);
  }

  static void handle(SoupServer* server, SoupMessage* msg, const char*, GHashTable* query, SoupClientContext*, gpointer self) {
    auto* t = static_cast<RelayForward*>(self);
    t->received = std::string(msg->request_body->data, msg->request_body->length);
    t->koneksi = query ? static_cast<const char*>(g_hash_table_lookup(query, "koneksi")) : "";
    if (t->received.find("stall") != std::string::npos) {
      soup_server_pause_message(server, msg);
      return;
    }
    soup_message_set_status(msg, 200);
    soup_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, "Gagal simpan", 12);
  }

  SoupServer* gateway = nullptr;
  std::string received, koneksi;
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
