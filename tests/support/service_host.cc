#include "service_host.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "test_env.h"

namespace vrtest {

ServiceHost::ServiceHost(const std::vector<std::string>& rules) {
  // Process id and serial together keep logs apart between parallel test processes and between
  // hosts in one process.
  static std::atomic<int> serial{0};
  log_ = artifacts_dir() + "/service_host_" + std::to_string(getpid()) + "_" +
         std::to_string(++serial) + ".log";
  std::filesystem::remove(log_);
  // <build>/tests/<suite> -> <build>/stand-ins/
  const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                   "stand-ins" / "service_host_standin";
  std::vector<std::string> argv{exe.string(), "--port", "0", "--log", log_};
  for (const auto& rule : rules) {
    argv.push_back("--on");
    argv.push_back(rule);
  }
  Glib::spawn_async("", argv, Glib::SPAWN_DO_NOT_REAP_CHILD, Glib::SlotSpawnChildSetup(), &pid_);
  loop_until([&] {
    const auto lines = events();
    // The first line must begin with "listening ", ten characters long, so "listening 40123" gives
    // port 40123.
    if (lines.empty() || lines.front().rfind("listening ", 0) != 0) return false;
    port_ = std::stoi(lines.front().substr(10));
    return true;
  });
  if (port_ == 0) throw std::runtime_error("service host stand-in did not start");
}

ServiceHost::~ServiceHost() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // The child was spawned with DO_NOT_REAP_CHILD, so it stays a zombie until this wait.
    waitpid(pid_, nullptr, 0);
    Glib::spawn_close_pid(pid_);
  }
}

std::vector<std::string> ServiceHost::events() const {
  std::vector<std::string> lines;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int ServiceHost::count(const std::string& event) const {
  const auto lines = events();
  return static_cast<int>(std::count(lines.begin(), lines.end(), event));
}

bool loop_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto context = Glib::MainContext::get_default();
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // One last check, in case the condition came true during the final turn.
    if (std::chrono::steady_clock::now() >= end) return done();
    if (!context->iteration(false)) g_usleep(5000);
  }
  return true;
}

}  // namespace vrtest
