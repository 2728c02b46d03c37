#pragma once
// The relay: a TCP server on 127.0.0.1 port 8002 (VR_RELAY_PORT in tests) inside the program.
// Each line (JSON envelope + CR LF) is one request; each gets one reply line + CR LF. In the MySQL
// modes the statements run on the workstation's MySQL connection (statement_runner.h); in the
// modes "web" and "p2p" the request is forwarded to the web gateway (5 s time-out).
//
// A reply is never longer than the reply limit (`reply_limit_mb` of config.ini, read at each
// request): a request whose reply would be longer is answered with a failure that names the limit,
// and the connection goes on.
//
// Everything runs on the main context of the thread that starts the server; nothing there waits
// on a client or on MySQL. A request must carry the workstation's API code: a missing or empty
// code is never accepted, and neither is any code while the workstation has none.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vr::relay {

// What the relay reads at the moment of each request.
struct RelayConfig {
  std::string jenisserver;        // "web", "p2p", "mysql4", "mysql5"
  std::string kode_api;           // requests whose "api" differs are refused
  std::string web_url;            // gateway base address (forwarding)
  std::string username_program;
  std::string password_program;
  // A user has signed in during this run. Modes "web" and "p2p" forward nothing before that: the
  // code and the account remembered in config.ini speak for nobody until someone signs in.
  bool sudah_login = false;
  std::string stasiun{};          // this installation's id, stored with the numbers it reserves
};

// Where the relay gets its configuration. startServer() uses the program's configuration
// values; tests install their own before starting a RelayServer.
void set_relay_config_source(std::function<RelayConfig()> source);
RelayConfig relay_config();

// 8002, or the value of VR_RELAY_PORT when that is set (tests).
unsigned relay_port();

// How much one client may hold of the relay, read when the server starts.
//
// A connection counts as the relay's client once it has sent a whole request with the right code.
// Until then it may wait `proof_timeout_ms`; at most `max_unproven` such connections are held, and
// a new one takes the place of the oldest: connections that never send a byte cannot keep the
// program's own requests out. Clients are capped at `max_connections`: at the cap a new client
// that proves itself takes the place of the client idle longest, and only while every client has a
// request under way is a new one refused ("Relay sibuk").
struct RelayLimits {
  unsigned idle_timeout_ms = 5 * 60 * 1000;     // a connection without traffic this long is closed
  unsigned proof_timeout_ms = 5000;             // time for the first whole request with the right code
  size_t max_connections = 200;                 // clients; beyond it the one idle longest is closed
  size_t max_unproven = 200;                    // connections still to send their first request
  // Reply bytes held for clients that have not read them yet, over all clients; beyond it the
  // clients holding most are closed. Never less than one reply at the reply limit (`reply_limit_mb`
  // of config.ini), the bound of every reply: one larger is answered with a failure naming it.
  size_t max_unread_total = 256u * 1024 * 1024;
  size_t max_queued_bytes = 8u * 1024 * 1024;   // pipelined requests held before reading pauses
  int backlog = 512;                            // connections the kernel holds before accept
};

class RelayServer {
 public:
  RelayServer();
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  // Before start().
  void set_limits(const RelayLimits& limits);
  // Binds 127.0.0.1:port and starts serving on the thread-default main context. Returns "" or
  // the failure text.
  std::string start(unsigned port);
  unsigned port() const;
  // Connections open now, and those of them still to send a valid request (tests).
  size_t open_connections() const;
  size_t unproven_connections() const;
  // Clients whose reply waits, partly unsent, for them to read it (tests).
  size_t clients_leaving_replies_unread() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// Starts the program's relay once, on relay_port(), with the limits of config.ini. The first call
// binds and then calls `then` with "" or, when the port cannot be bound (another copy running),
// with a message for the user. Later calls do nothing.
void startServer(std::function<void(const std::string& error)> then);

}  // namespace vr::relay
