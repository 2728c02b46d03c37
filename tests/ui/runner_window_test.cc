// The program started as a user starts it: its one window, what the entry receives, and how it
// fails without a display or without its application library.
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Starts the built program as a child process and judges it from outside: by its X11 windows, its
// captured output and its exit status. `Program` spawns one run into a directory of its own, and
// its destructor ends a run that is still going. The tests poll through `wait_for`, whose
// conditions ask the helper commands or read the captured files afresh on every try, since
// start-up takes an unknown time. Where something must not happen, a test first waits for a
// visible sign of progress, then sleeps briefly and looks again.
const char kTitle[] = "VarnoRetail NX | Nara Xelo";

// A file that does not exist yet reads as an empty string, so output can be polled before the
// child has created it.
std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Output of a short helper command (xdotool, xwininfo, import).
std::string run(const std::string& command) {
  // Blocks until the helper ends. The command line is split by shell quoting rules but no shell
  // runs it, so pipes and redirections do not work. If the helper cannot be started, `out` stays
  // null and the result is "".
  gchar* out = nullptr;
  gint status = 0;
  g_spawn_command_line_sync(command.c_str(), &out, nullptr, &status, nullptr);
  std::string text = out ? out : "";
  g_free(out);
  return text;
}

// Position and size in screen pixels. `geometry_of` puts -1 where a number was not found, `screen`
// leaves 0.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometry_of(const std::string& window) {
  std::string info = run("xwininfo -id " + window);
  // The key becomes part of a pattern, so "Absolute upper-left X:  360" gives 360, and a minus
  // sign is kept for windows partly off the screen. A window that closed in between gives -1 for
  // each number, which fails a comparison in a polling loop instead of throwing.
  auto number = [&](const std::string& key) {
    std::smatch m;
    return std::regex_search(info, m, std::regex(key + R"(:\s+(-?\d+))")) ? std::stoi(m[1]) : -1;
  };
  return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
          number("Height")};
}

// One run of the program from a bundle, with its own config directory and captured output.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args, const fs::path& bundle = vrtest::bundle_dir(),
                   bool with_display = true)
      : dir_(fs::path(vrtest::artifacts_dir()) /
             ("runner-" + std::to_string(::getpid()) + "-" + std::to_string(next_run()))) {
    // A process id can come round again, so leftovers under the same name are cleared; old output
    // would otherwise satisfy a wait at once.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "config");
    std::vector<std::string> argv{(bundle / "varnoretail_nx").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers borrow the strings in `argv`, which must not change from here until the
    // spawn; the list has to end with a null pointer.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    gchar** env = g_get_environ();
    // The call may reallocate the array, so its return value has to replace `env`; the same holds
    // for the unset calls below.
    env = g_environ_setenv(env, "VR_CONFIG_DIR", (dir_ / "config").c_str(), TRUE);
    if (!with_display) {
      env = g_environ_unsetenv(env, "DISPLAY");
      env = g_environ_unsetenv(env, "WAYLAND_DISPLAY");
    }
    const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
    // The setup callback is a plain C function pointer and so cannot capture; the paths reach it
    // through this struct. It runs in the child between fork and exec, on the child's copy of the
    // memory, so a local is enough and the test's own streams stay as they are.
    struct Files {
      std::string out, err;
    } files{out, err};
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would detach the child, and `exited` could not
    // collect its status with waitpid.
    ok_ = g_spawn_async(
        nullptr, cargv.data(), env, GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD),
        [](gpointer data) {
          auto* f = static_cast<Files*>(data);
          freopen(f->out.c_str(), "w", stdout);
          freopen(f->err.c_str(), "w", stderr);
        },
        &files, &pid_, &error);
    g_strfreev(env);
    if (error) ADD_FAILURE() << error->message;
    g_clear_error(&error);
  }

  ~Program() {
    // `ok_` guards against a failed spawn: `pid_` would still be 0, and kill with pid 0 signals
    // the test's whole process group.
    if (ok_ && !exited_) {
      ::kill(pid_, SIGTERM);
      wait_exit(5s);
    }
  }

  // The visible windows of this process (X11 window ids).
  std::vector<std::string> windows() const {
    // No match gives an empty list, so callers check the size before using the first id.
    std::istringstream ids(run("xdotool search --onlyvisible --pid " + std::to_string(pid_)));
    std::vector<std::string> out;
    for (std::string id; ids >> id;) out.push_back(id);
    return out;
  }

  // Waits until the process shows a window whose title and geometry satisfy `done`.
  bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    // `done` may be any condition, not just one about windows. It is tried before the exit check,
    // so a program that met it and then ended still counts; one that ended without meeting it
    // fails at once rather than after the full timeout.
    for (auto end = std::chrono::steady_clock::now() + timeout;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
      if (done()) return true;
      if (exited()) return false;
    }
    // One last try, for a condition that came true during the final sleep.
    return done();
  }

  // waitpid hands out the status of a child only once, so the first success is remembered and
  // later calls answer from `exited_`.
  bool exited() {
    if (exited_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = status;
    }
    return exited_;
  }

  // Only waits: after a timeout the program is still running.
  bool wait_exit(std::chrono::milliseconds timeout) {
    for (auto end = std::chrono::steady_clock::now() + timeout; !exited();
         std::this_thread::sleep_for(20ms)) {
      if (std::chrono::steady_clock::now() >= end) return false;
    }
    return true;
  }

  // The raw wait status, to be read with WIFEXITED and its relatives; it is 0 until `exited` has
  // seen the end.
  int status() const { return status_; }
  GPid pid() const { return pid_; }
  std::string out() const { return read_file(dir_ / "stdout"); }
  std::string err() const { return read_file(dir_ / "stderr"); }

 private:
  // each run its own directory, also when a test starts two at once
  static int next_run() {
    static int n = 0;
    return n++;
  }

  fs::path dir_;
  GPid pid_ = 0;
  bool ok_ = false;
  bool exited_ = false;
  int status_ = 0;
};

std::string title_of(const std::string& window) {
  // xdotool ends the title with a newline, which would break the exact comparison with `kTitle`.
  std::string t = run("xdotool getwindowname " + window);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

Geometry screen() {
  std::smatch m;
  std::string info = run("xwininfo -root");
  Geometry g;
  if (std::regex_search(info, m, std::regex(R"(Width:\s+(\d+))"))) g.width = std::stoi(m[1]);
  if (std::regex_search(info, m, std::regex(R"(Height:\s+(\d+))"))) g.height = std::stoi(m[1]);
  return g;
}

}  // namespace

TEST(RunnerWindow, OneCentredWindowWithTheProductTitle) {
  Program program({"a", "b"});
  std::string window;
  // Centred on the whole screen: at 1920 x 1080 the window belongs at x = (1920 - 1200) / 2 = 360
  // and y = (1080 - 700) / 2 = 190.
  Geometry want{(screen().width - 1200) / 2, (screen().height - 700) / 2, 1200, 700};
  ASSERT_TRUE(program.wait_for([&] {
    auto ws = program.windows();
    if (ws.size() != 1 || title_of(ws[0]) != kTitle) return false;
    Geometry g = geometry_of(ws[0]);
    // Kept before the geometry is compared, so that a failure can still name a window that has the
    // right title but the wrong place.
    window = ws[0];
    return g.width == want.width && g.height == want.height && g.x == want.x && g.y == want.y;
  })) << "windows: " << program.windows().size()
      << (window.empty() ? "" : " title '" + title_of(window) + "'") << "\nstderr: " << program.err();
  // nothing else shows up once the start-up chain has run
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(program.windows().size(), 1u);
  EXPECT_FALSE(program.exited()) << program.err();
  run("import -window " + window + " " + vrtest::artifacts_dir() + "/runner_window.png");
}

// Nothing draws with OpenGL: opening the display must not load the system's GL driver, which
// delays the window (a software driver brings a whole compiler along).
TEST(RunnerWindow, TheWindowComesWithoutLoadingAGlDriver) {
  Program program({});
  ASSERT_TRUE(program.wait_for([&] { return !program.windows().empty(); })) << program.err();
  // The map lists the files mapped into the process, libraries loaded at run time included. It is
  // read once a window is visible, when the display has already been opened.
  const std::string maps = read_file(fs::path("/proc") / std::to_string(program.pid()) / "maps");
  // An unreadable map would be empty and pass both searches below without proving anything.
  ASSERT_FALSE(maps.empty());
  EXPECT_EQ(maps.find("/dri/"), std::string::npos);
  EXPECT_EQ(maps.find("libGLX_"), std::string::npos);
}

TEST(RunnerWindow, TwoCopiesStartedAtOnceEachRunWithTheirOwnWindow) {
  Program first({});
  Program second({});
  for (Program* p : {&first, &second}) {
    EXPECT_TRUE(p->wait_for([&] {
      for (const std::string& w : p->windows())
        if (title_of(w) == kTitle) return true;
      return false;
    })) << "pid " << p->pid() << " stderr: " << p->err();
  }
  // neither hands its start over to the other and ends
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(first.exited()) << first.err();
  EXPECT_FALSE(second.exited()) << second.err();
}

TEST(RunnerWindow, EntryReceivesTheArgumentsAfterTheProgramName) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"a", "b"}, "entry arguments: [a, b]"},
      {{}, "entry arguments: []"},
      // the program defines no options: option-like arguments reach the entry unchanged
      {{"--help", "-v", "x"}, "entry arguments: [--help, -v, x]"},
  };
  for (const Case& c : cases) {
    Program program(c.args);
    ASSERT_TRUE(program.wait_for([&] { return program.out().find("entry arguments:") != std::string::npos; }))
        << program.err();
    std::string out = program.out();
    // The newline makes the match run to the end of the line, so extra text after the bracket
    // fails.
    EXPECT_NE(out.find(c.line + "\n"), std::string::npos) << out;
  }
}

TEST(RunnerWindow, NoDisplayGivesOneLineAndFailure) {
  Program program({}, vrtest::bundle_dir(), /*with_display=*/false);
  ASSERT_TRUE(program.wait_exit(10s));
  // The exit code below has a meaning only if the program ended by itself.
  ASSERT_TRUE(WIFEXITED(program.status())) << "ended by signal " << WTERMSIG(program.status());
  EXPECT_NE(WEXITSTATUS(program.status()), 0);
  // Compared as a whole, so one additional warning on stderr fails too.
  EXPECT_EQ(program.err(), "varnoretail_nx: cannot open a display (DISPLAY or WAYLAND_DISPLAY)\n");
}

TEST(RunnerWindow, MissingOrBrokenApplicationLibraryIsReportedInTheWindow) {
  const fs::path bundle = fs::path(vrtest::artifacts_dir()) / "broken-bundle";
  struct Case {
    const char* name;
    const char* library;  // contents of lib/libretailapp.so, nullptr = absent
  };
  for (const Case& c : {Case{"missing", nullptr}, Case{"broken", "not a library"}}) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each case, so nothing carries over from the one before.
    fs::remove_all(bundle);
    fs::create_directories(bundle / "lib");
    fs::copy_file(fs::path(vrtest::bundle_dir()) / "varnoretail_nx", bundle / "varnoretail_nx");
    for (const auto& entry : fs::directory_iterator(fs::path(vrtest::bundle_dir()) / "lib")) {
      if (entry.path().filename() != "libretailapp.so")
        fs::copy_file(entry.path(), bundle / "lib" / entry.path().filename());
    }
    if (c.library) std::ofstream(bundle / "lib" / "libretailapp.so") << c.library;

    Program program({}, bundle);
    ASSERT_TRUE(program.wait_for([&] {
      return program.windows().size() == 1 &&
             program.err().find("cannot load the application library") != std::string::npos;
    })) << program.err();
    EXPECT_FALSE(program.exited());
    std::string err = program.err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    run("import -window " + program.windows()[0] + " " + vrtest::artifacts_dir() +
        "/runner_without_library_" + c.name + ".png");
  }
}

TEST(RunnerWindow, TakenRelayPortIsReportedAndStopsStartUp) {
  // another copy of the program holds the relay port
  const char* port = std::getenv("VR_RELAY_PORT");
  // The port comes from the environment that the child inherits, so both sides mean the same one.
  ASSERT_TRUE(port && *port);
  GError* error = nullptr;
  GSocket* holder = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, guint16(std::atoi(port)));
  // allow_reuse: the relay of an earlier test may have left connections in TIME_WAIT on this port
  ASSERT_TRUE(g_socket_bind(holder, address, TRUE, &error) && g_socket_listen(holder, &error))
      << error->message;

  Program program({});
  EXPECT_TRUE(program.wait_for([&] {
    return program.err().find(std::string("Port ") + port) != std::string::npos;
  })) << program.err();
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(program.exited());
  // The message about the port alone would not show that start-up stopped there.
  EXPECT_EQ(program.out().find("TCP server started"), std::string::npos);
  auto windows = program.windows();
  ASSERT_FALSE(windows.empty());
  for (size_t i = 0; i < windows.size(); ++i) {
    run("import -window " + windows[i] + " " + vrtest::artifacts_dir() + "/runner_relay_port_taken_" +
        std::to_string(i) + ".png");
  }
  g_object_unref(address);
  g_object_unref(loopback);
  // Dropping the last reference closes the socket and gives the port back.
  g_object_unref(holder);
}

// Pretends that a window manager of this name runs on the display (as window managers announce
// themselves: a check window on the root, here the root itself, carrying the name).
class AnnouncedWindowManager {
 public:
  explicit AnnouncedWindowManager(const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    // Properties of format 32 are passed as an array of longs, even where a long has 64 bits,
    // hence gulong.
    const gulong id = GDK_WINDOW_XID(root);
    gdk_property_change(root, gdk_atom_intern("_NET_SUPPORTING_WM_CHECK", FALSE),
                        gdk_atom_intern("WINDOW", FALSE), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(&id), 1);
    gdk_property_change(root, gdk_atom_intern("_NET_WM_NAME", FALSE),
                        gdk_atom_intern("UTF8_STRING", FALSE), 8, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(name.data()), int(name.size()));
    // Requests are buffered; the sync makes sure the server has them before a program is started
    // to read them.
    gdk_display_sync(gdk_display_get_default());
  }
  ~AnnouncedWindowManager() {
    GdkWindow* root = gdk_get_default_root_window();
    gdk_property_delete(root, gdk_atom_intern("_NET_SUPPORTING_WM_CHECK", FALSE));
    gdk_property_delete(root, gdk_atom_intern("_NET_WM_NAME", FALSE));
    gdk_display_sync(gdk_display_get_default());
  }
};

TEST(RunnerWindow, HeaderBarOnlyUnderGnomeShell) {
  struct Case {
    const char* wm;  // nullptr: no window manager announced
    bool header_bar;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"Openbox", false}, Case{"GNOME Shell", true}}) {
    SCOPED_TRACE(c.wm ? c.wm : "none");
    // Declared before `program` and so destroyed after it: the announcement outlives the run and
    // is gone before the next case.
    std::optional<AnnouncedWindowManager> wm;
    if (c.wm) wm.emplace(c.wm);
    Program program({});
    std::string window;
    ASSERT_TRUE(program.wait_for([&] {
      auto ws = program.windows();
      if (ws.size() == 1 && title_of(ws[0]) == kTitle) window = ws[0];
      return !window.empty();
    })) << program.err();
    // a window with its own header bar asks the window manager for no decorations
    const bool undecorated = run("xprop -id " + window + " _MOTIF_WM_HINTS").find("= 0x2, 0x0, 0x0") !=
                             std::string::npos;
    // A window without the property gives no match and counts as decorated.
    EXPECT_EQ(undecorated, c.header_bar);
    if (c.header_bar) run("import -window " + window + " " + vrtest::artifacts_dir() + "/runner_header_bar.png");
  }
}
