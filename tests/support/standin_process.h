// A stand-in started as a child process for one test. It answers on a free port that it names on
// its first line of output ("<greeting> <port>"), and is stopped when the object goes.
#pragma once

#include <glib.h>

#include <string>
#include <vector>

namespace vrtest {

class StandinProcess {
 public:
  // Starts <build>/stand-ins/<exe> with `args`; port() is 0 when it did not start or say its port.
  StandinProcess(const std::string& exe, const std::vector<std::string>& args, const std::string& greeting);
  ~StandinProcess();
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  int port() const { return port_; }

 private:
  GPid pid_ = 0;
  int port_ = 0;
};

}  // namespace vrtest
