#include "global/relay/relay_server.h"

#include <giomm.h>
#include <glibmm.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "global/config.h"
#include "global/http.h"
#include "global/login_values.h"
#include "global/server.h"
#include "global/relay/akun_user.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/statement_runner.h"
#include "global/relay/statement_text.h"

namespace vr::relay {
namespace {

constexpr unsigned kForwardTimeoutMs = 5000;
constexpr const char* kTimeoutReply = "{\"error\":\"Request Time Out\"}";
constexpr const char* kApiRefused = "Kode API tidak valid";
constexpr const char* kNotConnected = "Belum terhubung ke server MySQL";
constexpr const char* kNotSignedIn = "Belum ada pengguna yang login di program ini: permintaan tidak diteruskan";
constexpr const char* kTooManyConnections = "Relay sibuk: terlalu banyak koneksi terbuka";
constexpr size_t kReadChunk = 64 * 1024;
// Bytes taken from one client per wake-up, so that a fast sender does not starve the others.
constexpr size_t kReadPerTurn = 1024 * 1024;
constexpr unsigned kAcceptRetryFirstMs = 50, kAcceptRetryMaxMs = 2000;

std::mutex config_mutex;
std::function<RelayConfig()> config_source;

RelayConfig program_config() {
  return {jenisserver, kode_api, web_url, username_program, password_program, login_selesai, id_stasiun};
}

using Clock = std::chrono::steady_clock;

// The same length and bytes, compared without stopping at the first difference.
bool same_code(const std::string& given, const std::string& expected) {
  if (given.size() != expected.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return diff == 0;
}

// Posts `text` to the web gateway; `done` gets the gateway's reply, the time-out reply after 5 s,
// or why there is none (a reply over the reply limit, a gateway that cannot be reached).
void forward(const std::string& text, const RelayConfig& cfg, std::function<void(std::string)> done) {
  std::string body = cfg.jenisserver == "web" ? with_credentials(text, cfg.username_program, cfg.password_program, false)
                                              : text;
  post_text(cfg.web_url + "/api-vexal.php?koneksi=" + cfg.jenisserver, body, kForwardTimeoutMs, http::Jenis::gateway,
            [done = std::move(done), base = cfg.web_url](const HttpResult& r) {
              if (r.timed_out) {
                print_line("Timeout broo");
                return done(kTimeoutReply);
              }
              done(r.answered || r.too_large ? r.text : pesan_gateway_tidak_terhubung(base, r.text));
            });
}

// Sends what the socket takes now; returns the bytes sent, or -1 when the connection failed.
ssize_t send_now(int fd, const char* data, size_t size) {
  size_t sent = 0;
  while (sent < size) {
    ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      return -1;
    }
  }
  return static_cast<ssize_t>(sent);
}

}  // namespace

void set_relay_config_source(std::function<RelayConfig()> source) {
  std::lock_guard<std::mutex> lock(config_mutex);
  config_source = std::move(source);
}

RelayConfig relay_config() {
  std::lock_guard<std::mutex> lock(config_mutex);
  return config_source ? config_source() : program_config();
}

unsigned relay_port() { return port_from_env("VR_RELAY_PORT", 8002); }

// ---------------------------------------------------------------------------------------------

// The relay's sockets, watched through one epoll set: the set is the one descriptor the main
// context polls for them. A descriptor given to or taken from a GLib context wakes its loop once
// more (a write and a read of the context's wake-up descriptor and a turn of the loop with nothing
// to do), which a connection that lives for one request paid twice; the set changes with one call
// and wakes nobody.
class Watcher {
 public:
  using Handler = std::function<void(uint32_t events)>;

  Watcher() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {}
  ~Watcher() {
    source_.disconnect();
    if (epoll_ >= 0) ::close(epoll_);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // Starts dispatching on `context`. Returns "" or the failure text.
  std::string start(const Glib::RefPtr<Glib::MainContext>& context) {
    if (epoll_ < 0) return std::string("epoll: ") + std::strerror(errno);
    auto source = Glib::IOSource::create(epoll_, Glib::IO_IN);
    // Not blocked while it runs: blocking takes the descriptor out of the context's poll and puts
    // it back, a wake-up of the loop each time. Nothing the handlers do runs the loop.
    source->set_can_recurse(true);
    source_ = source->connect([this](Glib::IOCondition) {
      dispatch();
      return true;
    });
    source->attach(context);
    return "";
  }

  // `handler` gets the ready events of `fd` (EPOLLIN, EPOLLOUT, EPOLLHUP, EPOLLERR) while its
  // wanted events (want) are not 0. It replaces any earlier handler of `fd`.
  void watch(int fd, Handler handler) {
    want(fd, 0);
    auto& e = entries_[fd];
    e = std::make_shared<Entry>();
    e->id = ++last_id_;
    e->handler = std::move(handler);
  }

  // EPOLLIN, EPOLLOUT, both or 0 (none: a descriptor at its end of file or in error would
  // otherwise be reported again and again).
  void want(int fd, uint32_t events) {
    auto it = entries_.find(fd);
    if (it == entries_.end() || it->second->events == events) return;
    Entry& e = *it->second;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = (e.id << 32) | static_cast<uint32_t>(fd);
    const int op = e.events == 0 ? EPOLL_CTL_ADD : events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
    if (::epoll_ctl(epoll_, op, fd, &ev) == 0 || op == EPOLL_CTL_DEL) e.events = events;
  }

  // Drops `fd` just before it is closed: closing the descriptor takes it out of the set, and an
  // event of it still in the batch being dispatched is dropped.
  void forget(int fd) { entries_.erase(fd); }

 private:
  struct Entry {
    uint64_t id = 0;
    uint32_t events = 0;
    Handler handler;
  };

  void dispatch() {
    epoll_event ready[64];
    const int n = ::epoll_wait(epoll_, ready, 64, 0);
    for (int i = 0; i < n; ++i) {
      const int fd = static_cast<int>(ready[i].data.u64 & 0xffffffffu);
      auto it = entries_.find(fd);
      // a descriptor closed (and perhaps its number given to a new connection) earlier in this batch
      if (it == entries_.end() || it->second->id != ready[i].data.u64 >> 32 || it->second->events == 0) continue;
      std::shared_ptr<Entry> entry = it->second;  // the handler may forget its descriptor
      entry->handler(ready[i].events);
    }
  }

  int epoll_;
  sigc::connection source_;
  uint64_t last_id_ = 0;
  std::unordered_map<int, std::shared_ptr<Entry>> entries_;
};

class Client;

struct RelayServer::Impl : std::enable_shared_from_this<RelayServer::Impl> {
  Glib::RefPtr<Glib::MainContext> context;
  std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>();
  Glib::RefPtr<Gio::Socket> listening;
  RelayLimits limits;
  unsigned port = 0;
  std::unordered_set<std::shared_ptr<Client>> clients;
  size_t proven = 0;        // clients that have sent a valid request
  size_t unread_total = 0;  // reply bytes held for all clients
  sigc::connection sweep, accept_retry;
  unsigned accept_delay_ms = 0;
  bool accept_failing = false;
  bool at_cap = false;
  bool evicting = false;
  bool making_room = false;

  void watch_accepting();
  bool on_acceptable();
  void accept_failed(int error);
  void refuse(int fd);
  void refuse_line();
  void evict_oldest_unproven();
  std::shared_ptr<Client> longest_idle_client() const;
  bool make_room();
  void sweep_idle();
  void held_changed(size_t before, size_t after);
  void forget(const std::shared_ptr<Client>& client);
  void stop();
};

// One client connection: lines in, one reply line per request, in order. A request runs only
// once the reply before it has gone out, so a client holds at most one reply in the relay.
class Client : public std::enable_shared_from_this<Client> {
 public:
  // Owns the accepted descriptor `fd` (non-blocking); `peer` is "address:port" of the client.
  Client(std::weak_ptr<RelayServer::Impl> server, int fd, std::string peer)
      : server_(std::move(server)), fd_(fd), peer_(std::move(peer)) {}
  ~Client() {
    if (!closed_) ::close(fd_);
  }

  void start(std::shared_ptr<Watcher> watcher, const RelayLimits& limits) {
    watcher_ = std::move(watcher);
    limits_ = limits;
    accepted_ = Clock::now();
    touch();
    std::weak_ptr<Client> weak = weak_from_this();
    watcher_->watch(fd_, [weak](uint32_t events) {
      if (auto self = weak.lock()) self->on_events(events);
    });
    watch_reading();
    // The request has usually arrived with the connection: take it without another turn of the loop.
    on_readable();
  }

  // The connection has seen no traffic for the idle time-out while nothing of it runs.
  bool idle_since(Clock::time_point limit) const { return !running_ && last_activity_ < limit; }
  const std::string& peer() const { return peer_; }
  bool proven() const { return proven_; }
  // Nothing of the client runs, waits or goes out now: closing it loses nothing it asked for.
  bool quiet() const { return !busy_ && lines_.empty() && pending_.empty(); }
  Clock::time_point last_activity() const { return last_activity_; }
  Clock::time_point accepted() const { return accepted_; }
  size_t held() const { return held_; }

  void close() {
    if (closed_) return;
    if (on_worker_) {  // the worker still writes on the socket: close once it is done
      close_when_back_ = true;
      return;
    }
    closed_ = true;
    hold(0);
    reading_ = writing_ = false;
    watcher_->forget(fd_);
    ::close(fd_);
    auto self = shared_from_this();
    if (auto s = server_.lock()) s->forget(self);
  }

 private:
  void touch() { last_activity_ = Clock::now(); }

  // Records how many reply bytes wait for this client.
  void hold(size_t bytes) {
    if (bytes == held_) return;
    const size_t before = held_;
    held_ = bytes;
    if (auto s = server_.lock()) s->held_changed(before, bytes);
  }

  // Answers `line` and closes the connection once it has gone out.
  void answer_then_close(const std::string& line) {
    close_after_write_ = true;
    write(line + "\r\n");
  }

  // The events the socket is watched for: reading while requests are taken, writing while a reply
  // waits for room.
  void watch_events() {
    if (!closed_) watcher_->want(fd_, (reading_ ? EPOLLIN : 0u) | (writing_ ? EPOLLOUT : 0u));
  }

  void watch_reading() {
    if (reading_ || closed_ || read_closed_) return;
    reading_ = true;
    watch_events();
  }

  void stop_reading() {
    reading_ = false;
    watch_events();
  }

  void on_events(uint32_t events) {
    const bool failed = events & (EPOLLERR | EPOLLHUP);
    if (writing_ && (failed || (events & EPOLLOUT))) flush();
    if (reading_ && !closed_ && (failed || (events & EPOLLIN))) on_readable();
  }

  // Takes what has arrived without waiting; the rest of a long request comes with the next event.
  void on_readable() {
    char buf[kReadChunk];
    size_t taken = 0;
    while (!closed_ && !paused_ && taken < kReadPerTurn) {
      ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        taken += static_cast<size_t>(n);
        touch();
        received(std::string_view(buf, static_cast<size_t>(n)));
        // Less than asked for: the socket held no more (what comes later is reported again).
        if (static_cast<size_t>(n) < sizeof buf) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n < 0) {
        report_error();
        if (on_worker_) stop_reading();  // closed once the worker is done with it
        return close();
      }
      // The client closed its side: what it sent completely is still answered. (Closing the socket
      // takes it out of the set; one that stays open until then is no longer watched.)
      read_closed_ = true;
      pending_.clear();
      if (busy_ || !lines_.empty()) stop_reading();
      return next();
    }
  }

  void report_error() { print_line("Error for client " + peer_ + "."); }

  void received(std::string_view chunk) {
    // A line may end in this chunk with its CR in the previous one: search from one byte back.
    size_t from = pending_.empty() ? 0 : pending_.size() - 1;
    pending_.append(chunk);
    size_t start = 0;
    for (size_t end = pending_.find("\r\n", from); end != std::string::npos; end = pending_.find("\r\n", start)) {
      queued_bytes_ += end - start;
      lines_.emplace_back(pending_, start, end - start);
      start = end + 2;
    }
    pending_.erase(0, start);
    if (pending_.size() > kBatasPermintaan) {  // a line longer than any request may be
      lines_.clear();
      queued_bytes_ = 0;
      pending_.clear();
      pending_.shrink_to_fit();
      answer_and_close(kPermintaanTerlaluBesar);
      return;
    }
    if (queued_bytes_ > limits_.max_queued_bytes) {
      // Enough is waiting: read again once the queue has drained.
      paused_ = true;
      stop_reading();
    }
    next();
  }

  void next() {
    if (busy_ || closed_) return;
    if (lines_.empty()) {
      if (read_closed_) close();
      return;
    }
    busy_ = true;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    queued_bytes_ -= line.size();
    if (paused_ && queued_bytes_ <= limits_.max_queued_bytes / 2) {
      paused_ = false;
      watch_reading();
    }
    handle(line);
  }

  void answer_and_close(std::string reply) {
    if (busy_) return close();  // a reply is on its way: no second writer on the socket
    busy_ = true;
    close_after_write_ = true;
    write(std::move(reply) + "\r\n");
  }

  // Writes a reply line from the main loop, from byte `from` on (the ones before it went out
  // already): what the socket does not take now goes out as it becomes writable.
  void write(std::string line, size_t from = 0) {
    if (closed_) return;
    outgoing_ = std::move(line);
    written_ = from;
    flush();
  }

  void flush() {
    ssize_t n = send_now(fd_, outgoing_.data() + written_, outgoing_.size() - written_);
    if (n < 0) {
      report_error();
      return close();
    }
    if (n > 0) touch();
    written_ += static_cast<size_t>(n);
    if (written_ == outgoing_.size()) return reply_sent();
    hold(outgoing_.size() - written_);
    if (closed_) return;  // closed to keep the relay's total in bounds
    if (!writing_) {
      writing_ = true;
      watch_events();
    }
  }

  void reply_sent() {
    hold(0);
    if (writing_) {
      writing_ = false;
      watch_events();
    }
    outgoing_.clear();
    outgoing_.shrink_to_fit();
    written_ = 0;
    busy_ = false;
    if (close_after_write_) return close();
    next();
  }

  // Processes one request line.
  void handle(const std::string& line) {
    bool opening = first_line_;
    first_line_ = false;
    // what cannot be a request is not parsed (the web gateway stand-in refuses the same)
    if (std::string why = tolak_permintaan(line); !why.empty()) {
      if (opening) return answer_then_close(why);
      return write(why + "\r\n");
    }
    nlohmann::json envelope = nlohmann::json::parse(line, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) {
      if (opening) {  // not a client of ours (an HTTP request, say): no answer
        busy_ = false;
        return close();
      }
      return write("Permintaan bukan objek JSON\r\n");
    }
    RelayConfig cfg = relay_config();
    auto api = envelope.find("api");
    const std::string* given = api != envelope.end() && api->is_string() ? api->get_ptr<const std::string*>() : nullptr;
    if (!given || given->empty() || cfg.kode_api.empty() || !same_code(*given, cfg.kode_api)) {
      // A connection that has not proven itself gets no second try.
      if (!proven_) return answer_then_close(kApiRefused);
      return write(std::string(kApiRefused) + "\r\n");
    }
    if (!proven_) {
      auto s = server_.lock();
      // At the cap the client idle longest makes room; when every client is at work, the new one
      // is told so and goes.
      if (s && s->proven >= s->limits.max_connections && !s->make_room()) {
        s->refuse_line();
        return answer_then_close(kTooManyConnections);
      }
      proven_ = true;
      if (s) ++s->proven;
    }

    if (cfg.jenisserver == "web" || cfg.jenisserver == "p2p") {
      if (!cfg.sudah_login) return write(std::string(kNotSignedIn) + "\r\n");
      running_ = true;
      std::weak_ptr<Client> weak = weak_from_this();
      return forward(line, cfg, [weak](std::string reply) {
        auto self = weak.lock();
        if (!self || self->closed_) return;
        self->running_ = false;
        self->touch();
        self->write(std::move(reply) + "\r\n");
      });
    }
    if (cfg.jenisserver != "mysql4" && cfg.jenisserver != "mysql5")
      return write("Mode koneksi tidak dikenal: " + cfg.jenisserver + "\r\n");

    // The program users' account operations, which the web gateway answers in the other modes.
    if (auto mode = envelope.find("mode"); mode != envelope.end() && mode->is_string() && mode_akun(*mode)) {
      // the mode is read before the request is handed on (the iterator dies with the move)
      std::string nama = mode->get<std::string>();
      return run_akun(std::move(nama), std::move(envelope));
    }

    std::string error;
    std::optional<Request> request = parse_request(envelope, error);
    if (!request) return write(error + "\r\n");
    run_on_worker(std::move(*request),
                  RequestContext{cfg.username_program, false, cfg.stasiun, http::batas_jawaban(http::Jenis::gateway)});
  }

  // An account operation on the workstation's connection, in turn with the requests of every
  // client (it writes: the requests after it see what it wrote); its reply goes out from the main loop.
  void run_akun(std::string mode, nlohmann::json body) {
    auto conn = current_connection();
    if (!conn) return write(std::string(kNotConnected) + "\r\n");
    running_ = true;
    std::weak_ptr<Client> weak = weak_from_this();
    run_alone(conn, [mode = std::move(mode), body = std::move(body)](Session& s) { return jawab_akun(s, mode, body); },
              [weak](std::optional<std::string> reply) {
                auto self = weak.lock();
                if (!self || self->closed_) return;
                self->running_ = false;
                self->touch();
                self->write(reply.value_or(kNotConnected) + "\r\n");
              });
  }

  // The worker hands the reply to the socket itself, without waiting: a client that does not
  // read gets the rest from the main loop, and the worker goes on with the next request.
  void run_on_worker(Request request, RequestContext ctx) {
    struct Sent {
      std::string line;  // the reply line, when the socket did not take all of it
      size_t taken = 0;  // the bytes of it the socket took
      bool failed = false;
      bool unanswered = false;  // how the request ended is unknown: the client gets no answer
    };
    auto sent = std::make_shared<Sent>();
    running_ = true;
    on_worker_ = true;
    auto self = shared_from_this();
    const int fd = fd_;
    run_request(
        nullptr, std::move(request), std::move(ctx),
        [self, sent](RequestOutcome) {
          self->on_worker_ = false;
          self->running_ = false;
          self->touch();
          if (sent->failed) self->report_error();
          if (sent->failed || sent->unanswered || self->close_when_back_) {
            self->busy_ = false;
            return self->close();
          }
          if (sent->line.empty()) return self->reply_sent();
          self->write(std::move(sent->line), sent->taken);
        },
        [fd, sent](RequestOutcome& out) {
          // An answer would be a guess: the connection closes without one, which the client reads
          // as a lost answer, never as a refusal.
          if (out.hilang) return void(sent->unanswered = true);
          std::string& line = out.reply;
          line += "\r\n";
          ssize_t n = send_now(fd, line.data(), line.size());
          if (n < 0) {
            sent->failed = true;
          } else if (static_cast<size_t>(n) < line.size()) {
            sent->line = std::move(line);
            sent->taken = static_cast<size_t>(n);
          }
        });
  }

  std::weak_ptr<RelayServer::Impl> server_;
  const int fd_;
  std::string peer_;  // "address:port" of the client, kept for the error line
  std::shared_ptr<Watcher> watcher_;
  RelayLimits limits_;
  bool reading_ = false;  // watched for requests
  bool writing_ = false;  // watched for room for the rest of a reply
  std::string pending_;            // bytes after the last CR LF
  std::deque<std::string> lines_;  // complete requests waiting for their turn
  size_t queued_bytes_ = 0;
  std::string outgoing_;
  size_t written_ = 0;
  Clock::time_point last_activity_;
  Clock::time_point accepted_;
  size_t held_ = 0;          // reply bytes waiting for this client
  bool proven_ = false;      // has sent a whole request with the right code
  bool first_line_ = true;
  bool busy_ = false;        // a request is running or its reply is going out
  bool running_ = false;     // the request is on the MySQL worker or at the web gateway
  bool on_worker_ = false;   // the worker may write on the socket
  bool close_when_back_ = false;
  bool close_after_write_ = false;
  bool read_closed_ = false;
  bool paused_ = false;
  bool closed_ = false;
};

void RelayServer::Impl::watch_accepting() {
  std::weak_ptr<Impl> weak = weak_from_this();
  const int fd = listening->get_fd();
  watcher->watch(fd, [weak, fd](uint32_t) {
    auto self = weak.lock();
    if (!self || !self->on_acceptable()) {
      if (self) self->watcher->want(fd, 0);
    }
  });
  watcher->want(fd, EPOLLIN);
}

// Takes every connection waiting in the backlog. Returns whether to keep watching.
bool RelayServer::Impl::on_acceptable() {
  if (!listening) return false;
  for (int taken = 0; taken < 64; ++taken) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    int fd = ::accept4(listening->get_fd(), reinterpret_cast<sockaddr*>(&from), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      accept_failed(errno);
      return false;
    }
    if (accept_failing) print_line("Relay: accepting connections again.");
    accept_failing = false;
    accept_delay_ms = 0;
    // At the cap a connection is taken only while some client sits idle: it gives its place once
    // the new one has proven itself with a valid request (make_room).
    if (proven >= limits.max_connections && !longest_idle_client()) {
      refuse(fd);
      continue;
    }
    if (clients.size() - proven >= limits.max_unproven) evict_oldest_unproven();
    char ip[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
    // The descriptor as it is: the relay reads and writes it itself (a GSocket around it would cost
    // a handful of system calls per connection and nothing else).
    auto client = std::make_shared<Client>(weak_from_this(), fd, std::string(ip) + ":" + std::to_string(ntohs(from.sin_port)));
    clients.insert(client);
    client->start(watcher, limits);
  }
  return true;
}

// Out of descriptors, say: stop watching for a while instead of spinning on the same error.
void RelayServer::Impl::accept_failed(int error) {
  if (!accept_failing) print_line("Relay: cannot accept connections (" + std::string(std::strerror(error)) + "); retrying.");
  accept_failing = true;
  accept_delay_ms = accept_delay_ms ? std::min(accept_delay_ms * 2, kAcceptRetryMaxMs) : kAcceptRetryFirstMs;
  std::weak_ptr<Impl> weak = weak_from_this();
  accept_retry = context->signal_timeout().connect(
      [weak] {
        if (auto self = weak.lock(); self && self->listening) self->watch_accepting();
        return false;
      },
      accept_delay_ms);
}

void RelayServer::Impl::refuse_line() {
  if (!at_cap)
    print_line("Relay: " + std::to_string(clients.size()) + " connections open; refusing new ones.");
  at_cap = true;
}

void RelayServer::Impl::refuse(int fd) {
  refuse_line();
  const std::string line = std::string(kTooManyConnections) + "\r\n";
  send_now(fd, line.data(), line.size());
  ::close(fd);
}

// Connections that have sent nothing valid make room for a new one, the oldest first: whoever
// connects now and sends its request at once is served.
void RelayServer::Impl::evict_oldest_unproven() {
  std::shared_ptr<Client> oldest;
  for (const auto& c : clients)
    if (!c->proven() && (!oldest || c->accepted() < oldest->accepted())) oldest = c;
  if (!oldest) return;
  if (!evicting) print_line("Relay: " + std::to_string(clients.size() - proven) +
                            " connections have sent no valid request; closing the oldest.");
  evicting = true;
  oldest->close();
}

// The client that has waited longest since its last traffic with nothing of it under way.
std::shared_ptr<Client> RelayServer::Impl::longest_idle_client() const {
  std::shared_ptr<Client> idle;
  for (const auto& c : clients)
    if (c->proven() && c->quiet() && (!idle || c->last_activity() < idle->last_activity())) idle = c;
  return idle;
}

// Closes the client idle longest so that a new one fits under the cap. Returns false when every
// client is at work.
bool RelayServer::Impl::make_room() {
  std::shared_ptr<Client> idle = longest_idle_client();
  if (!idle) return false;
  if (!making_room)
    print_line("Relay: " + std::to_string(proven) + " clients open; the one idle longest makes room for a new one.");
  making_room = true;
  idle->close();
  return true;
}

void RelayServer::Impl::held_changed(size_t before, size_t after) {
  unread_total = unread_total - before + after;
  if (after <= before) return;
  // Over the total: the clients holding most go first. The total never falls below one reply at
  // the reply limit, or a reply the limit allows would be cut for being what it is.
  const size_t total = std::max(limits.max_unread_total, http::batas_jawaban(http::Jenis::gateway) + 2);
  while (unread_total > total) {
    std::shared_ptr<Client> largest;
    for (const auto& c : clients)
      if (!largest || c->held() > largest->held()) largest = c;
    if (!largest || largest->held() == 0) break;
    print_line("Relay: client " + largest->peer() + " leaves its reply unread while the relay holds too much; "
               "connection closed.");
    const size_t held = largest->held();
    largest->close();
    if (largest->held() == held) break;  // it closes once the worker is done with it
  }
}

void RelayServer::Impl::forget(const std::shared_ptr<Client>& client) {
  if (client->proven()) --proven;
  clients.erase(client);
  if (at_cap && proven < limits.max_connections) {
    at_cap = false;
    print_line("Relay: taking new connections again.");
  }
}

void RelayServer::Impl::sweep_idle() {
  evicting = making_room = false;  // the next eviction is said again, once per sweep at most
  const Clock::time_point now = Clock::now();
  const Clock::time_point idle_limit = now - std::chrono::milliseconds(limits.idle_timeout_ms);
  const Clock::time_point proof_limit = now - std::chrono::milliseconds(limits.proof_timeout_ms);
  std::vector<std::shared_ptr<Client>> idle, silent;
  for (const auto& c : clients) {
    if (!c->proven() && c->accepted() < proof_limit)
      silent.push_back(c);
    else if (c->idle_since(idle_limit))
      idle.push_back(c);
  }
  for (const auto& c : idle) {
    print_line("Relay: client " + c->peer() + " idle too long; connection closed.");
    c->close();
  }
  if (!silent.empty())
    print_line("Relay: " + std::to_string(silent.size()) + " connections sent no valid request in time; closed.");
  for (const auto& c : silent) c->close();
}

void RelayServer::Impl::stop() {
  sweep.disconnect();
  accept_retry.disconnect();
  if (listening) {
    watcher->forget(listening->get_fd());
    try {
      listening->close();
    } catch (const Glib::Error&) {
    }
  }
  listening.reset();
  for (const auto& c : std::vector<std::shared_ptr<Client>>(clients.begin(), clients.end())) c->close();
}

RelayServer::RelayServer() : impl_(std::make_shared<Impl>()) {}

RelayServer::~RelayServer() { impl_->stop(); }

void RelayServer::set_limits(const RelayLimits& limits) { impl_->limits = limits; }

std::string RelayServer::start(unsigned port) {
  Gio::init();
  Glib::RefPtr<Gio::Socket> socket;
  try {
    socket = Gio::Socket::create(Gio::SOCKET_FAMILY_IPV4, Gio::SOCKET_TYPE_STREAM, Gio::SOCKET_PROTOCOL_TCP);
    socket->set_blocking(false);
    socket->bind(Gio::InetSocketAddress::create(Gio::InetAddress::create_loopback(Gio::SOCKET_FAMILY_IPV4),
                                                static_cast<guint16>(port)),
                 true);
    socket->set_listen_backlog(impl_->limits.backlog);
    socket->listen();
  } catch (const Glib::Error& e) {
    return e.what();
  }
  impl_->context = Glib::MainContext::get_thread_default();
  if (!impl_->context) impl_->context = Glib::MainContext::get_default();
  if (std::string error = impl_->watcher->start(impl_->context); !error.empty()) return error;
  impl_->listening = socket;
  impl_->port = port;
  const unsigned tick =
      std::clamp(std::min(impl_->limits.idle_timeout_ms, impl_->limits.proof_timeout_ms) / 4, 50u, 5000u);
  std::weak_ptr<Impl> weak = impl_;
  impl_->sweep = impl_->context->signal_timeout().connect(
      [weak] {
        auto self = weak.lock();
        if (self) self->sweep_idle();
        return bool(self);
      },
      tick);
  impl_->watch_accepting();
  print_line("TCP server started at 127.0.0.1:" + std::to_string(port) + ".");
  return "";
}

unsigned RelayServer::port() const { return impl_->port; }

size_t RelayServer::open_connections() const { return impl_->clients.size(); }

size_t RelayServer::unproven_connections() const { return impl_->clients.size() - impl_->proven; }

size_t RelayServer::clients_leaving_replies_unread() const {
  return static_cast<size_t>(std::count_if(impl_->clients.begin(), impl_->clients.end(),
                                           [](const auto& c) { return c->held() > 0; }));
}

void startServer(std::function<void(const std::string& error)> then) {
  static bool started = false;
  static RelayServer* server = nullptr;
  if (started) return;
  started = true;
  server = new RelayServer();  // lives until the program ends
  RelayLimits limits;
  if (relay_idle_timeout > 0) limits.idle_timeout_ms = static_cast<unsigned>(relay_idle_timeout) * 1000u;
  if (relay_max_connections > 0) limits.max_connections = static_cast<size_t>(relay_max_connections);
  server->set_limits(limits);
  unsigned port = relay_port();
  std::string error = server->start(port);
  if (!error.empty()) {
    print_line("ERROR_BROOH = " + error);
    error = "Port " + std::to_string(port) +
            " tidak dapat dibuka; mungkin program ini sudah berjalan di komputer ini.\n" + error;
  }
  if (then) then(error);
}

}  // namespace vr::relay
