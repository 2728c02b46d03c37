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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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

  for (auto _ : state) {
    const std::string port = std::to_string(free_port());
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("VR_CONFIG_DIR", config.c_str(), 1);
      ::setenv("VR_RELAY_PORT", port.c_str(), 1);
      ::setenv("NO_AT_BRIDGE", "1", 1);
      ::freopen("/dev/null", "w", stdout);
      ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const bool mapped = wait_for_map(display, 10.0);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    XSync(display, True);  // drop the events of this run
    if (!mapped) {
      state.SkipWithError("the window was not mapped within 10 s");
      break;
    }
    state.SetIterationTime(elapsed);
  }
  fs::remove_all(config);
  XCloseDisplay(display);
}

}  // namespace

// process start to window mapped; the median of 10 runs is the figure (goal: below 0.5 s)
BENCHMARK(BM_StartToWindowMapped)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
