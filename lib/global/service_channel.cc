/*
 * Keeps one long-lived line-based TCP connection to a configured host and turns the host's
 * messages into changes of the shop's website account. Each connection starts with a hello line,
 * then a loop of reads cuts the bytes into lines ended by CR and hands them to the handlers, while
 * outgoing lines wait in a queue that is written one at a time. Account changes go to the database
 * first and reach the shared company fields only when that succeeds; a refused registration
 * touches the fields alone. A lost connection or failed attempt leads through one retry timer back
 * to connecting. Callbacks check a liveness token, and the socket ones also a generation number,
 * so that late completions do nothing.
 */
#include "global/service_channel.h"

#include <algorithm>
#include <utility>

#include "core/catat.h"
#include "global/global.h"
#include "global/globalchangenotifier.h"
#include "global/server.h"
#include "global/login_values.h"
#include "global/sql.h"

namespace vr {
namespace {

constexpr const char* kReplyMarker = "REGISTER_DOMAIN_GRATIS_REPLAY#";
constexpr const char* kCancelMarker = "DOMAIN_CANCELLED#";
constexpr unsigned kReconnectMs = 5000;
constexpr unsigned kUnresolvedMaxMs = 5 * 60 * 1000;
constexpr gsize kReadChunk = 4096;

void say(const std::string& text) { catat::info(text); }

// A line of exactly 65536 bytes is still handled; one byte more and the whole line is dropped.
constexpr std::size_t kMaxLine = 64 * 1024;

}  // namespace

// Removes the protocol's own separators from a value: '#' divides fields and CR ends a line, so
// either one inside a value would shift the fields after it. "A#B" goes out as "AB".
std::string service_field(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value)
    if (c != '\r' && c != '\n' && c != '#') out += c;
  return out;
}

std::string service_hello_line(const ServiceChannelSettings& s, const ServiceCompany& c) {
  return "ZOVLIN_IN_WITH_LOGIN_WITH_API#VEXAL#h#" + service_field(c.nama) +
         "#nt#" + service_field(c.alamat) + "#count#0#u#" + service_field(c.usr_pwd) +
         "#p#" + service_field(c.pwd_wb) + "#w#" + service_field(s.maker_web) +
         "#email#" + service_field(s.maker_email) + "#website#" + service_field(c.urlserver) +
         "#kode_api#" + service_field(s.api_code) + "\r\n";
}

std::string register_domain_line(const ServiceChannelSettings& s, const std::string& name,
                                 const std::string& db_name) {
  return "REGISTER_DOMAIN_GRATIS#" + service_field(s.shop_web_host) + "/" + service_field(name) +
         "#d#" + service_field(s.register_email) + "#e#" + service_field(db_name) + "#p#\r\n";
}

std::string simpan_domain_sql(const std::string& urlserver, const std::string& usr_pwd,
                              const std::string& pwd_wb) {
  // There is no WHERE clause: the update counts on the table holding just the company's row. The
  // status text is stored in the same statement, so the row holds the same four values that
  // handle_registration() later puts in memory.
  return "update setup_perusahaan set " +
         sql::set({{"urlserver", urlserver}, {"usr_pwd", usr_pwd}, {"pwd_wb", pwd_wb}, {"alamat_server", kRegisterSukses}});
}

ServiceChannel::ServiceChannel(ServiceChannelSettings settings, ServiceCompanyFields company,
                               ExecuteSql execute, std::function<void()> notify)
    : settings_(std::move(settings)),
      company_(company),
      execute_(std::move(execute)),
      notify_(std::move(notify)),
      alive_(std::make_shared<bool>(true)) {
  // An empty executor selects the gateway client, with execute true so that the raw SQL gets its
  // envelope there. Its continuation runs later on the main loop, hence the liveness checks in the
  // callbacks.
  if (!execute_)
    execute_ = [](const std::string& sql, ServerReply done) {
      sendtoServer(sql, true, std::move(done));
    };
  Gio::init();  // the socket wrappers need giomm's types, also without a GTK application
}

ServiceChannel::~ServiceChannel() {
  // The token goes first: cancelled operations still complete on the main loop after this object
  // is gone, and their callbacks hold a bare `this` that they may use only while the token lives.
  alive_.reset();
  retry_.disconnect();
  if (cancellable_) cancellable_->cancel();
  if (connection_) {
    try {
      connection_->close();
    } catch (const Glib::Error&) {
    }
  }
}

void ServiceChannel::connectToServer() {
  // Does nothing while an attempt or a connection exists. Called during the wait between attempts,
  // it drops the timer and tries at once.
  if (state_ == State::connecting || state_ == State::connected) return;
  retry_.disconnect();
  state_ = State::connecting;
  const unsigned generation = ++generation_;
  cancellable_ = Gio::Cancellable::create();
  client_ = Gio::SocketClient::create();
  std::weak_ptr<bool> alive = alive_;
  client_->connect_to_host_async(
      settings_.host, static_cast<guint16>(settings_.port), cancellable_,
      [this, alive, generation](Glib::RefPtr<Gio::AsyncResult>& result) {
        if (!alive.expired()) on_connected(result, generation);
      });
}

void ServiceChannel::on_connected(Glib::RefPtr<Gio::AsyncResult>& result, unsigned generation) {
  // A stale completion must not reach the finish call below, since client_ may by then belong to a
  // newer attempt.
  if (generation != generation_) return;
  try {
    connection_ = client_->connect_to_host_finish(result);
  } catch (const Glib::Error& e) {
    connected_ = false;
    if (e.domain() == G_RESOLVER_ERROR) {
      // No name service (offline, or no network yet): try less and less often, and say so once.
      if (!unresolved_)
        say("Error: " + std::string(e.what()) + "; trying again in 5 s, then less often (up to every 5 minutes)");
      // The first name failure waits 5 s, later ones twice the last wait: 10, 20, 40, 80, 160 s,
      // then 300 s because 320 passes the limit. A connection or any other kind of error brings it
      // back to 5 s.
      retry_ms_ = unresolved_ ? std::min(retry_ms_ * 2, kUnresolvedMaxMs) : kReconnectMs;
      unresolved_ = true;
      reconnect(false);
      return;
    }
    unresolved_ = false;
    retry_ms_ = kReconnectMs;
    say("Error: " + std::string(e.what()));
    reconnect();
    return;
  }
  unresolved_ = false;
  retry_ms_ = kReconnectMs;
  state_ = State::connected;
  connected_ = true;
  std::string peer = settings_.host + ":" + std::to_string(settings_.port);
  try {
    auto remote = Glib::RefPtr<Gio::InetSocketAddress>::cast_dynamic(connection_->get_remote_address());
    if (remote) peer = remote->get_address()->to_string() + ":" + std::to_string(remote->get_port());
  } catch (const Glib::Error&) {
  }
  say("Connected to: " + peer);
  pending_.clear();
  skip_lf_ = false;
  // The queue is empty here, as lines are accepted only in the connected state and
  // close_connection() clears it, so the hello is the first line the host sees. It already ends in
  // CR LF and therefore does not go through write_line().
  outbox_.push_back(service_hello_line(settings_, company_.values()));
  flush_writes();
  start_read();
}

void ServiceChannel::start_read() {
  std::weak_ptr<bool> alive = alive_;
  const unsigned generation = generation_;
  connection_->get_input_stream()->read_bytes_async(
      kReadChunk,
      [this, alive, generation](Glib::RefPtr<Gio::AsyncResult>& result) {
        if (!alive.expired()) on_read(result, generation);
      },
      cancellable_);
}

void ServiceChannel::on_read(Glib::RefPtr<Gio::AsyncResult>& result, unsigned generation) {
  if (generation != generation_ || !connection_) return;
  Glib::RefPtr<Glib::Bytes> bytes;
  try {
    bytes = connection_->get_input_stream()->read_bytes_finish(result);
  } catch (const Glib::Error& e) {
    fail(e);
    return;
  }
  gsize size = 0;
  const auto* data = bytes ? static_cast<const char*>(bytes->get_data(size)) : nullptr;
  // An empty read without an error means that the host closed its side in an orderly way.
  if (!data || size == 0) {
    say("Connection closed by server.");
    reconnect();
    return;
  }
  receive(std::string(data, size));
  // A handler may have dropped the connection meanwhile.
  if (generation == generation_ && connection_) start_read();
}

// True means queued, not delivered: a connection lost before the write finishes discards the line.
bool ServiceChannel::write_line(const std::string& line) {
  if (state_ != State::connected || !connection_) return false;
  outbox_.push_back(line + "\r\n");
  flush_writes();
  return true;
}

bool ServiceChannel::kirim_register_domain(const std::string& name, const std::string& db_name) {
  if (state_ != State::connected || !connection_) return false;
  outbox_.push_back(register_domain_line(settings_, name, db_name));
  // Opens the way for one reply: handle_registration() ignores replies while this is unset and
  // clears it on the first one it takes.
  registration_outstanding_ = true;
  flush_writes();
  return true;
}

void ServiceChannel::flush_writes() {
  // One write at a time, because an output stream refuses a second operation while one is pending.
  // Lines queued meanwhile are picked up when on_written() calls here again.
  if (writing_ || outbox_.empty() || !connection_) return;
  writing_ = true;
  const std::string& front = outbox_.front();
  auto bytes = Glib::Bytes::create(front.data(), front.size());
  std::weak_ptr<bool> alive = alive_;
  const unsigned generation = generation_;
  connection_->get_output_stream()->write_bytes_async(
      bytes,
      [this, alive, generation](Glib::RefPtr<Gio::AsyncResult>& result) {
        if (!alive.expired()) on_written(result, generation);
      },
      cancellable_);
}

void ServiceChannel::on_written(Glib::RefPtr<Gio::AsyncResult>& result, unsigned generation) {
  // Returns before touching writing_, which may now describe a write on the newer connection.
  if (generation != generation_ || !connection_) return;
  writing_ = false;
  gssize written = 0;
  try {
    written = connection_->get_output_stream()->write_bytes_finish(result);
  } catch (const Glib::Error& e) {
    fail(e);
    return;
  }
  // A write may take just part of the line. The rest stays at the front and goes out next, so
  // lines are never interleaved: 40 of 100 bytes written leaves 60 to send.
  if (written >= 0 && static_cast<std::size_t>(written) < outbox_.front().size())
    outbox_.front().erase(0, static_cast<std::size_t>(written));
  else
    outbox_.pop_front();
  flush_writes();
}

// Cuts the stream into lines at CR, with or without an LF after it; an LF without a CR before it
// stays in the line. An unfinished tail waits in pending_ for the next block: "VER" then "SION\r"
// gives one line "VERSION". Handlers run after the whole block is cut, when the parser's state is
// settled.
void ServiceChannel::receive(const std::string& block) {
  std::size_t i = 0;
  // The previous block ended on CR, so an LF opening this one belongs to that line end and would
  // otherwise begin the next line.
  if (skip_lf_ && !block.empty()) {
    if (block[0] == '\n') i = 1;
    skip_lf_ = false;
  }
  std::deque<std::string> lines;
  for (; i < block.size(); ++i) {
    const char c = block[i];
    if (c != '\r') {
      // The host's lines are short: a line that never ends is dropped, not held.
      if (pending_.size() < kMaxLine) pending_ += c;
      else if (pending_.size() == kMaxLine) say("Received line too long; dropped"), pending_ += c;
      continue;
    }
    if (pending_.size() <= kMaxLine) lines.push_back(std::move(pending_));
    pending_.clear();
    if (i + 1 == block.size())
      skip_lf_ = true;
    else if (block[i + 1] == '\n')
      ++i;
  }
  for (const auto& line : lines) handle_line(line);
}

void ServiceChannel::handle_line(const std::string& line) {
  if (line.empty()) return;
  const bool registration = line.find(kReplyMarker) != std::string::npos;
  // A registration reply carries the website password: it is not echoed.
  if (!registration) catat::jejak("Received: " + line);
  // This must be the whole line, whereas the two markers below may stand anywhere in theirs.
  if (line == "VERSION") {
    write_line(std::string("VERSION#") + kServiceVersion);
  } else if (registration) {
    handle_registration(line);
  } else if (line.find(kCancelMarker) != std::string::npos) {
    handle_cancellation(line);
  }
}

void ServiceChannel::handle_registration(const std::string& line) {
  // Only the answer to our own request may set the shop's website account.
  if (!registration_outstanding_) return;
  registration_outstanding_ = false;
  const std::string status = copy_kata(line, kReplyMarker, "#s#");
  if (status == "SUKSES") {
    std::string url = copy_kata(line, "#s#", "#d#");
    std::string user = copy_kata(line, "#e#", "#u#");
    std::string pass = copy_kata(line, "#u#", "#pass#");
    std::weak_ptr<bool> alive = alive_;
    // The values are captured by copy, as the received line is gone when the database answers.
    simpan_domain(url, user, pass, [this, alive, url, user, pass](const Reply& reply) {
      if (alive.expired()) return;
      // The success is shown only once the company row holds it.
      if (reply.ok) {
        *company_.urlserver = url;
        *company_.usr_pwd = user;
        *company_.pwd_wb = pass;
        *company_.alamat_server = kRegisterSukses;
      } else {
        *company_.alamat_server = reply.text;
      }
      notify_changed();
    });
    return;
  }
  *company_.alamat_server =
      status.find("Duplicate entry") != std::string::npos ? kDomainTidakTersedia : status;
  notify_changed();
}

void ServiceChannel::handle_cancellation(const std::string& line) {
  // The caller has found the marker, so the search cannot fail here. All text after it is the
  // address, and a cancellation for any address but the current one is ignored.
  const std::string address = line.substr(line.find(kCancelMarker) + std::string(kCancelMarker).size());
  if (address != *company_.urlserver) return;
  std::weak_ptr<bool> alive = alive_;
  // The fields are cleared after the database confirms; on failure they keep their values and
  // nobody is notified.
  execute_("update setup_perusahaan set urlserver='',pwd_wb='',usr_pwd='',alamat_server=''",
           [this, alive](const Reply& reply) {
             if (alive.expired() || !reply.ok) return;
             company_.urlserver->clear();
             company_.alamat_server->clear();
             company_.usr_pwd->clear();
             company_.pwd_wb->clear();
             notify_changed();
           });
}

void ServiceChannel::simpan_domain(const std::string& urlserver, const std::string& usr_pwd,
                                   const std::string& pwd_wb,
                                   ServerReply done) {
  // The wrapper lets a caller pass an empty continuation, which would throw if called directly.
  execute_(simpan_domain_sql(urlserver, usr_pwd, pwd_wb),
           [done = std::move(done)](const Reply& reply) {
             if (done) done(reply);
           });
}

void ServiceChannel::fail(const Glib::Error& error) {
  say((dynamic_cast<const Gio::Error*>(&error) ? "Connection lost: " : "Error: ") +
      std::string(error.what()));
  reconnect();
}

// Closing comes first, so that completions of the old connection are already stale. The waiting
// state then lets connectToServer() pass its guard when the timer fires. The timer runs once, as
// its handler returns false, and replacing the old one keeps a single retry pending.
void ServiceChannel::reconnect(bool announce) {
  connected_ = false;
  close_connection();
  state_ = State::waiting;
  if (announce) say("Reconnecting...");
  retry_.disconnect();
  std::weak_ptr<bool> alive = alive_;
  retry_ = Glib::signal_timeout().connect(
      [this, alive] {
        if (!alive.expired()) connectToServer();
        return false;
      },
      retry_ms_);
}

// Unsent lines are discarded, not carried over to the next connection. writing_ is reset here
// because the stale on_written() returns early; left set, it would block every later write.
void ServiceChannel::close_connection() {
  ++generation_;  // completions of the old connection are dropped from here on
  if (cancellable_) cancellable_->cancel();
  cancellable_.reset();
  if (connection_) {
    try {
      connection_->close();
    } catch (const Glib::Error&) {
    }
  }
  connection_.reset();
  outbox_.clear();
  writing_ = false;
  pending_.clear();
  skip_lf_ = false;
}

void ServiceChannel::notify_changed() {
  if (notify_) notify_();
}

namespace {
std::unique_ptr<ServiceChannel> application_channel;
}

ServiceChannel& install_service_channel(ServiceChannelSettings settings) {
  // These point at the program's global login values, so the handlers change what the rest of the
  // program reads, without a copy to synchronise.
  const ServiceCompanyFields login_values{&::nama,   &::alamat, &::urlserver,
                                          &::usr_pwd, &::pwd_wb, &::alamat_server};
  application_channel = std::make_unique<ServiceChannel>(
      std::move(settings), login_values, ExecuteSql{}, [] { globaltheme().notifyListeners(); });
  ServiceChannel* channel = application_channel.get();
  // The hooks hold a plain pointer to the channel just stored. Installing again destroys the
  // former channel, and these assignments move the hooks to the new one.
  service_channel_hook.connect = [channel] { channel->connectToServer(); };
  service_channel_hook.connected = [channel] { return channel->connected(); };
  service_channel_hook.clear_connected = [channel] { channel->clear_connected(); };
  return *channel;
}

// Null until install_service_channel() has run.
ServiceChannel* service_channel() { return application_channel.get(); }

}  // namespace vr
