// The database gateway client: every read and write of business data, and the program users'
// account operations, go through here.
//
// Modes "web" and "p2p" post to the web gateway (`web_url` + "/api-vexal.php?koneksi=<mode>");
// modes "mysql4" and "mysql5" talk to the program's own relay on 127.0.0.1 (port 8002, or
// VR_RELAY_PORT in tests), one JSON line and one reply line per connection.
//
// Every call is asynchronous on the GLib main loop of the calling thread and never throws: the
// continuation always runs later (never on the caller's stack) and receives a `Reply`: whether
// the request succeeded, and the reply text or the transport failure's text in its place. The
// configuration values (config.h) are read at the moment of each call.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "global/http.h"

// The outcome of one request. `text` is what the screens show or decode, exactly as the peer
// answered (or the transport's failure); `ok` says whether the request succeeded, so that no
// caller judges success from the text; `hilang` whether the request went out and its answer never
// came (a time-out, a connection cut after the request was sent, a peer that could not tell how
// its commit ended): then it may have been carried out.
struct Reply {
  bool ok = false;
  std::string text;
  bool hilang = false;

  // What a peer answered, judged by the protocol: an execute request succeeded when the answer
  // is "OK"; a query when the answer is a JSON object that does not open with an "error" member
  // (the web gateway's failure), as opposed to a plain error text (the relay's failure).
  static Reply answered(std::string text, bool execute);
  // The request did not get an answer: `text` says why.
  static Reply failed(std::string text) { return Reply{false, std::move(text)}; }
  // The request went out and its answer was lost: `text` says why.
  static Reply lost(std::string text) { return Reply{false, std::move(text), true}; }

  // The text to show for a failed request: the web gateway's "error" member, or the text as
  // it came.
  std::string message() const;
  // message(), or "Jawaban server kosong" when the peer answered nothing.
  std::string teks_gagal() const;
};

using ServerReply = std::function<void(const Reply& reply)>;
// The same for a caller that keeps the reply: it is handed over, not copied (a long report's
// reply is tens of megabytes).
using ServerReplyMilik = std::function<void(Reply reply)>;

// A compact JSON object whose values are all strings, members in the given order:
// {"k1":"v1","k2":"v2"}. Values are JSON-escaped; invalid UTF-8 is replaced, never thrown.
// The one builder of every envelope and account request.
std::string json_text_object(const std::vector<std::pair<std::string, std::string>>& members);

// {"api":<kode_api>,"perintah":...,"tabel":...}: the query envelope the callers send.
std::string query_envelope(const std::string& perintah, const std::string& tabel);
// {"mode":"execute","api":..,"username":..,"password":..,"perintah":...}
std::string execute_envelope(const std::string& perintah);
// Puts "username" and "password" (with "mode":"query" before them when `query_mode`) in front
// of every "api" member that opens an object. Other texts are returned unchanged. The one place
// where credentials enter an envelope.
std::string with_credentials(const std::string& text, const std::string& user, const std::string& pass,
                             bool query_mode);
// Modes "web" and "p2p": with_credentials() of the program user, with "mode":"query".
std::string with_web_credentials(const std::string& text);

// ---- HTTP transport shared by the gateway client and the relay's forwarding ---------------

struct HttpResult {
  bool answered = false;   // an HTTP response came back, whatever its status
  bool timed_out = false;  // nothing came within the time-out; the request was cancelled
  bool too_large = false;  // the reply passed the bound of its kind; `text` says so
  bool sent = false;       // the body went out (some of it): without an answer, the server may have acted
  std::string text;        // the response body, or why there is none
};
// POSTs `body` as plain UTF-8 text to `url` on the program's one HTTP session (http.h), its reply
// bounded by `jenis`. `done` runs later on the main loop of the calling thread, at the latest
// `timeout_ms` after the call (0: no time-out of our own).
void post_text(const std::string& url, const std::string& body, unsigned timeout_ms, http::Jenis jenis,
               std::function<void(const HttpResult&)> done);

// The failure of a request to the web gateway at `base_url` (`web_url`) that got no answer;
// `sebab` says why.
std::string pesan_gateway_tidak_terhubung(const std::string& base_url, const std::string& sebab);

// A new access code for the relay: 32 hexadecimal digits (128 random bits).
std::string kode_api_baru();

// Sends a query envelope (execute false) or a raw SQL batch (execute true, wrapped in the
// execute envelope here). An execute reply is "OK" on success; a relay reply of "OK" + CR or
// "OK" + CR LF comes back as "OK", any other relay reply as received (with its CR LF). A relay
// or web gateway that does not answer within `request_timeout` (config.h) ends the call with a
// failure that says so.
void sendtoServer(const std::string& text, bool execute, ServerReply done);
// The same, the reply handed over to `done` to keep.
void sendtoServerMilik(const std::string& text, bool execute, ServerReplyMilik done);

// ---- program user accounts --------------------------------------------------------------

// Sign-in. `failed` is false with a JSON reply text {"hasil":..,"kd_api":..[,"kd_cabang","db_name"]};
// a transport failure, a connection or query failure, or no answer within the time-out
// (`request_timeout` for the web gateway, `mysql_connect_timeout` and `mysql_read_timeout` for
// MySQL) ends the call with `failed` true and the failure's text. In the MySQL modes an accepted
// sign-in carries a new random "kd_api" (kode_api_baru()): the relay's access code from then on.
using LoginReply = std::function<void(const std::string& text, bool failed)>;
void login_user(const std::string& user, const std::string& pass, LoginReply done);

// The account operations below post to the web gateway in modes "web" and "p2p" and go to the
// program's relay in the MySQL modes, which answers them alike (relay/akun_user.h).
//
// "add-user" when `user_baru_flag` is true, otherwise "edit-user". Reply "OK" or a text to show.
// An edit given the user as its editor loaded it (`dimuat`) is refused when another workstation
// changed the user meanwhile.
struct UserDimuat {
  std::string nama, level, telp;
};
void tambah_user(const std::string& kode_baru, const std::string& user_baru, const std::string& pass_baru,
                 const std::string& level_baru, const std::string& kd_cabang_baru, const std::string& telp_baru,
                 bool user_baru_flag, ServerReply done, const std::optional<UserDimuat>& dimuat = std::nullopt);
void delete_user(const std::string& user_del, ServerReply done);
void change_password(const std::string& user, const std::string& pass, const std::string& password_baru,
                     ServerReply done);
void change_profile(const std::string& nama_depan, const std::string& nama_belakang, const std::string& email,
                    const std::string& telp, ServerReply done);

// The text that the MySQL modes answer for a refused sign-in.
inline constexpr const char* kLoginGagal = "Login Gagal, Username atau password salah";
