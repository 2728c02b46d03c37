// Hostile HTTP peers against every client of the program: a body that never ends, a body that
// announces ten gigabytes, a body that trickles. Each call ends with a message, and the program
// holds no more than the bound of the reply's kind while it streams in.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <giomm.h>
#include <glibmm.h>

#include "global/config.h"
#include "global/http.h"
#include "global/relay/relay_server.h"
#include "global/server.h"
#include "screens/databarang/tambah_barang_gambar.h"
#include "screens/setting/setting_website.h"
#include "screens/transaksi/ChangeNotifier/form_pembayaran_change_notifier.h"
#include "screens/transaksi/pengiriman/gateway_kurir.h"
#include "support/loopback.h"
#include "support/service_host.h"
#include "support/standin_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// How the peer spoils its reply. tanpa_akhir sends chunks without a closing one, sangat_besar
// announces ten billion bytes and starts sending them, menetes sends 4096-byte chunks with pauses,
// and kepala_tanpa_akhir never finishes its header block. Failure traces print the value as a
// number, so the order here gives 0 to 3 their meaning.
enum class Ulah { tanpa_akhir, sangat_besar, menetes, kepala_tanpa_akhir };

// A loopback HTTP server that answers every request the hostile way, one thread per connection,
// until the client goes.
class PeerJahat {
 public:
  // sin_port stays 0, so the kernel picks a free port and getsockname reads it back for url(). The
  // socket listens before the constructor returns, so a client may connect at once, even if the
  // accept thread has not run yet.
  explicit PeerJahat(Ulah ulah) : ulah_(ulah) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 16);
    // One slow or endless reply must not hold up the next client, so each connection gets its own
    // thread. These threads are detached, and the destructor follows them through aktif_ instead
    // of joining them.
    terima_ = std::thread([this] {
      for (;;) {
        int c = ::accept(fd_, nullptr, nullptr);
        // The way out of the loop: accept fails once the destructor has shut the listening socket
        // down.
        if (c < 0) return;
        std::thread([this, c] { layani(c); }).detach();
      }
    });
  }
  // The order matters. Shutting the listening socket ends the accept loop, so after the join no
  // new connection is taken. Only then does berhenti_ tell the running handlers to stop sending,
  // and the wait on aktif_ keeps the members alive while they still use them.
  ~PeerJahat() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    terima_.join();
    berhenti_ = true;
    while (aktif_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Connections whose client has gone (the peer could send no more).
  int ditinggal() const { return ditinggal_; }

 private:
  // Sends `s` unless the client has gone or the peer is being stopped.
  bool kirim(int c, const std::string& s) {
    // send may take only part of the string, so n counts the bytes already handed over. If 40000
    // of 65536 bytes go out, the next round offers the remaining 25536.
    for (size_t n = 0; n < s.size();) {
      // A stop asked by the destructor is not counted in ditinggal_, which stands for clients that
      // left by themselves.
      if (berhenti_) return false;
      // MSG_DONTWAIT keeps the thread out of a blocking send, so it can look at berhenti_ again.
      // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
      // would end the whole test program.
      ssize_t k = ::send(c, s.data() + n, s.size() - n, MSG_NOSIGNAL | MSG_DONTWAIT);
      // A full socket buffer means the client is reading slowly, not that it has gone, so the same
      // bytes are tried again after a millisecond.
      if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (k <= 0) {
        // Counted at most once per connection, because a false from here ends the sending in
        // layani.
        ++ditinggal_;
        return false;
      }
      n += static_cast<size_t>(k);
    }
    return true;
  }
  void layani(int c) {
    ++aktif_;
    timeval tv{0, 200000};
    // 200000 microseconds: a client that connects but sends nothing more holds the handler in recv
    // for 0.2 seconds at a time, not for ever.
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[65536];
    std::string req;
    // Only the end of the request's headers is awaited. A body is not read to its end, and after a
    // timeout or a close the hostile reply is tried all the same.
    while (req.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    const std::string isi(64 * 1024, 'x');
    char ukuran[16];
    std::snprintf(ukuran, sizeof ukuran, "%zx\r\n", isi.size());
    // One whole chunk as HTTP frames it: the size in hexadecimal, the data, then a line end. 64 *
    // 1024 is 65536 bytes, so the chunk starts with "10000".
    const std::string potongan = ukuran + isi + "\r\n";
    // Start of the 30-second ceiling on each sending loop. It is longer than the 15 seconds the
    // tests wait, so the peer does not give up before a client that should have hung up.
    auto mulai = Clock::now();
    switch (ulah_) {
      case Ulah::tanpa_akhir:
        if (kirim(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"))
          while (kirim(c, potongan) && Clock::now() - mulai < std::chrono::seconds(30)) {}
        break;
      // The body is sent raw in 64 KiB pieces, without chunk framing, because a Content-Length was
      // announced.
      case Ulah::sangat_besar:
        if (kirim(c, "HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n"))
          while (kirim(c, isi) && Clock::now() - mulai < std::chrono::seconds(30)) {}
        break;
      // "1000" is hexadecimal for the 4096 bytes that follow. With a pause of 2 ms after each
      // chunk the peer sends at most about 2 MB a second, so data keeps arriving and a timeout on
      // silence alone would not end the call.
      case Ulah::menetes:
        if (kirim(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"))
          while (kirim(c, "1000\r\n" + std::string(4096, 'x') + "\r\n") && Clock::now() - mulai < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        break;
      // Only a status line and then header lines of about 1 kB each. The blank line that would end
      // the headers is never sent, so a bound on the body alone would not stop this reply.
      case Ulah::kepala_tanpa_akhir:
        if (kirim(c, "HTTP/1.1 200 OK\r\n"))
          while (kirim(c, "X-Isi: " + std::string(1000, 'x') + "\r\n") && Clock::now() - mulai < std::chrono::seconds(30)) {}
        break;
    }
    ::close(c);
    // The last touch of the object by this thread; once the count is zero the destructor may go
    // on.
    --aktif_;
  }

  Ulah ulah_;
  int fd_ = -1;
  unsigned port_ = 0;
  std::thread terima_;
  // Atomic because the connection threads change the counts while the test thread reads them, and
  // the destructor sets the flag while those threads look at it.
  std::atomic<int> aktif_{0}, ditinggal_{0};
  std::atomic<bool> berhenti_{false};
};

// Peak resident memory of this process, which Linux gives in kilobytes. It is a high-water mark
// and never falls, so a test subtracts an earlier reading to get the growth. The peer runs in the
// same process, so its buffers count too.
long rss_puncak_kb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

// One row of the client table. The clients report through different types (Reply, HttpResult,
// HasilGambar, a plain bool), and panggil turns each of them into the same pair so that one loop
// can judge them.
struct Klien {
  const char* nama;
  // Starts the call against the peer at `url`; `done` gets whether it failed and its message.
  std::function<void(const std::string& url, std::function<void(bool gagal, std::string pesan)> done)> panggil;
};

// Lowers the program's global limits for one test and puts them back, so that a hostile reply ends
// in seconds and later tests in the same process see the usual values.
class HttpBatas : public ::testing::Test {
 protected:
  void SetUp() override {
    Gio::init();
    // The old values must be saved before the lines below overwrite them.
    simpan_ = {jenisserver, web_url, reply_limit_mb, request_timeout};
    jenisserver = "web";
    // A bound of 1 MB and timeouts of 3 seconds let a call end well within the 8 seconds the test
    // allows it.
    reply_limit_mb = 1;
    request_timeout = 3;
    waktu_habis_gambar_ms = 3000;
  }
  void TearDown() override {
    jenisserver = simpan_.jenisserver;
    web_url = simpan_.web_url;
    reply_limit_mb = simpan_.reply_limit_mb;
    request_timeout = simpan_.request_timeout;
    // Not among the saved values: the picture timeout goes back to a fixed 30000 ms.
    waktu_habis_gambar_ms = 30000;
    g_unsetenv("VR_COURIER_GATEWAY_URL");
    g_unsetenv("VR_IMAGE_HOST_URL");
    vr::relay::set_relay_config_source(nullptr);
    if (simpan_port_) g_setenv("VR_RELAY_PORT", simpan_port_->c_str(), TRUE);
  }
  // SetUp fills this by position, so the order of the fields must stay the same as in its braces.
  struct {
    std::string jenisserver, web_url;
    int reply_limit_mb, request_timeout;
  } simpan_;
  // Read when the fixture is built, which gtest does anew for each test and before its body runs,
  // so this is the port from before the test sets its own.
  std::optional<std::string> simpan_port_ =
      g_getenv("VR_RELAY_PORT") ? std::optional<std::string>(g_getenv("VR_RELAY_PORT")) : std::nullopt;
};

// The peer the relay should forward to. The relay's config source reads it each time it is asked,
// so changing it here redirects a relay that is already running.
std::string tujuan_relay;

// The relay (started by the test) forwarding a request of a local client to the web gateway.
void lewat_relay(const std::string& url, std::function<void(bool, std::string)> done) {
  tujuan_relay = url;
  // Shared ownership, because both the detached thread and the timer use the result after this
  // function has returned.
  auto hasil = std::make_shared<std::optional<std::string>>();
  // The socket calls block, and on the test's own thread they would keep it from reaching the main
  // loop it waits in.
  std::thread([hasil] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(vr::relay::relay_port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      // A request is one line of JSON closed by a line end, and the answer is read up to its first
      // line end as well.
      const std::string line = R"({"api":"KODE","perintah":"select 1","tabel":"a"})" "\r\n";
      ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
      char buf[4096];
      for (ssize_t n; got.find("\r\n") == std::string::npos && (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        got.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    *hasil = got;
  }).detach();
  auto tunggu = std::make_shared<sigc::connection>();
  *tunggu = Glib::signal_timeout().connect(
      [hasil, done, tunggu] {
        // Returning true keeps the timer running, so the result is looked for again every 10 ms.
        if (!hasil->has_value()) return true;
        done(true, **hasil);
        return false;
      },
      10);
}

// Runs seven clients against four kinds of hostile reply, 28 calls one after another, with one
// peer serving all the clients of its kind.
TEST_F(HttpBatas, EveryClientEndsHostileRepliesWithAMessageAndHoldsLittle) {
  const Klien klien[] = {
      {"web gateway",
       [](const std::string& url, auto done) {
         web_url = url;
         sendtoServer(query_envelope("select 1", "a"), false, [done](const Reply& r) { done(!r.ok, r.text); });
       }},
      {"relay forwarding", lewat_relay},
      {"courier",
       [](const std::string& url, auto done) {
         // Set before each call, because every new peer listens on a port of its own.
         g_setenv("VR_COURIER_GATEWAY_URL", url.c_str(), TRUE);
         kirim_ke_gateway_kurir("{}", [done](const Reply& r) { done(!r.ok, r.text); });
       }},
      {"picture",
       [](const std::string& url, auto done) {
         ambil_gambar(url + "/upload_client/x/1.png", {}, [done](bool ok, const std::string&) { done(!ok, ""); });
       }},
      {"picture delete",
       [](const std::string& url, auto done) {
         g_setenv("VR_IMAGE_HOST_URL", (url + "/").c_str(), TRUE);
         hapusImage("B1", 1, "png", [done](const HasilGambar& h) { done(!h.ok, h.pesan()); });
       }},
      {"payment request",
       [](const std::string& url, auto done) {
         post_text(url + "/pembayaran", "{}", 3000, http::Jenis::layanan,
                   [done](const HttpResult& h) { done(!h.answered, h.text); });
       }},
      {"website",
       [](const std::string& url, auto done) {
         post_form(url + "/x.php", {{"a", "b"}}, [done](const Reply& r) { done(!r.ok, r.text); });
       }},
  };
  // A relay of its own on a free port: the database tests' relay port may be in use beside it.
  g_setenv("VR_RELAY_PORT", std::to_string(vrtest::port_bebas()).c_str(), TRUE);
  // The config is built afresh at each request for it, so it carries the address lewat_relay
  // stored last.
  vr::relay::set_relay_config_source([] { return vr::relay::RelayConfig{"web", "KODE", tujuan_relay, "u", "p", true}; });
  vr::relay::RelayServer relay;
  ASSERT_EQ(relay.start(vr::relay::relay_port()), "");
  // Taken after the relay has started, so that its start-up memory is not counted as growth.
  const long awal = rss_puncak_kb();
  for (Ulah ulah : {Ulah::tanpa_akhir, Ulah::sangat_besar, Ulah::menetes, Ulah::kepala_tanpa_akhir}) {
    PeerJahat peer(ulah);
    for (const Klien& k : klien) {
      SCOPED_TRACE(std::string(k.nama) + " / hostile kind " + std::to_string(static_cast<int>(ulah)));
      std::optional<std::pair<bool, std::string>> hasil;
      const auto mulai = Clock::now();
      // The peer outlives the single call, so the hang-ups of earlier clients are in the count
      // already. The check below asks for one more than this.
      const int ditinggal = peer.ditinggal();
      k.panggil(peer.url(), [&](bool gagal, std::string pesan) { hasil.emplace(gagal, std::move(pesan)); });
      // Waits longer than the 8 seconds allowed below, so a client that is merely slow fails on
      // its time and not as one that never answered.
      vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(15));
      ASSERT_TRUE(hasil.has_value());
      EXPECT_TRUE(hasil->first) << hasil->second.substr(0, 200);
      EXPECT_LT(Clock::now() - mulai, std::chrono::seconds(8));
      // and the transfer has stopped: the program hung up
      EXPECT_TRUE(vrtest::loop_until([&] { return peer.ditinggal() > ditinggal; }, std::chrono::seconds(3)));
    }
  }
  // Kilobytes to whole megabytes: 51200 kB of growth gives 50.
  const long tumbuh_mb = (rss_puncak_kb() - awal) / 1024;
  std::cout << "peak memory growth over all hostile replies: " << tumbuh_mb << " MB" << std::endl;
  EXPECT_LT(tumbuh_mb, 100);
}

TEST_F(HttpBatas, TooLargeRepliesSaySo) {
  PeerJahat peer(Ulah::sangat_besar);
  web_url = peer.url();
  std::optional<Reply> got;
  // SetUp left reply_limit_mb at 1, which is where the "1 MB" in the expected message comes from.
  sendtoServer("select 1", true, [&](const Reply& r) { got = r; });
  vrtest::loop_until([&] { return got.has_value(); });
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(got->text, "Jawaban server terlalu besar (lebih dari 1 MB); dihentikan. Batasnya diatur dengan "
                       "reply_limit_mb di bagian [database] config.ini");
}

}  // namespace

namespace {

// A websocket message beyond the kind's bound closes the connection; nothing of it is delivered.
TEST(HttpWebsocket, AMessageBeyondTheBoundClosesTheConnection) {
  Gio::init();
  vrtest::StandinProcess layanan("payment_ws_standin", {"0"}, "listening");
  ASSERT_GT(layanan.port(), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(layanan.port());
  std::vector<std::string> pesan;
  std::optional<std::string> tutup;
  auto ws = http::Websocket::buka(url + "/status", http::Jenis::layanan,
                                  [&](const std::string& p) { pesan.push_back(p); },
                                  [&](const std::string& a) { tutup = a; });
  ASSERT_TRUE(vrtest::loop_until([&] { return ws->terbuka(); }));
  auto kirim = [&](const std::string& isi) {
    bool selesai = false;
    post_text(url + "/kirim", isi, 5000, http::Jenis::layanan, [&](const HttpResult&) { selesai = true; });
    ASSERT_TRUE(vrtest::loop_until([&] { return selesai; }));
  };
  // A small message first shows that the channel delivers, so the missing large one below can only
  // be due to its size.
  kirim("INVOICE_STATUS#kecil");
  ASSERT_TRUE(vrtest::loop_until([&] { return pesan.size() == 1; }));
  // 102400 bytes, past the bound for this kind of service.
  kirim(std::string(100 * 1024, 'x'));
  ASSERT_TRUE(vrtest::loop_until([&] { return tutup.has_value(); }));
  EXPECT_EQ(*tutup, "pesan terlalu besar");
  EXPECT_EQ(pesan, (std::vector<std::string>{"INVOICE_STATUS#kecil"}));
  EXPECT_FALSE(ws->terbuka());
}

}  // namespace

namespace {

// A status host that answers the upgrade with an ordinary reply is dropped at its headers, however
// its body goes on, and an endless header block ends too; the payment form names the refusal.
TEST_F(HttpBatas, AStatusHostThatIsNoWebsocketIsDroppedAtItsHeaders) {
  const long awal = rss_puncak_kb();
  for (Ulah ulah : {Ulah::tanpa_akhir, Ulah::sangat_besar, Ulah::menetes, Ulah::kepala_tanpa_akhir}) {
    SCOPED_TRACE("hostile kind " + std::to_string(static_cast<int>(ulah)));
    PeerJahat peer(ulah);
    std::optional<std::string> tutup;
    const auto mulai = Clock::now();
    // Declared after the peer and tutup, so it is destroyed first and its callback cannot outlive
    // the string it writes to.
    auto ws = http::Websocket::buka(peer.url() + "/status", http::Jenis::layanan, [](const std::string&) {},
                                    [&](const std::string& a) { tutup = a; });
    ASSERT_TRUE(vrtest::loop_until([&] { return tutup.has_value(); }, std::chrono::seconds(15)));
    EXPECT_LT(Clock::now() - mulai, std::chrono::seconds(5));
    // Each round has a fresh peer, so its count starts at zero.
    EXPECT_TRUE(vrtest::loop_until([&] { return peer.ditinggal() > 0; }, std::chrono::seconds(3)));
    EXPECT_FALSE(ws->terbuka());
    // Without the end of the headers there is no complete answer to refuse, so the call ends with
    // some other message. The other three kinds finish their headers and are refused by their
    // status.
    if (ulah == Ulah::kepala_tanpa_akhir) {
      EXPECT_FALSE(tutup->empty());
      EXPECT_EQ(tutup->find("bukan websocket"), std::string::npos) << *tutup;
    } else {
      EXPECT_EQ(*tutup, "server menjawab HTTP 200, bukan websocket");
    }
  }
  const long tumbuh_mb = (rss_puncak_kb() - awal) / 1024;
  EXPECT_LT(tumbuh_mb, 50);

  PeerJahat peer(Ulah::tanpa_akhir);
  PengaturanPembayaran setelan;
  setelan.url_status = peer.url() + "/status";
  // A short pause between attempts lets three connections happen well within the 10 seconds below.
  setelan.jeda_sambung_ms = 50;
  FormPembayaranChangeNotifier form_uji(10000, "PJ-1", {}, setelan);
  // Three or more attempts show that the form keeps trying after a refusal.
  ASSERT_TRUE(vrtest::loop_until([&] { return form_uji.jumlah_sambung() >= 3; }, std::chrono::seconds(10)));
  EXPECT_EQ(form_uji.pesan_error,
            "Saluran status pembayaran tidak dapat dibuka (server menjawab HTTP 200, bukan websocket), mencoba lagi");
}

}  // namespace
