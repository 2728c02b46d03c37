#pragma once
// The service host stand-in as a child process for channel tests: listens on a free loopback port,
// answers from its script and logs every event to a file the test reads.
#include <glibmm.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vrtest {

class ServiceHost {
 public:
  // `rules` are the stand-in's --on arguments ("[K:]PREFIX=REPLY").
  explicit ServiceHost(const std::vector<std::string>& rules = {});
  ~ServiceHost();
  ServiceHost(const ServiceHost&) = delete;
  ServiceHost& operator=(const ServiceHost&) = delete;

  int port() const { return port_; }
  // The event lines logged so far ("accept 1", "recv 1 VERSION#1.0.9", ...).
  std::vector<std::string> events() const;
  int count(const std::string& event) const;

 private:
  std::string log_;
  Glib::Pid pid_ = 0;
  int port_ = 0;
};

// Runs the default main context until `done` holds or the timeout passes; returns `done()`.
bool loop_until(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace vrtest
