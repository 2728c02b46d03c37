#include "global/server.h"

#include <giomm.h>
#include <glibmm.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "core/catat.h"
#include "core/ruang_besar.h"
#include "global/async.h"
#include "global/config.h"
#include "global/global.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "global/sql.h"

namespace {

bool web_mode(const std::string& mode) { return mode == "web" || mode == "p2p"; }

// Hands `reply` to `done` from the main loop, so that callers always continue asynchronously.
void reply_later(ServerReplyMilik done, Reply reply) {
  run_later([done = std::move(done), reply = std::move(reply)]() mutable { done(std::move(reply)); });
}

// Stops at the first member of the top-level object: all that judging a query reply needs.
struct FirstMember : nlohmann::json::json_sax_t {
  int depth = 0;
  bool object = false;
  std::string first_key;
  bool null() override { return depth > 0; }
  bool boolean(bool) override { return depth > 0; }
  bool number_integer(number_integer_t) override { return depth > 0; }
  bool number_unsigned(number_unsigned_t) override { return depth > 0; }
  bool number_float(number_float_t, const string_t&) override { return depth > 0; }
  bool string(string_t&) override { return depth > 0; }
  bool binary(binary_t&) override { return depth > 0; }
  bool start_object(std::size_t) override {
    if (depth++ == 0) object = true;
    return true;
  }
  bool key(string_t& k) override {
    if (depth != 1) return true;
    first_key = k;
    return false;  // seen enough
  }
  bool end_object() override { return --depth > 0; }
  bool start_array(std::size_t) override { return depth++ > 0; }
  bool end_array() override { return --depth > 0; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

std::string gateway_url() { return web_url + "/api-vexal.php?koneksi=" + jenisserver; }

// ---- HTTP (modes "web" and "p2p") ----------------------------------------------------------

std::string seconds_text(unsigned ms) { return std::to_string((ms + 999) / 1000); }

unsigned request_timeout_ms() { return request_timeout > 0 ? static_cast<unsigned>(request_timeout) * 1000u : 0u; }

void post_to_gateway(const std::string& body, bool execute, ServerReplyMilik done) {
  const unsigned timeout = request_timeout_ms();
  post_text(gateway_url(), body, timeout, http::Jenis::gateway,
            [done = std::move(done), execute, timeout, base = web_url](const HttpResult& r) {
    // Once the request went out, a missing answer leaves its outcome unknown.
    auto gagal = [&r](std::string text) { return r.sent ? Reply::lost(std::move(text)) : Reply::failed(std::move(text)); };
    if (r.timed_out) return done(gagal("Web gateway tidak menjawab dalam " + seconds_text(timeout) + " detik"));
    if (r.too_large) return done(Reply::failed(r.text));
    if (!r.answered) return done(gagal(pesan_gateway_tidak_terhubung(base, r.text)));
    done(Reply::answered(r.text, execute));
  });
}

// ---- TCP (modes "mysql4" and "mysql5") -----------------------------------------------------

// One request to the relay: connect, write the line, read until the reply ends with CR LF or
// the relay closes the connection, or give up after the request time-out. A plain non-blocking
// socket watched on the caller's main context: one wake-up per step and nothing handed between
// threads, which the GIO stream machinery cost on every request.
struct RelayCall : std::enable_shared_from_this<RelayCall> {
  std::string line;
  bool execute = false;
  ServerReplyMilik done;
  int fd = -1;
  bool connected = false;
  size_t sent = 0;
  sigc::connection timer, watch;
  std::string received;
  char buf[64 * 1024];

  ~RelayCall() {
    if (fd >= 0) ::close(fd);
  }

  // What went wrong on the way to the relay, in the user's words; the system's own text goes to
  // the trace.
  static std::string sebab(int error) {
    catat::gagal("Relay program tidak dapat dihubungi", g_strerror(error));
    switch (error) {
      case ECONNREFUSED: return "koneksi ditolak";
      case ETIMEDOUT: return "waktu habis";
      case ECONNRESET:
      case EPIPE: return "koneksi diputus";
      default: return "kesalahan jaringan " + std::to_string(error);
    }
  }
  static std::string could_not_connect(int error) {
    return "Relay program di 127.0.0.1:" + std::to_string(vr::relay::relay_port()) + " tidak dapat dihubungi (" +
           sebab(error) + "); tutup program lalu jalankan lagi";
  }
  static std::string lost(const char* while_, int error) {
    return std::string("Koneksi ke relay program terputus saat ") + while_ + " (" + sebab(error) + ")";
  }

  void start(unsigned timeout_ms) {
    auto self = shared_from_this();
    if (timeout_ms) {
      std::weak_ptr<RelayCall> weak = self;
      timer = Glib::MainContext::get_default()->signal_timeout().connect(
          [weak, timeout_ms] {
            if (auto call = weak.lock()) {
              call->timer = sigc::connection();  // this source ends by returning false
              call->fail("Relay tidak menjawab dalam " + seconds_text(timeout_ms) + " detik", call->line_sent());
            }
            return false;
          },
          timeout_ms);
    }
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(could_not_connect(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(vr::relay::relay_port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      // on the loopback the connection is usually there at once: the line goes out now
      connected = true;
      if (!send_more()) throw std::runtime_error(lost("mengirim permintaan", errno));
      return watch_for(sent == line.size() ? Glib::IO_IN : Glib::IO_OUT);
    }
    if (errno != EINPROGRESS) throw std::runtime_error(could_not_connect(errno));
    watch_for(Glib::IO_OUT);
  }

  void watch_for(Glib::IOCondition condition) {
    // The watch keeps the call alive until it ends (deliver removes it).
    watch = Glib::MainContext::get_thread_default()->signal_io().connect(
        [self = shared_from_this()](Glib::IOCondition) {
          auto keep = self;  // the watch, and what it holds, may go while this runs
          return keep->done && keep->step();
        },
        fd, condition | Glib::IO_HUP | Glib::IO_ERR);
  }

  // One turn of the watch; returns whether to keep the same watch.
  bool step() {
    if (!connected) {
      int error = 0;
      socklen_t size = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
      if (error == EINPROGRESS || error == EALREADY) return true;
      if (error) return fail(could_not_connect(error)), false;
      connected = true;
    }
    if (sent < line.size()) {
      if (!send_more()) return fail(lost("mengirim permintaan", errno)), false;
      if (sent < line.size()) return true;
      watch_for(Glib::IO_IN);  // replaces this watch, which ends by returning false
      return false;
    }
    return receive();
  }

  // Sends what the socket takes now; false when the connection failed (errno tells why).
  bool send_more() {
    while (sent < line.size()) {
      ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return true;
      } else {
        return false;
      }
    }
    return true;
  }

  // Takes what has arrived; returns whether to keep watching.
  bool receive() {
    for (;;) {
      ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      if (n < 0) return fail(lost("menerima jawaban", errno), true), false;
      if (n == 0) return closed(), false;
      ruang::sediakan(received, static_cast<size_t>(n));
      received.append(buf, static_cast<size_t>(n));
      // the reply may be as long as the bound, its line's CR LF after it
      if (received.size() > http::batas_jawaban(http::Jenis::gateway) + 2) {
        received.clear();
        received.shrink_to_fit();
        return fail(http::pesan_terlalu_besar(http::Jenis::gateway)), false;
      }
      if (received.size() >= 2 && received.compare(received.size() - 2, 2, "\r\n") == 0)
        return finish(std::move(received)), false;
    }
  }

  // The relay closed the connection before the line's end. A reply object cut short there is no
  // answer (the relay went away, or dropped a client that left its reply unread too long): it is
  // never handed on as if it were one. A plain text (a failure, "OK" with CR only) is the answer.
  void closed() {
    // The relay closes without a word when it cannot tell how the request ended (its database
    // went away while committing it): the request may have been carried out.
    if (received.empty()) return fail("Relay menutup koneksi tanpa jawaban", true);
    if (!received.empty() && received.front() == '{') {
      catat::gagal("Jawaban relay terputus", std::to_string(received.size()) + " byte: " + received.substr(0, 200));
      const size_t size = received.size();
      received.clear();
      received.shrink_to_fit();
      return fail("Jawaban relay terputus sebelum lengkap (" + std::to_string(size) +
                  " byte diterima); coba lagi");
    }
    finish(std::move(received));
  }

  void finish(std::string text) {
    // the line's terminator is not part of the reply (the web gateway's replies have none)
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    if (text == "OK\r") text = "OK";
    deliver(Reply::answered(std::move(text), execute));
  }
  // `terkirim`: the whole request went out, so the relay may have carried it out.
  void fail(const std::string& text, bool terkirim = false) { deliver(terkirim ? Reply::lost(text) : Reply::failed(text)); }
  bool line_sent() const { return connected && sent == line.size(); }
  void deliver(Reply reply) {
    if (!done) return;
    ServerReplyMilik d = std::move(done);
    done = nullptr;
    timer.disconnect();
    watch.disconnect();
    if (fd >= 0) ::close(fd);  // the relay sees the end of the connection; a late reply goes nowhere
    fd = -1;
    d(std::move(reply));
  }
};

void send_to_relay(const std::string& text, bool execute, ServerReplyMilik done) {
  Gio::init();
  auto call = std::make_shared<RelayCall>();
  call->line = text + "\r\n";
  call->execute = execute;
  call->done = std::move(done);
  try {
    call->start(request_timeout_ms());
  } catch (const std::exception& e) {
    run_later([call, what = std::string(e.what())] { call->fail(what); });
  }
}

// Checks the user and password on the workstation's MySQL connection and answers the sign-in
// reply; the leading character of the job's result tells a reply ('1') from a failure ('0').
void check_login_on_mysql(const std::string& user, const std::string& pass, LoginReply done) {
  auto conn = vr::relay::current_connection();
  if (!conn) {
    run_later([done] { done("Koneksi database belum dibuka", true); });
    return;
  }
  const std::string cek = "select kode from karyawan where kode=" + sql::teks(user) + " and password=md5(" +
                          sql::teks(pass) + ")";
  conn->post(
      [cek](vr::relay::Session& s) -> std::string {
        try {
          vr::relay::ResultSet r = s.query(cek);
          nlohmann::ordered_json reply;
          reply["hasil"] = r.rows.empty() ? kLoginGagal : "OK";
          // The MySQL modes have no gateway to hand out a code: the relay's code is made here.
          reply["kd_api"] = r.rows.empty() ? "" : kode_api_baru();
          return "1" + reply.dump();
        } catch (const std::exception& e) {
          return std::string("0") + e.what();
        }
      },
      [done](std::string result) {
        if (result.empty()) return done("", true);
        done(result.substr(1), result[0] != '1');
      });
}

}  // namespace

Reply Reply::answered(std::string text, bool execute) {
  bool ok;
  if (execute) {
    ok = text == "OK";
  } else {
    FirstMember first;
    nlohmann::json::sax_parse(text, &first, nlohmann::json::input_format_t::json, false);
    ok = first.object && first.first_key != "error";
  }
  return Reply{ok, std::move(text)};
}

std::string Reply::message() const {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_object() && j.contains("error")) return blank_jika_null(j["error"]);
  return text;
}

std::string Reply::teks_gagal() const { return text.empty() ? "Jawaban server kosong" : message(); }

std::string json_text_object(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out = "{";
  for (const auto& [key, value] : members) {
    if (out.size() > 1) out += ',';
    out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += ':';
    out += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return out + "}";
}

std::string query_envelope(const std::string& perintah, const std::string& tabel) {
  return json_text_object({{"api", kode_api}, {"perintah", perintah}, {"tabel", tabel}});
}

std::string execute_envelope(const std::string& perintah) {
  return json_text_object({{"mode", "execute"},
                           {"api", kode_api},
                           {"username", username_program},
                           {"password", password_program},
                           {"perintah", perintah}});
}

std::string with_credentials(const std::string& text, const std::string& user, const std::string& pass,
                             bool query_mode) {
  static const std::string opening = "{\"api\"";
  if (text.find(opening) == std::string::npos) return text;
  std::vector<std::pair<std::string, std::string>> members;
  if (query_mode) members.emplace_back("mode", "query");
  members.emplace_back("username", user);
  members.emplace_back("password", pass);
  std::string inserted = json_text_object(members);
  inserted = inserted.substr(1, inserted.size() - 2) + ",";  // without the braces
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(opening, from)) != std::string::npos; from = at + 1) {
    out.append(text, from, at + 1 - from);
    out += inserted;
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string pesan_gateway_tidak_terhubung(const std::string& base_url, const std::string& sebab) {
  return "Web gateway " + catat::samarkan(base_url) + " tidak dapat dihubungi (" + sebab +
         "); periksa koneksi internet dan alamat web_url di config.ini";
}

std::string with_web_credentials(const std::string& text) {
  return with_credentials(text, username_program, password_program, true);
}

void post_text(const std::string& url, const std::string& body, unsigned timeout_ms, http::Jenis jenis,
               std::function<void(const HttpResult&)> done) {
  http::Permintaan p;
  p.url = url;
  p.jenis = jenis;
  p.isi = body;
  p.waktu_habis_ms = timeout_ms;
  http::kirim(std::move(p), [done = std::move(done)](const http::Hasil& h) {
    done(HttpResult{h.dijawab, h.waktu_habis, h.terlalu_besar, h.terkirim, h.teks});
  });
}

std::string kode_api_baru() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
    else if (errno != EINTR) throw std::runtime_error("no random source for the relay code");
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += hex[b >> 4], out += hex[b & 15];
  return out;
}

void sendtoServer(const std::string& text, bool execute, ServerReply done) {
  sendtoServerMilik(text, execute, [done = std::move(done)](Reply reply) { done(reply); });
}

void sendtoServerMilik(const std::string& text, bool execute, ServerReplyMilik done) {
  std::string request;
  try {
    request = execute ? execute_envelope(text) : text;
    if (web_mode(jenisserver)) request = with_web_credentials(request);
  } catch (const std::exception& e) {
    return reply_later(std::move(done), Reply::failed(e.what()));
  }
  if (web_mode(jenisserver))
    post_to_gateway(request, execute, std::move(done));
  else
    send_to_relay(request, execute, std::move(done));
}

// ---- program user accounts --------------------------------------------------------------

void login_user(const std::string& user, const std::string& pass, LoginReply done) {
  if (web_mode(jenisserver)) {
    catat::jejak(gateway_url());
    post_to_gateway(json_text_object({{"mode", "login"}, {"username", user}, {"password", pass}, {"perangkat", "linux"}}),
                    false, [done](const Reply& reply) { done(reply.text, !reply.ok); });
    return;
  }
  vr::relay::ConnectionSettings settings;
  settings.host = server;
  settings.user = username;
  settings.password = password;
  settings.connect_timeout = static_cast<unsigned>(std::max(mysql_connect_timeout, 0));
  settings.read_timeout = static_cast<unsigned>(std::max(mysql_read_timeout, 0));
  settings.write_timeout = static_cast<unsigned>(std::max(mysql_write_timeout, 0));
  auto then = [user, pass, done](const std::string& error) {
    if (!error.empty()) return done(error, true);
    check_login_on_mysql(user, pass, done);
  };
  if (jenisserver == "mysql5") {
    catat::info("Connecting to mysql5 server...");
    vr::relay::konek_mysql5(settings, then);
  } else {
    vr::relay::konek_ulang_my4(settings, then);
  }
}

namespace {

// The members every account request after the sign-in opens with.
std::vector<std::pair<std::string, std::string>> account_request(const std::string& mode) {
  return {{"mode", mode}, {"username", username_program}, {"password", password_program}};
}

// Modes "web" and "p2p" post the request to the web gateway. In the MySQL modes there is no
// gateway: the program's own relay answers the same request on the workstation's connection,
// with the relay's access code after "mode". Credentials never go anywhere else.
void post_account_request(std::vector<std::pair<std::string, std::string>> members,
                          std::vector<std::pair<std::string, std::string>> more, ServerReply done) {
  members.insert(members.end(), more.begin(), more.end());
  if (web_mode(jenisserver)) return post_to_gateway(json_text_object(members), true, std::move(done));
  members.insert(members.begin() + 1, {"api", kode_api});
  send_to_relay(json_text_object(members), true, std::move(done));
}

}  // namespace

void tambah_user(const std::string& kode_baru, const std::string& user_baru, const std::string& pass_baru,
                 const std::string& level_baru, const std::string& kd_cabang_baru, const std::string& telp_baru,
                 bool user_baru_flag, ServerReply done, const std::optional<UserDimuat>& dimuat) {
  std::vector<std::pair<std::string, std::string>> isi = {{"user_baru", user_baru},     {"kode_baru", kode_baru},
                                                          {"pass_baru", pass_baru},     {"level_baru", level_baru},
                                                          {"kd_cabang_baru", kd_cabang_baru}, {"telp_baru", telp_baru}};
  if (dimuat && !user_baru_flag)
    isi.insert(isi.end(), {{"nama_lama", dimuat->nama}, {"level_lama", dimuat->level}, {"telp_lama", dimuat->telp}});
  post_account_request(account_request(user_baru_flag ? "add-user" : "edit-user"), std::move(isi), std::move(done));
}

void delete_user(const std::string& user_del, ServerReply done) {
  post_account_request(account_request("delete-user"), {{"user_del", user_del}}, std::move(done));
}

void change_password(const std::string& user, const std::string& pass, const std::string& password_baru,
                     ServerReply done) {
  post_account_request({{"mode", "change-password"}, {"username", user}, {"password", pass}},
                       {{"password_baru", password_baru}}, std::move(done));
}

void change_profile(const std::string& nama_depan, const std::string& nama_belakang, const std::string& email,
                    const std::string& telp, ServerReply done) {
  post_account_request(account_request("change-profile"),
                       {{"nama_depan", nama_depan}, {"nama_belakang", nama_belakang}, {"email", email}, {"telp", telp}},
                       std::move(done));
}
