#pragma once
// The long-lived line channel to the maker's service host: introduces the shop, answers the
// host's version query and takes the outcome of free sub-domain registrations and cancellations.
// Everything runs on the GLib main loop; only one connection is open or being opened at a time.
#include <giomm.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "global/server.h"

namespace vr {

// Where the channel goes and the maker's values it carries. Every field is a setting; the
// defaults are what an installation uses unless its configuration says otherwise.
struct ServiceChannelSettings {
  std::string host = "layanan.zovlin.co.id";
  int port = 1000;
  std::string maker_web = "www.zovlin.co.id";        // "#w#" of the hello line
  std::string maker_email = "info@zovlin.co.id";     // "#email#" of the hello line
  std::string shop_web_host = "toko.zovlin.co.id";   // host part of a sub-domain request
  std::string register_email = "admin@zovlin.co.id"; // "#d#" of a sub-domain request
  std::string api_code = "107";                      // three digits, the same everywhere
};

// The company values the channel reads and writes (loaded from `setup_perusahaan` at login).
struct ServiceCompany {
  std::string nama;
  std::string alamat;
  std::string urlserver;      // shop web address
  std::string usr_pwd;        // shop website user
  std::string pwd_wb;         // shop website password
  std::string alamat_server;  // registration status shown by the website settings
};

// Where the channel finds those values: a ServiceCompany or the values the login flow keeps.
struct ServiceCompanyFields {
  std::string* nama;
  std::string* alamat;
  std::string* urlserver;
  std::string* usr_pwd;
  std::string* pwd_wb;
  std::string* alamat_server;
  static ServiceCompanyFields of(ServiceCompany& c) {
    return {&c.nama, &c.alamat, &c.urlserver, &c.usr_pwd, &c.pwd_wb, &c.alamat_server};
  }
  ServiceCompany values() const {
    return {*nama, *alamat, *urlserver, *usr_pwd, *pwd_wb, *alamat_server};
  }
};

inline constexpr const char* kServiceVersion = "1.0.9";
inline constexpr const char* kRegisterSukses = "Register Domain Sukses";
inline constexpr const char* kDomainTidakTersedia =
    "Domain ini tidak tersedia atau telah digunakan oleh user lainnya";

// Runs one statement in execute mode through the database gateway and hands back its reply
// ("OK" on success).
using ExecuteSql = std::function<void(const std::string& sql, ServerReply)>;

// A value as it may stand inside a field: CR, LF and the field separator "#" removed.
std::string service_field(const std::string& value);

// The hello line sent after every connect, CR LF included.
std::string service_hello_line(const ServiceChannelSettings& settings, const ServiceCompany& company);

// The free sub-domain request for `name` on database `db_name`, CR LF included.
std::string register_domain_line(const ServiceChannelSettings& settings, const std::string& name,
                                 const std::string& db_name);

// The statement that stores a successful registration in the company row.
std::string simpan_domain_sql(const std::string& urlserver, const std::string& usr_pwd,
                              const std::string& pwd_wb);

class ServiceChannel {
 public:
  enum class State { idle, connecting, connected, waiting };

  // `company` must outlive the channel. `notify` is called after the company values changed
  // (the application state's listeners). `execute` runs the channel's database writes; left
  // empty, they go through the database gateway client in execute mode.
  ServiceChannel(ServiceChannelSettings settings, ServiceCompanyFields company, ExecuteSql execute,
                 std::function<void()> notify);
  ServiceChannel(ServiceChannelSettings settings, ServiceCompany& company, ExecuteSql execute,
                 std::function<void()> notify)
      : ServiceChannel(std::move(settings), ServiceCompanyFields::of(company), std::move(execute),
                       std::move(notify)) {}
  ~ServiceChannel();
  ServiceChannel(const ServiceChannel&) = delete;
  ServiceChannel& operator=(const ServiceChannel&) = delete;

  // Opens the connection. Ignored while a connection is open or being opened; a pending
  // reconnect is brought forward.
  void connectToServer();

  State state() const { return state_; }
  // The wait before the next connect attempt.
  unsigned retry_delay_ms() const { return retry_ms_; }
  bool connected() const { return connected_; }
  // Connectivity reported gone: the flag drops, the connection itself stays as it is.
  void clear_connected() { connected_ = false; }

  // Writes one line (CR LF appended) into the open connection; false when there is none.
  bool write_line(const std::string& line);

  // Sends a free sub-domain request; the host's registration reply is taken only while one is
  // outstanding.
  bool kirim_register_domain(const std::string& name, const std::string& db_name);
  bool registration_outstanding() const { return registration_outstanding_; }

  // Stores a registration in the company row; `done` gets the gateway's reply.
  void simpan_domain(const std::string& urlserver, const std::string& usr_pwd,
                     const std::string& pwd_wb, ServerReply done);

  // Handles one block of received bytes (split into lines, a partial line kept for the next).
  void receive(const std::string& block);

 private:
  void on_connected(Glib::RefPtr<Gio::AsyncResult>& result, unsigned generation);
  void start_read();
  void on_read(Glib::RefPtr<Gio::AsyncResult>& result, unsigned generation);
  void flush_writes();
  void on_written(Glib::RefPtr<Gio::AsyncResult>& result, unsigned generation);
  void handle_line(const std::string& line);
  void handle_registration(const std::string& line);
  void handle_cancellation(const std::string& line);
  void fail(const Glib::Error& error);  // the error rule: report, then reconnect
  void reconnect(bool announce = true);
  void close_connection();
  void notify_changed();

  ServiceChannelSettings settings_;
  ServiceCompanyFields company_;
  ExecuteSql execute_;
  std::function<void()> notify_;

  State state_ = State::idle;
  bool connected_ = false;
  bool registration_outstanding_ = false;
  unsigned generation_ = 0;  // bumps with each connection, so late completions are dropped
  Glib::RefPtr<Gio::SocketClient> client_;
  Glib::RefPtr<Gio::SocketConnection> connection_;
  Glib::RefPtr<Gio::Cancellable> cancellable_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  std::string pending_;   // received text after the last CR
  bool skip_lf_ = false;  // the last block ended in CR; a leading LF belongs to it
  sigc::connection retry_;
  unsigned retry_ms_ = 5000;  // 5 s; grows up to 5 minutes while the host's name does not resolve
  bool unresolved_ = false;
  std::shared_ptr<bool> alive_;
};

// The application's channel slot: creates the one channel of the run (replacing an earlier one)
// on the company values the login flow keeps, writing through the gateway client and
// announcing changes through globaltheme(), and plugs it into the state's connect requests.
ServiceChannel& install_service_channel(ServiceChannelSettings settings = {});
// The installed channel, or nullptr; other screens write their lines through it.
ServiceChannel* service_channel();

}  // namespace vr
