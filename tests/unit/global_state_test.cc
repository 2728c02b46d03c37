/*
 * Checks the shared application state: which notifier instance globaltheme() returns, when setters
 * signal a change, and when the notifier asks for a connection. Connections go through the global
 * service_channel_hook, which the tests replace with counting lambdas. The timer test runs the
 * real GLib main loop, so it takes several seconds and its waits depend on each other.
 */
#include <gtest/gtest.h>

#include <glibmm/main.h>

#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "providers/app_state.h"

namespace {

// Runs the default main loop for `ms` milliseconds.
void run_loop_for(unsigned ms) {
  auto loop = Glib::MainLoop::create();
  Glib::signal_timeout().connect_once([&] { loop->quit(); }, ms);
  // Blocks until the timeout calls quit, so the lambda's reference to loop stays valid. Other
  // timers on the default context also fire meanwhile.
  loop->run();
}

// The installed lambdas refer to locals of the test, so the hook must be put back before another
// test can call it.
struct HookGuard {
  ServiceChannelHook saved = service_channel_hook;
  ~HookGuard() { service_channel_hook = saved; }
};

}  // namespace

TEST(GlobalChangeNotifier, PlainInstanceCarriesLoginStatusIntoTheRootInstance) {
  GlobalChangeNotifier& plain = globaltheme();
  EXPECT_EQ(plain.main_menu, "login");
  EXPECT_EQ(plain.jenis_usaha(), "restoran");
  EXPECT_FALSE(plain.maximized);
  plain.set_status_login("sudah_login");  // as the configuration reader does at start
  {
    GlobalChangeNotifier root(false);
    EXPECT_EQ(root.status_login, "belum_login");
    // Adopting copies the login status from the plain instance and makes globaltheme() return root
    // until root is destroyed.
    adopt_globaltheme(root);
    EXPECT_EQ(&globaltheme(), &root);
    EXPECT_EQ(root.status_login, "sudah_login");
    adopt_globaltheme(root);  // later builds find both the same
    EXPECT_EQ(root.status_login, "sudah_login");
  }
  // The root instance gone, the accessor falls back to the plain one.
  EXPECT_EQ(&globaltheme(), &plain);
  // The plain instance outlives this test, so its status returns to the value a new instance
  // starts with.
  plain.status_login = "belum_login";
}

TEST(GlobalChangeNotifier, SettersNotifyEvenWhenUnchangedAndThemeFollowsConfig) {
  GlobalChangeNotifier g(false);
  int notified = 0;
  g.signal_changed().connect([&] { ++notified; });
  g.set_main_menu("dashboard");
  g.set_main_menu("dashboard");
  g.set_maximized(true);
  g.set_status_login("sudah_login");
  // Two menu calls, the second without a change, plus one call each for maximized and login
  // status.
  EXPECT_EQ(notified, 4);
  EXPECT_EQ(g.main_menu, "dashboard");
  EXPECT_TRUE(g.maximized);

  const std::string saved = theme;
  // Changed after g was built, which shows that theme() reads the setting on each call and keeps
  // no copy.
  theme = "green";
  EXPECT_EQ(g.theme(), "green");
  theme = saved;
}

TEST(GlobalChangeNotifier, ConnectPendingSchedulesOneConnectPerTick) {
  HookGuard guard;
  int connects = 0;
  service_channel_hook.connect = [&] { ++connects; };

  GlobalChangeNotifier plain(false);
  plain.connect_pending = true;
  GlobalChangeNotifier g(true);
  g.connect_pending = true;
  g.connect_pending = true;  // twice within one second
  // Ticks come about once a second. The first, near 1 s, plans a connect near 6 s; the flag set
  // again at 1.3 s is taken near 2 s and connects near 7 s. The waits end near 1.3, 6.4 and 7.6 s,
  // between those events.
  run_loop_for(1300);
  EXPECT_FALSE(g.connect_pending);   // consumed by the tick
  EXPECT_TRUE(plain.connect_pending);  // the plain instance has no timer
  EXPECT_EQ(connects, 0);            // the connect comes 5 seconds after the tick
  g.connect_pending = true;          // again after the tick
  run_loop_for(5100);
  EXPECT_EQ(connects, 1);
  run_loop_for(1200);
  EXPECT_EQ(connects, 2);
}

TEST(GlobalChangeNotifier, ConnectivityReports) {
  HookGuard guard;
  bool connected = false;
  int connects = 0, clears = 0;
  service_channel_hook = {[&] { ++connects; }, [&] { return connected; }, [&] { ++clears; }};
  GlobalChangeNotifier g(false);

  struct Step { GlobalChangeNotifier::Connectivity kind; bool connected; int connects; int clears; };
  // The counts are running totals, so row order matters: a network reported while already
  // connected adds no connect, and losing the network adds one clear.
  const Step steps[] = {
      {GlobalChangeNotifier::Connectivity::wifi, false, 1, 0},
      {GlobalChangeNotifier::Connectivity::mobile, true, 1, 0},  // already connected
      {GlobalChangeNotifier::Connectivity::none, true, 1, 1},
      {GlobalChangeNotifier::Connectivity::mobile, false, 2, 1},
  };
  for (const Step& s : steps) {
    connected = s.connected;
    g.connectivity_changed(s.kind);
    EXPECT_EQ(connects, s.connects);
    EXPECT_EQ(clears, s.clears);
  }
}

TEST(AppState, UpdateSomeValuePostsTheResetAndNotifies) {
  AppState state;
  EXPECT_EQ(state.message, "");
  int notified = 0;
  state.signal_changed().connect([&] { ++notified; });
  state.updateSomeValue();
  EXPECT_EQ(state.message, "BARANG_FILTER_GOLONGAN_RESET");
  EXPECT_EQ(notified, 1);
}
