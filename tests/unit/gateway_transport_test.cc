// The gateway client on the wire: what the web modes post, how relay replies are read back in
// the MySQL modes (chunks, CR and LF apart, the "OK" forms), and failures returned as text.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <giomm.h>
#include <glibmm.h>

#include "global/config.h"
#include "global/server.h"
#include "support/service_host.h"

namespace {

// Waits for one reply of a gateway call.
template <typename Call>
std::optional<std::string> reply_of(Call call) {
  // Stays nullopt if the wait ends without a reply, which keeps "no answer" apart from an empty
  // answer.
  std::optional<std::string> got;
  call([&got](const Reply& r) { got = r.text; });
  // The reply arrives through the main loop, so the loop has to run here; the callback writes to a
  // local variable, which is why this function waits before it returns.
  vrtest::loop_until([&] { return got.has_value(); });
  return got;
}

// An HTTP server on a loopback port that records each request and answers with a fixed status
// and body.
struct CapturingGateway {
  SoupServer* server = nullptr;
  unsigned port = 0;
  std::vector<std::string> paths, bodies;
  // Status and answer are read at the time of each request, so a test can change them between two
  // calls.
  unsigned status = 200;
  std::string answer = "OK";

  CapturingGateway() {
    Gio::init();
    server = soup_server_new(nullptr, nullptr);
    // With no path given the handler takes every address, so a wrong path is recorded and fails a
    // comparison instead of getting a 404. The server keeps `this`, so the object must stay where
    // it was built.
    soup_server_add_handler(server, nullptr, &CapturingGateway::handle, this, nullptr);
    GError* err = nullptr;
    // Port 0 lets the system choose a free one; the real number is read back from the server's
    // address list below.
    EXPECT_TRUE(soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &err));
    GSList* uris = soup_server_get_uris(server);
    port = soup_uri_get_port(static_cast<SoupURI*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
    // Points the client here. The destructor leaves the address in place, which the failure test
    // uses to call a port that no longer answers; Config clears it.
    web_url = "http://127.0.0.1:" + std::to_string(port);
  }
  ~CapturingGateway() {
    soup_server_disconnect(server);
    g_object_unref(server);
  }
  static void handle(SoupServer*, SoupMessage* msg, const char* path, GHashTable*, SoupClientContext*, gpointer self) {
    auto* gw = static_cast<CapturingGateway*>(self);
    SoupURI* uri = soup_message_get_uri(msg);
    // The query is null for an address without one, and a null pointer must not reach the string
    // concatenation.
    gw->paths.push_back(std::string(path) + "?" + (soup_uri_get_query(uri) ? soup_uri_get_query(uri) : ""));
    gw->bodies.emplace_back(msg->request_body->data, static_cast<size_t>(msg->request_body->length));
    soup_message_set_status(msg, gw->status);
    // The response takes its own copy, so changing `answer` afterwards can't touch a reply still
    // being sent.
    soup_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, gw->answer.data(), gw->answer.size());
  }
};

// Declared before the gateway in each web test, so it is destroyed after it, and clears web_url
// along with the settings it made.
struct Config {
  explicit Config(const std::string& mode) {
    jenisserver = mode;
    kode_api = "API1";
    username_program = "kasir";
    password_program = "rahasia";
  }
  ~Config() { jenisserver = kode_api = username_program = password_program = web_url = ""; }
};

TEST(GatewayWeb, PostsToTheGatewayScriptWithTheModeInTheAddress) {
  for (const std::string mode : {"web", "p2p"}) {
    SCOPED_TRACE(mode);
    Config cfg(mode);
    CapturingGateway gw;
    gw.answer = R"({"a":{"draw":0}})";
    EXPECT_EQ(reply_of([](auto done) { sendtoServer(query_envelope("select 1", "a"), false, done); }), gw.answer);
    gw.answer = "OK";
    // An execute call takes the bare statement and sendtoServer wraps it, whereas the query above
    // is handed over as a finished envelope.
    EXPECT_EQ(reply_of([](auto done) { sendtoServer("delete from kas where kode='X'", true, done); }), "OK");
    ASSERT_EQ(gw.bodies.size(), 2u);
    EXPECT_EQ(gw.paths[0], "/api-vexal.php?koneksi=" + mode);
    // The query body shows the credentials put in front of "api"; the execute body below has them
    // after it, as execute_envelope wrote them.
    EXPECT_EQ(gw.bodies[0],
              R"({"mode":"query","username":"kasir","password":"rahasia","api":"API1","perintah":"select 1","tabel":"a"})");
    EXPECT_EQ(gw.bodies[1],
              R"({"mode":"execute","api":"API1","username":"kasir","password":"rahasia","perintah":"delete from kas where kode='X'"})");
  }
}

TEST(GatewayWeb, AccountRequests) {
  Config cfg("web");
  CapturingGateway gw;
  gw.answer = R"({"hasil":"OK","kd_api":"K"})";
  std::optional<std::string> login;
  // Signing in reports text and a failure flag instead of a Reply, so it can't go through
  // reply_of.
  login_user("ani", "a\"b\\c", [&](const std::string& text, bool failed) {
    EXPECT_FALSE(failed);
    login = text;
  });
  ASSERT_TRUE(vrtest::loop_until([&] { return login.has_value(); }));
  EXPECT_EQ(*login, gw.answer);
  gw.answer = "OK";
  // The flag picks the mode: true sends add-user, false sends edit-user, with the same fields in
  // both.
  reply_of([](auto done) { tambah_user("U1", "Ani", "pw", "ADMIN", "C1", "0812", true, done); });
  reply_of([](auto done) { tambah_user("U1", "Ani", "pw", "ADMIN", "C1", "0812", false, done); });
  reply_of([](auto done) { delete_user("U1", done); });
  // The password typed as the old one is sent, "lama", not the configured "rahasia".
  reply_of([](auto done) { change_password("kasir", "lama", "baru", done); });
  reply_of([](auto done) { change_profile("Ani", "Wati", "a@b.c", "0812", done); });
  const std::string fields = R"("user_baru":"Ani","kode_baru":"U1","pass_baru":"pw","level_baru":"ADMIN","kd_cabang_baru":"C1","telp_baru":"0812"})";
  const std::vector<std::string> expected = {
      R"({"mode":"login","username":"ani","password":"a\"b\\c","perangkat":"linux"})",
      R"({"mode":"add-user","username":"kasir","password":"rahasia",)" + fields,
      R"({"mode":"edit-user","username":"kasir","password":"rahasia",)" + fields,
      R"({"mode":"delete-user","username":"kasir","password":"rahasia","user_del":"U1"})",
      R"({"mode":"change-password","username":"kasir","password":"lama","password_baru":"baru"})",
      R"({"mode":"change-profile","username":"kasir","password":"rahasia","nama_depan":"Ani","nama_belakang":"Wati","email":"a@b.c","telp":"0812"})",
  };
  // Comparing the whole list also checks the order and that no extra request was sent.
  EXPECT_EQ(gw.bodies, expected);
}

TEST(GatewayWeb, ErrorStatusBodyAndTransportFailureComeBackAsText) {
  Config cfg("web");
  {
    CapturingGateway gw;
    // The body is what the user gets to see, even with an error status.
    gw.status = 500;
    gw.answer = "Fatal error di gateway";
    EXPECT_EQ(reply_of([](auto done) { sendtoServer("select 1", true, done); }), "Fatal error di gateway");
  }
  // nothing listens on the port any more
  auto failure = reply_of([](auto done) { sendtoServer("select 1", true, done); });
  ASSERT_TRUE(failure.has_value());
  // The wording comes from the network library, so the test asks just for some text that can't be
  // taken for success.
  EXPECT_FALSE(failure->empty());
  EXPECT_NE(*failure, "OK");
  web_url = "bukan alamat";
  failure = reply_of([](auto done) { sendtoServer(query_envelope("select 1", "a"), false, done); });
  ASSERT_TRUE(failure.has_value());
  // A malformed address must come back as a failure that names it, so the user can tell which
  // setting is wrong.
  EXPECT_NE(failure->find("bukan alamat"), std::string::npos);
}

// Points the client at another port (VR_RELAY_PORT, VR_MYSQL_PORT) for the lifetime of the guard.
struct PortEnv {
  const char* name;
  // nullopt means the variable was not set at all; the destructor then removes it, where an empty
  // value would be put back as empty.
  std::optional<std::string> saved;
  PortEnv(const char* name, unsigned port) : name(name) {
    if (const char* v = std::getenv(name)) saved = v;
    setenv(name, std::to_string(port).c_str(), 1);
  }
  ~PortEnv() {
    if (saved) setenv(name, saved->c_str(), 1);
    else unsetenv(name);
  }
};
struct RelayPort : PortEnv {
  explicit RelayPort(unsigned port) : PortEnv("VR_RELAY_PORT", port) {}
};

// A relay double on a blocking socket in its own thread: reads one line, then sends `chunks`
// with pauses, then closes only if `close_after` is set (otherwise it waits for the client to
// close, which the client must do once the reply ends with CR LF).
struct FakeRelay {
  int listener = -1;
  unsigned port = 0;
  std::string request;
  std::thread thread;
  bool client_closed = false;
  std::optional<RelayPort> relay_port;

  // The socket is bound and listening, and the port published in VR_RELAY_PORT, before the thread
  // starts, so a client may connect as soon as the constructor returns. The thread copies the
  // chunks because it outlives the parameter.
  FakeRelay(std::vector<std::string> chunks, bool close_after) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 1);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    relay_port.emplace(port);
    thread = std::thread([this, chunks, close_after] {
      int c = accept(listener, nullptr, nullptr);
      timeval limit{3, 0};  // a client that never closes fails the case instead of hanging it
      setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      char buf[4096];
      // The request may arrive in several pieces, so reading goes on until its CR LF. The size
      // test comes first because size() - 2 would wrap around on a shorter text.
      while (request.size() < 2 || request.compare(request.size() - 2, 2, "\r\n") != 0) {
        ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      for (const std::string& chunk : chunks) {
        // The pause gives the client time to read each chunk on its own; sent back to back, a CR
        // and the LF after it could arrive together and the split would go untested.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        (void)!write(c, chunk.data(), chunk.size());
      }
      // read gives 0 when the client has closed, but -1 when the three seconds run out, so
      // client_closed tells the two apart.
      if (!close_after) client_closed = read(c, buf, sizeof buf) == 0;
      close(c);
    });
  }
  ~FakeRelay() {
    // A test may have joined the thread already, and joining twice is an error.
    if (thread.joinable()) thread.join();
    close(listener);
  }
};

// A reply of several megabytes in chunks of unequal size, ending in CR LF: every byte in place
// however often the room it is read into grows.
std::vector<std::string> long_reply_chunks() {
  std::string text = "{\"a\":{\"data\":[";
  // Grows to at least 9 MiB (9,437,184 bytes); the first row goes in without a comma to keep the
  // JSON well formed.
  for (int i = 0; text.size() < (9u << 20); ++i) text += (i ? ", [\"" : "[\"") + std::to_string(i * 7919) + "\"]";
  text += "]}}\r\n";
  std::vector<std::string> chunks;
  // Chunk sizes run 1, 4,102, 16,405, 53,314 and so on, and substr shortens the last one to what
  // is left.
  for (std::size_t at = 0, n = 1; at < text.size(); at += n, n = n * 3 + 4099) chunks.push_back(text.substr(at, n));
  return chunks;
}

// Expects a text of at least two characters, since it cuts the last two without looking at them.
std::string joined_without_crlf(const std::vector<std::string>& chunks) {
  std::string out;
  for (const auto& c : chunks) out += c;
  return out.substr(0, out.size() - 2);
}

TEST(GatewayRelay, ReadsTheReplyLine) {
  Config cfg("mysql5");
  const std::vector<std::string> long_reply = long_reply_chunks();
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    bool relay_closes;
    std::string expected;
  };
  // The client may stop at a CR LF only where the received text ends with it: in "Stok
  // kurang\r\nBeras\r\n" the first one belongs to the message. When the relay closes first, plain
  // text counts as a reply as it stands, but a text beginning like an object must be complete. The
  // cut one is 20 + 3 bytes, hence the 23 in its message.
  const Case cases[] = {
      {"OK with CR LF", {"OK\r\n"}, false, "OK"},
      {"OK with CR only, then close", {"OK\r"}, true, "OK"},
      {"CR and LF in different chunks", {"{\"a\":{\"data\":[[\"Zoë\"]]}}\r", "\n"}, false, "{\"a\":{\"data\":[[\"Zoë\"]]}}"},
      {"several chunks", {"{\"a\":", "1}", "\r\n"}, false, "{\"a\":1}"},
      // the line's end is the relay's terminator, not part of the text the form shows
      {"a failure text of two lines", {"Stok kurang\r\nBeras\r\n"}, false, "Stok kurang\r\nBeras"},
      {"closed without CR LF", {"Table 'x' doesn't exist"}, true, "Table 'x' doesn't exist"},
      // a reply object the relay's close cut short is no answer, however it begins
      {"a reply object cut short", {"{\"a\":{\"data\":[[\"1\"],", "[\"2"}, true,
       "Jawaban relay terputus sebelum lengkap (23 byte diterima); coba lagi"},
      {"a multi-byte letter split across chunks", {"Jos\xC3", "\xA9\r\n"}, false, "Jos\xC3\xA9"},
      {"a reply of megabytes", long_reply, false, joined_without_crlf(long_reply)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::string> reply;
    {
      // Built before the call, since it is what points the client at this port.
      FakeRelay relay(c.chunks, c.relay_closes);
      sendtoServer("insert into kas (nama) values ('A \"B\"')", true, [&](const Reply& r) { reply = r.text; });
      ASSERT_TRUE(vrtest::loop_until([&] { return reply.has_value(); }));
      // The thread writes request and client_closed, so both may be read only after it has ended.
      relay.thread.join();
      EXPECT_EQ(relay.request,
                R"x({"mode":"execute","api":"API1","username":"kasir","password":"rahasia","perintah":"insert into kas (nama) values ('A \"B\"')"})x"
                "\r\n");
      if (!c.relay_closes) {
        EXPECT_TRUE(relay.client_closed);
      }
    }
    EXPECT_EQ(*reply, c.expected);
  }
}

TEST(GatewayRelay, NoRelayListeningGivesTheFailureText) {
  Config cfg("mysql4");
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  // Holding the port until the reply is in keeps another process from taking it and answering.
  RelayPort port(ntohs(addr.sin_port));  // bound, not listening
  auto reply = reply_of([](auto done) { sendtoServer(query_envelope("select 1", "a"), false, done); });
  close(s);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, "Relay program di 127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) +
                        " tidak dapat dihubungi (koneksi ditolak); tutup program lalu jalankan lagi");
}

}  // namespace

TEST(GatewayReply, SuccessIsJudgedByTheProtocolNotByTheCaller) {
  struct Case {
    std::string text;
    bool execute;
    bool ok;
  };
  // An execute succeeds on exactly "OK". A query succeeds on an object without an "error" member,
  // so "OK" is a failure there, as are an array and an empty text. An "OK" inside the data decides
  // nothing.
  const Case cases[] = {
      {"OK", true, true},
      {"Duplicate entry 'X' for key 'PRIMARY'", true, false},
      {"", true, false},
      {R"({"kas":{"draw":0,"recordsTotal":1,"data":[["OK"]]}})", false, true},
      {R"({"error":"koneksi gagal"})", false, false},
      {R"(  {"error":"x","kas":{}})", false, false},
      {"Table 'toko_1_3.kas' doesn't exist\r\n", false, false},
      {"OK", false, false},
      {R"(["not","an","object"])", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Reply r = Reply::answered(c.text, c.execute);
    EXPECT_EQ(r.ok, c.ok);
    // The text is kept as it came, trailing CR LF included; message() is what takes the words out
    // of an error object.
    EXPECT_EQ(r.text, c.text);
  }
  EXPECT_EQ(Reply::answered(R"({"error":"koneksi gagal"})", false).message(), "koneksi gagal");
  EXPECT_EQ(Reply::failed("Connection refused").message(), "Connection refused");
}

namespace {

// A loopback port that takes connections into its backlog and never answers on them.
struct SilentPort {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  unsigned port = 0;
  SilentPort() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // The system completes connections by itself up to the backlog, and since accept is never
    // called the client connects, sends and then waits in vain.
    listen(fd, 8);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~SilentPort() { close(fd); }
};

// A peer that never answers ends the call with a message within its time-out.
TEST(GatewayTimeOut, PeersThatNeverAnswer) {
  // Both time-outs are globals used by other tests too, so they are put back at the end.
  const int saved_request = request_timeout, saved_connect = mysql_connect_timeout;
  request_timeout = 1;
  mysql_connect_timeout = 1;
  struct Case {
    const char* mode;
    bool login;
    std::string message;  // start of the failure text
  } const cases[] = {
      {"web", true, "Web gateway tidak menjawab dalam 1 detik"},
      {"p2p", false, "Web gateway tidak menjawab dalam 1 detik"},
      {"mysql5", false, "Relay tidak menjawab dalam 1 detik"},
      {"mysql5", true, ""},  // the MySQL library's own words
      {"mysql4", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.login ? " sign-in" : " request"));
    Config cfg(c.mode);
    SilentPort silent;
    // The modes reach their peer by different settings (the web address, the relay port, the MySQL
    // host and port), so all of them lead to the silent port whichever the case uses.
    web_url = "http://127.0.0.1:" + std::to_string(silent.port);
    server = "127.0.0.1";
    RelayPort relay(silent.port);
    PortEnv mysql("VR_MYSQL_PORT", silent.port);
    std::optional<Reply> reply;
    auto begun = std::chrono::steady_clock::now();
    if (c.login)
      login_user("kasir", "x", [&](const std::string& text, bool failed) { reply = Reply{!failed, text}; });
    else
      sendtoServer(query_envelope("select 1", "a"), false, [&](const Reply& r) { reply = r; });
    // Waits well beyond the limit checked next, so a client that is merely late fails on its time
    // and not on a missing reply.
    ASSERT_TRUE(vrtest::loop_until([&] { return reply.has_value(); }, std::chrono::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(2900));
    EXPECT_FALSE(reply->ok);
    EXPECT_FALSE(reply->text.empty());
    // An empty expected message matches any text, so the MySQL cases rest on the check for
    // non-empty text above.
    EXPECT_TRUE(reply->text.starts_with(c.message)) << reply->text;
  }
  // Config does not clear the host, so it is done here.
  server.clear();
  request_timeout = saved_request;
  mysql_connect_timeout = saved_connect;
}

}  // namespace
