#include "support/proksi.h"

#include "global/relay/statement_runner.h"
#include "support/loopback.h"
#include "support/test_env.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vrtest {

namespace {

// What the next matching client bytes set off. A single value is armed at a time, so a later
// putus_ call replaces one that has not fired yet; kTidak forwards everything.
enum Siaga { kTidak, kSesudahCommit, kJawaban, kPermintaan, kSesudahTeks };

// Calls `f(offset, length, text)` for every whole MySQL COM_QUERY packet in the client's bytes
// `data` (`length` of the whole packet, its header included) until `f` answers true; answers
// whether one did.
template <class F>
bool tiap_query(const std::string& data, F f) {
  // A packet is three length bytes, low byte first, then a sequence number and the body. For a
  // bare COMMIT the length n is 7 (the command byte and six letters), so `f` gets offset 0, length
  // 11 and the six letters.
  for (size_t at = 0; at + 4 < data.size();) {
    const size_t n = static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8 |
                     static_cast<unsigned char>(data[at + 2]) << 16;
    // An empty packet, or one whose end has not arrived in this chunk, ends the search as no
    // match.
    if (n == 0 || at + 4 + n > data.size()) return false;
    if (data[at + 4] == '\x03' && f(at, 4 + n, std::string_view(data).substr(at + 5, n - 1))) return true;
    at += 4 + n;
  }
  return false;
}

// Whether the client's bytes commit: a query "COMMIT", alone or as the last statement of its text.
bool ada_commit(const std::string& data) {
  return tiap_query(data, [](size_t, size_t, std::string_view q) {
    // The match is exact: "COMMIT" and "UPDATE t SET a=1;COMMIT" count, while lower case or a
    // trailing semicolon does not.
    return q == "COMMIT" || (q.size() > 7 && q.substr(q.size() - 7) == ";COMMIT");
  });
}

// Finds the statement holding `teks` in a query of the client's bytes and drops the statements
// after it from that query's text: the server then does that statement and no later one of it.
bool potong_sesudah(std::string& data, const std::string& teks) {
  return tiap_query(data, [&](size_t at, size_t n, std::string_view q) {
    if (q.find(teks) == std::string_view::npos) return false;
    // the statements as the relay split them before it joined them into this text
    std::string akhir;
    // With statements A, B and C and `teks` found in B, akhir becomes "A;B" and C is left out.
    for (const std::string& st : vr::relay::split_statements(std::string(q))) {
      akhir += (akhir.empty() ? "" : ";") + st;
      if (st.find(teks) != std::string::npos) break;
    }
    // Four bytes are held for the header and filled in once the new length is known. The sequence
    // number is copied from the old packet, as the protocol expects it to run on.
    std::string baru(4, '\0');
    baru += '\x03';
    baru += akhir;
    const size_t len = baru.size() - 4;
    baru[0] = static_cast<char>(len & 0xff), baru[1] = static_cast<char>(len >> 8 & 0xff),
    baru[2] = static_cast<char>(len >> 16 & 0xff), baru[3] = data[at + 3];
    // After this replacement `q` and the caller's offsets no longer describe `data`, so the search
    // has to end here with true.
    data.replace(at, n, baru);
    return true;
  });
}

// Port 0 lets the system pick a free port, which getsockname then reports in `terpakai`; a fixed
// port is how a stopped proxy comes back where its clients expect it. Returns -1 when binding or
// listening fails.
int dengarkan(unsigned port, unsigned& terpakai) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int satu = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &satu, sizeof satu);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  terpakai = ntohs(a.sin_port);
  return fd;
}

// send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into a
// false result instead of a SIGPIPE that would end the test process.
bool kirim_semua(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

struct Proksi::Impl {
  struct Pasangan {
    int klien = -1, server = -1;
    bool telan = false;  // the server's next bytes are swallowed and the pair closed
    bool buang = false;  // the client's bytes go nowhere; the pair closes once it stops sending
    std::chrono::steady_clock::time_point terakhir{};
  };

  unsigned tujuan = 0, port = 0;
  int dengar = -1;
  std::vector<Pasangan> pasangan;
  std::atomic<int> siaga{kTidak}, putus{0};
  std::mutex kunci_teks;
  std::string teks;  // what kSesudahTeks waits for
  std::atomic<bool> selesai{false}, minta_henti{false}, minta_jalan{false}, jalan{true};
  std::thread t;

  // Whether the client's bytes hold `teks`: the query holding it then ends with its statement.
  bool ada_teks(std::string& data) {
    std::lock_guard<std::mutex> g(kunci_teks);
    return data.find(teks) != std::string::npos && (potong_sesudah(data, teks), true);
  }

  void tutup(Pasangan& p) {
    if (p.klien >= 0) ::close(p.klien);
    if (p.server >= 0) ::close(p.server);
    // The -1 marks the pair for the erase_if sweeps and makes a second tutup() on it do nothing.
    p.klien = p.server = -1;
  }

  void putar() {
    char buf[64 * 1024];
    while (!selesai) {
      // exchange takes the request and clears it in one step. jalan changes last, so hentikan()
      // returns once the connections and the listener are closed.
      if (minta_henti.exchange(false)) {
        for (auto& p : pasangan) tutup(p);
        pasangan.clear();
        if (dengar >= 0) ::close(dengar);
        dengar = -1;
        jalan = false;
      }
      if (minta_jalan.exchange(false) && dengar < 0) {
        unsigned sama = 0;
        dengar = dengarkan(port, sama);
        jalan = dengar >= 0;
      }
      const auto kini = std::chrono::steady_clock::now();
      // A dropped request may arrive in several chunks, and each one renews `terakhir`. The pair
      // closes, and the cut is counted, after more than 100 ms of silence.
      for (auto& p : pasangan)
        if (p.buang && kini - p.terakhir > std::chrono::milliseconds(100)) {
          ++putus;
          tutup(p);
        }
      std::erase_if(pasangan, [](const Pasangan& p) { return p.klien < 0; });
      // Closed pairs are swept out before this list is built, so positions line up: with a
      // listener at 0, pair j has its client at 1 + 2j and its server at 2 + 2j.
      std::vector<pollfd> fds;
      if (dengar >= 0) fds.push_back({dengar, POLLIN, 0});
      for (auto& p : pasangan) {
        fds.push_back({p.klien, POLLIN, 0});
        fds.push_back({p.server, POLLIN, 0});
      }
      // The 20 ms limit lets an idle thread notice stop, start and end requests soon.
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      size_t i = 0;
      if (dengar >= 0) {
        if (fds[0].revents & POLLIN) {
          int k = ::accept4(dengar, nullptr, nullptr, SOCK_CLOEXEC);
          if (k >= 0) {
            int s = connect_loopback(tujuan, std::chrono::milliseconds(0));
            if (s < 0)
              ::close(k);
            else
              pasangan.push_back({k, s});
          }
        }
        i = 1;
      }
      // The count comes from the polled list because accepting may just have added a pair without
      // an entry. With a listener and two pairs polled there are 5 entries, so `ada` is 2 even if
      // `pasangan` now holds 3; the new pair waits for the next round.
      const size_t ada = (fds.size() - i) / 2;
      for (size_t j = 0; j < ada && j < pasangan.size(); ++j) {
        Pasangan& p = pasangan[j];
        const pollfd& fk = fds[i + 2 * j];
        const pollfd& fs = fds[i + 2 * j + 1];
        if (p.klien < 0) continue;
        if (fk.revents & (POLLIN | POLLHUP | POLLERR)) {
          ssize_t n = ::recv(p.klien, buf, sizeof buf, 0);
          if (n <= 0) {
            tutup(p);
            continue;
          }
          std::string data(buf, static_cast<size_t>(n));
          int s = siaga;
          // Disarming here limits the cut to one client; `buang` keeps discarding whatever else
          // that client sends.
          if (s == kPermintaan) {
            siaga = kTidak;
            p.buang = true;
          }
          if (p.buang) {
            p.terakhir = std::chrono::steady_clock::now();
            continue;
          }
          // The request is still forwarded below so that the server does the work. `telan` then
          // stops what comes back, and clearing siaga makes one arming cut one connection.
          if (s == kJawaban || (s == kSesudahCommit && ada_commit(data)) || (s == kSesudahTeks && ada_teks(data))) {
            siaga = kTidak;
            p.telan = true;
          }
          if (!kirim_semua(p.server, data.data(), data.size())) {
            tutup(p);
            continue;
          }
        }
        if (fs.revents & (POLLIN | POLLHUP | POLLERR)) {
          ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
          if (n <= 0 || p.telan) {
            // A server that closed by itself does not count as a cut; swallowed bytes do.
            if (n > 0) ++putus;
            tutup(p);
            continue;
          }
          if (!kirim_semua(p.klien, buf, static_cast<size_t>(n))) tutup(p);
        }
      }
      std::erase_if(pasangan, [](const Pasangan& p) { return p.klien < 0; });
    }
    for (auto& p : pasangan) tutup(p);
    if (dengar >= 0) ::close(dengar);
  }
};

Proksi::Proksi(unsigned tujuan) : impl_(std::make_unique<Impl>()) {
  impl_->tujuan = tujuan;
  // Listening starts before the thread does, so port() is valid at once and early connections wait
  // in the backlog.
  impl_->dengar = dengarkan(0, impl_->port);
  impl_->t = std::thread([this] { impl_->putar(); });
}

Proksi::~Proksi() {
  // The thread sees this flag at its next turn and closes the sockets itself; the join keeps Impl
  // alive until then.
  impl_->selesai = true;
  impl_->t.join();
}

unsigned Proksi::port() const { return impl_->port; }
void Proksi::putus_sesudah_commit() { impl_->siaga = kSesudahCommit; }
void Proksi::putus_jawaban() { impl_->siaga = kJawaban; }
void Proksi::putus_permintaan() { impl_->siaga = kPermintaan; }
void Proksi::putus_sesudah(const std::string& teks) {
  {
    std::lock_guard<std::mutex> g(impl_->kunci_teks);
    impl_->teks = teks;
  }
  // Armed after the text is stored, so the worker cannot match against an older text.
  impl_->siaga = kSesudahTeks;
}
int Proksi::putus() const { return impl_->putus; }

void Proksi::hentikan() {
  impl_->minta_henti = true;
  while (impl_->jalan) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void Proksi::jalankan() {
  impl_->minta_jalan = true;
  while (!impl_->jalan) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

ProksiDatabase::ProksiDatabase(bool web) : proksi_(static_cast<unsigned>(db_port())), web_(web) {
  const char* env = std::getenv("VR_MYSQL_PORT");
  // Copied into a string before setenv below, which may invalidate the pointer getenv gave.
  port_mysql_ = env ? env : "";
  if (web_)
    argumen_ = {"--db-port", std::to_string(proksi_.port())};
  else
    setenv("VR_MYSQL_PORT", std::to_string(proksi_.port()).c_str(), 1);
}

ProksiDatabase::~ProksiDatabase() {
  if (!web_) setenv("VR_MYSQL_PORT", port_mysql_.c_str(), 1);
}

}  // namespace vrtest
