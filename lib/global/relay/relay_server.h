#pragma once
// The relay: a TCP server on 127.0.0.1 port 8002 (VR_RELAY_PORT in tests) inside the program.
// Each line (JSON envelope + CR LF) is one request; each gets one reply line + CR LF. In the MySQL
// modes the statements run on the workstation's MySQL connection (statement_runner.h); in the
// modes "web" and "p2p" the request is forwarded to the web gateway (5 s time-out).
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
};

// Where the relay gets its configuration. startServer() uses the program's configuration
// values; tests install their own before starting a RelayServer.
void set_relay_config_source(std::function<RelayConfig()> source);
RelayConfig relay_config();

// 8002, or the value of VR_RELAY_PORT when that is set (tests).
unsigned relay_port();

class RelayServer {
 public:
  RelayServer();
  ~RelayServer();
  // Binds 127.0.0.1:port and starts serving on the main context. Returns "" or the failure text.
  std::string start(unsigned port);
  unsigned port() const;
  // Requests being worked on or waiting (tests).
  size_t open_connections() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// Starts the program's relay once, on relay_port(). The first call binds and then calls `then`
// with "" or, when the port cannot be bound (another copy running), with a message for the user.
// Later calls do nothing.
void startServer(std::function<void(const std::string& error)> then);

}  // namespace vr::relay
