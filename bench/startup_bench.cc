// Start-up time of the program: from starting the process to its window being mapped on the X
// display. Needs a display (run under xvfb-run) and a built bundle (VR_BUNDLE_DIR, or the bundle/
// beside the benchmarks' build directory).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path bundle_dir() {
  if (const char* env = std::getenv("VR_BUNDLE_DIR"); env && *env) return env;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bundle";
}

// A loopback port nobody listens on, for the program's relay.
int free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Waits for a MapNotify of a top-level window; false after `seconds`.
bool wait_for_map(Display* display, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const int fd = ConnectionNumber(display);
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return true;
    }
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{0, 10000};
    ::select(fd + 1, &set, nullptr, nullptr, &tv);
  }
  return false;
}

// One start: the program started with `env` until its window is mapped, in seconds; a negative
// value when it could not be started or its window did not come within 10 s.
double start_once(Display* display, const fs::path& exe, const std::vector<std::string>& env) {
  // The environment is made before the fork: between fork and exec the child only calls what is
  // safe there (another thread of this process may hold the allocator's lock at the fork).
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (devnull >= 0) ::dup2(devnull, STDOUT_FILENO);
    ::execle(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr), envp.data());
    ::_exit(127);
  }
  if (devnull >= 0) ::close(devnull);
  if (pid < 0) return -1;  // never kill(-1, ...): that would signal every process
  const bool mapped = wait_for_map(display, 10.0);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  XSync(display, True);  // drop the events of this start
  return mapped ? elapsed : -1;
}

// Ten starts in a row; the iteration's time is their median, the fastest and the slowest are
// counters (ms).
void BM_StartToWindowMapped(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  const fs::path exe = bundle_dir() / "varnoretail_nx";
  const fs::path config = fs::temp_directory_path() / ("vr-startup-bench-" + std::to_string(::getpid()));
  fs::create_directories(config);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  std::vector<double> times;
  for (auto _ : state) {
    times.clear();
    for (int i = 0; i < 10; ++i) {
      std::vector<std::string> env;
      for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("VR_CONFIG_DIR=") && !v.starts_with("VR_RELAY_PORT=") && !v.starts_with("NO_AT_BRIDGE="))
          env.emplace_back(v);
      }
      env.push_back("VR_CONFIG_DIR=" + config.string());
      env.push_back("VR_RELAY_PORT=" + std::to_string(free_port()));
      env.push_back("NO_AT_BRIDGE=1");
      const double t = start_once(display, exe, env);
      if (t < 0) break;
      times.push_back(t);
    }
    if (times.size() < 10) {
      state.SkipWithError("the program did not start, or its window was not mapped within 10 s");
      break;
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime((times[4] + times[5]) / 2);
  }
  if (!times.empty()) {
    state.counters["fastest_ms"] = times.front() * 1000;
    state.counters["slowest_ms"] = times.back() * 1000;
  }
  fs::remove_all(config);
  XCloseDisplay(display);
}

}  // namespace

// Process start to window mapped: the median of ten starts (goal: under 150 ms). Repetitions come
// from the command line (--benchmark_repetitions), as for every other benchmark.
BENCHMARK(BM_StartToWindowMapped)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
