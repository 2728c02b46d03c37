#include "global/relay/relay_server.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "global/config.h"
#include "global/server.h"
#include "global/relay/statement_runner.h"
#include "global/relay/statement_text.h"

namespace vr::relay {
namespace {

// Longest request line accepted: the MySQL packet limit of the older variant plus room for the
// envelope around the statements.
constexpr size_t kMaxRequest = 17u * 1024 * 1024;
constexpr guint kForwardTimeoutSeconds = 5;
constexpr const char* kTimeoutReply = "{\"error\":\"Request Time Out\"}";

std::mutex config_mutex;
std::function<RelayConfig()> config_source;

RelayConfig program_config() {
  return {jenisserver, kode_api, web_url, username_program, password_program};
}

// Mode "web": the program user's credentials go in front of every "api" member that opens an
// object, the way the gateway expects them from this workstation.
std::string with_forward_credentials(const std::string& text, const RelayConfig& cfg) {
  std::string members = json_text_object({{"username", cfg.username_program}, {"password", cfg.password_program}});
  members = members.substr(1, members.size() - 2) + ",";  // without the braces
  std::string out;
  size_t from = 0;
  for (size_t at = text.find("{\"api\""); at != std::string::npos; at = text.find("{\"api\"", at + 1)) {
    out.append(text, from, at + 1 - from);
    out += members;
    from = at + 1;
  }
  out.append(text, from, std::string::npos);
  return out;
}

SoupSession* forward_session() {
  static SoupSession* session = soup_session_new_with_options(SOUP_SESSION_USER_AGENT, "VarnoRetail NX relay", nullptr);
  return session;
}

// Posts `text` to the web gateway; `done` gets the gateway's reply, the time-out reply after 5 s,
// or the transport failure's text.
void forward(const std::string& text, const RelayConfig& cfg, std::function<void(std::string)> done) {
  std::string url = cfg.web_url + "/api-vexal.php?koneksi=" + cfg.jenisserver;
  SoupMessage* msg = soup_message_new("POST", url.c_str());
  if (!msg) {
    done("Alamat web gateway tidak valid");
    return;
  }
  std::string body = cfg.jenisserver == "web" ? with_forward_credentials(text, cfg) : text;
  soup_message_set_request(msg, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, body.data(), body.size());

  struct Pending {
    std::function<void(std::string)> done;
    SoupMessage* msg;
    guint timer = 0;
    bool answered = false;
  };
  auto* pending = new Pending{std::move(done), msg};
  pending->timer = g_timeout_add(kForwardTimeoutSeconds * 1000, [](gpointer data) -> gboolean {
    auto* p = static_cast<Pending*>(data);
    p->timer = 0;
    print_line("Timeout broo");
    p->answered = true;
    p->done(kTimeoutReply);
    soup_session_cancel_message(forward_session(), p->msg, SOUP_STATUS_CANCELLED);
    return G_SOURCE_REMOVE;
  }, pending);
  soup_session_queue_message(forward_session(), msg, [](SoupSession*, SoupMessage* m, gpointer data) {
    auto* p = static_cast<Pending*>(data);
    if (p->timer) g_source_remove(p->timer);
    if (!p->answered) {
      if (SOUP_STATUS_IS_TRANSPORT_ERROR(m->status_code))
        p->done(m->reason_phrase ? m->reason_phrase : soup_status_get_phrase(m->status_code));
      else
        p->done(std::string(m->response_body->data, m->response_body->length));
    }
    delete p;
  }, pending);
}

// Writes `text` and CR LF on the (non-blocking) socket, waiting at most 5 s for room.
bool send_line(int fd, const std::string& text) {
  std::string line = text + "\r\n";
  for (size_t done = 0; done < line.size();) {
    ssize_t n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      if (errno != EINTR && poll(&p, 1, 5000) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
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
// One client connection: lines in, one reply line per request, in order.

struct RelayServer::Impl : std::enable_shared_from_this<RelayServer::Impl> {
  GSocketService* service = nullptr;
  unsigned port = 0;
  std::set<std::shared_ptr<struct Client>> clients;
};

struct Client : std::enable_shared_from_this<Client> {
  std::weak_ptr<RelayServer::Impl> server;
  GSocketConnection* conn;
  GCancellable* cancel = g_cancellable_new();
  std::string pending;            // bytes after the last CR LF
  std::deque<std::string> lines;  // complete requests waiting for their turn
  std::string outgoing;
  bool first_line = true;
  bool busy = false;
  bool read_closed = false;
  bool closed = false;
  bool on_worker = false;        // the MySQL worker is writing this client's reply
  bool close_when_back = false;
  GSource* read_source = nullptr;
  char buf[64 * 1024];

  std::string peer;               // "address:port" of the client, kept for the error line

  explicit Client(GSocketConnection* c) : conn(G_SOCKET_CONNECTION(g_object_ref(c))) {
    // Read now: once the connection has failed, the socket no longer knows its peer.
    if (GSocketAddress* addr = g_socket_connection_get_remote_address(conn, nullptr)) {
      if (G_IS_INET_SOCKET_ADDRESS(addr)) {
        gchar* ip = g_inet_address_to_string(g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(addr)));
        peer = std::string(ip) + ":" + std::to_string(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(addr)));
        g_free(ip);
      }
      g_object_unref(addr);
    }
  }
  ~Client() {
    g_object_unref(cancel);
    g_object_unref(conn);
  }

  // Reads whatever has arrived, without blocking, each time the socket turns readable.
  void watch() {
    GSocket* sock = g_socket_connection_get_socket(conn);
    read_source = g_socket_create_source(sock, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
    g_source_set_callback(read_source, G_SOURCE_FUNC(+[](GSocket*, GIOCondition, gpointer data) -> gboolean {
      std::shared_ptr<Client> self = *static_cast<std::shared_ptr<Client>*>(data);
      return self->on_readable();
    }), new std::shared_ptr<Client>(shared_from_this()), [](gpointer data) {
      delete static_cast<std::shared_ptr<Client>*>(data);
    });
    g_source_attach(read_source, g_main_context_get_thread_default());
  }

  gboolean on_readable() {
    GSocket* sock = g_socket_connection_get_socket(conn);
    while (!closed) {
      GError* error = nullptr;
      gssize n = g_socket_receive_with_blocking(sock, buf, sizeof buf, FALSE, nullptr, &error);
      if (n > 0) {
        received(std::string_view(buf, static_cast<size_t>(n)));
        continue;
      }
      if (n < 0 && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
        g_error_free(error);
        return G_SOURCE_CONTINUE;
      }
      stop_reading();
      if (n < 0) {
        g_error_free(error);
        report_error();
        close();
      } else {
        // The client closed its side: what it sent completely is still answered.
        read_closed = true;
        pending.clear();
        if (!busy) close();
      }
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_REMOVE;
  }

  void stop_reading() {
    if (!read_source) return;
    GSource* src = read_source;
    read_source = nullptr;
    g_source_destroy(src);
    g_source_unref(src);
  }

  void report_error() { print_line("Error for client " + peer + "."); }

  void received(std::string_view chunk) {
    // A line may end in this chunk with its CR in the previous one: search from one byte back.
    size_t from = pending.empty() ? 0 : pending.size() - 1;
    pending.append(chunk);
    for (size_t end = pending.find("\r\n", from); end != std::string::npos; end = pending.find("\r\n", from)) {
      lines.push_back(pending.substr(0, end));
      pending.erase(0, end + 2);
      from = 0;
    }
    if (pending.size() > kMaxRequest) {
      lines.clear();
      pending.clear();
      answer_and_close("Permintaan terlalu besar (lebih dari 17 MiB)");
      return;
    }
    next();
  }

  void next() {
    if (busy || closed) return;
    if (lines.empty()) {
      if (read_closed) close();
      return;
    }
    busy = true;
    std::string line = std::move(lines.front());
    lines.pop_front();
    auto self = shared_from_this();
    handle(line, [self](std::string reply) { self->write(std::move(reply), false); });
  }

  void answer_and_close(std::string reply) {
    if (busy) return close();  // a reply is on its way: no second writer on the socket
    busy = true;
    write(std::move(reply), true);
  }

  void write(std::string reply, bool close_after) {
    if (closed) return;
    outgoing = std::move(reply);
    outgoing += "\r\n";
    auto* self = new std::shared_ptr<Client>(shared_from_this());
    (*self)->busy = true;
    g_output_stream_write_all_async(
        g_io_stream_get_output_stream(G_IO_STREAM(conn)), outgoing.data(), outgoing.size(), G_PRIORITY_DEFAULT,
        cancel,
        close_after ? on_written_close : on_written, self);
  }

  static std::shared_ptr<Client> finish_write(GObject* stream, GAsyncResult* res, gpointer data) {
    std::shared_ptr<Client> self = std::move(*static_cast<std::shared_ptr<Client>*>(data));
    delete static_cast<std::shared_ptr<Client>*>(data);
    GError* error = nullptr;
    if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(stream), res, nullptr, &error)) {
      if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) self->report_error();
      g_error_free(error);
      self->close();
    }
    self->busy = false;
    return self;
  }
  static void on_written(GObject* stream, GAsyncResult* res, gpointer data) {
    finish_write(stream, res, data)->next();
  }
  static void on_written_close(GObject* stream, GAsyncResult* res, gpointer data) {
    finish_write(stream, res, data)->close();
  }

  void close() {
    if (closed) return;
    if (on_worker) {  // the worker still uses the socket: close once it is done
      close_when_back = true;
      return;
    }
    closed = true;
    stop_reading();
    g_cancellable_cancel(cancel);
    g_io_stream_close_async(G_IO_STREAM(conn), G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
    if (auto s = server.lock()) s->clients.erase(shared_from_this());
  }

  // Processes one request line; `reply` gets the reply text (without CR LF).
  void handle(const std::string& line, std::function<void(std::string)> reply) {
    nlohmann::json envelope = nlohmann::json::parse(line, nullptr, false);
    bool opening = first_line;
    first_line = false;
    if (envelope.is_discarded() || !envelope.is_object()) {
      if (opening) {  // not a client of ours (an HTTP request, say): no answer
        busy = false;
        return close();
      }
      return reply("Permintaan bukan objek JSON");
    }
    RelayConfig cfg = relay_config();
    auto api = envelope.find("api");
    std::string given = api != envelope.end() && api->is_string() ? api->get<std::string>() : "";
    if (given != cfg.kode_api) return reply("Kode API tidak valid");

    if (cfg.jenisserver == "web" || cfg.jenisserver == "p2p") return forward(line, cfg, std::move(reply));
    if (cfg.jenisserver != "mysql4" && cfg.jenisserver != "mysql5")
      return reply("Mode koneksi tidak dikenal: " + cfg.jenisserver);

    std::string error;
    std::optional<Request> request = parse_request(envelope, error);
    if (!request) return reply(error);
    // The worker writes the reply itself as soon as it has it: the client need not wait for the
    // main loop's next turn. The main loop then goes on with this client's next request.
    int fd = g_socket_get_fd(g_socket_connection_get_socket(conn));
    auto sent = std::make_shared<bool>(false);
    on_worker = true;
    auto self = shared_from_this();
    run_request(
        nullptr, std::move(*request), RequestContext{cfg.username_program},
        [self, sent](RequestOutcome) {
          self->on_worker = false;
          self->busy = false;
          if (!*sent) self->report_error();
          if (!*sent || self->close_when_back) return self->close();
          self->next();
        },
        [fd, sent](const RequestOutcome& out) { *sent = send_line(fd, out.reply); });
  }
};

RelayServer::RelayServer() : impl_(std::make_shared<Impl>()) {}

RelayServer::~RelayServer() {
  if (impl_->service) {
    g_socket_service_stop(impl_->service);
    g_socket_listener_close(G_SOCKET_LISTENER(impl_->service));
    g_object_unref(impl_->service);
  }
  for (const auto& c : std::set<std::shared_ptr<Client>>(impl_->clients)) c->close();
}

std::string RelayServer::start(unsigned port) {
  GSocketService* service = g_socket_service_new();
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* addr = g_inet_socket_address_new(loopback, static_cast<guint16>(port));
  GError* error = nullptr;
  gboolean ok = g_socket_listener_add_address(G_SOCKET_LISTENER(service), addr, G_SOCKET_TYPE_STREAM,
                                              G_SOCKET_PROTOCOL_TCP, nullptr, nullptr, &error);
  g_object_unref(addr);
  g_object_unref(loopback);
  if (!ok) {
    std::string text = error->message;
    g_error_free(error);
    g_object_unref(service);
    return text;
  }
  impl_->service = service;
  impl_->port = port;
  std::weak_ptr<Impl> weak = impl_;
  auto* holder = new std::weak_ptr<Impl>(weak);
  g_signal_connect_data(
      service, "incoming",
      G_CALLBACK(+[](GSocketService*, GSocketConnection* connection, GObject*, gpointer data) -> gboolean {
        auto server = static_cast<std::weak_ptr<Impl>*>(data)->lock();
        if (!server) return FALSE;
        auto client = std::make_shared<Client>(connection);
        client->server = server;
        server->clients.insert(client);
        client->watch();
        return TRUE;
      }),
      holder, [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<Impl>*>(data); },
      GConnectFlags(0));
  g_socket_service_start(service);
  print_line("TCP server started at 127.0.0.1:" + std::to_string(port) + ".");
  return "";
}

unsigned RelayServer::port() const { return impl_->port; }

size_t RelayServer::open_connections() const { return impl_->clients.size(); }

void startServer(std::function<void(const std::string& error)> then) {
  static bool started = false;
  static RelayServer* server = nullptr;
  if (started) return;
  started = true;
  server = new RelayServer();  // lives until the program ends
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
