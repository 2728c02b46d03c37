// The shell in a real window: the login screen, a login in mode "mysql5" through the relay that
// lands on the dashboard, the side menu's rights test, the theme switch, the about page and the
// logout. PNGs of each land in the artifact folder.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <fstream>
#include <sstream>

#include "core/configuration_saving.h"
#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/relay/relay_server.h"
#include "global/theme_view.h"
#include "screens/home/about_us_view.h"
#include "screens/home/home_screen_view.h"
#include "screens/home/menu.h"
#include "screens/setting/setting_view.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "support/penjualan_view.h"
#include "screens/login/login_view.h"
#include "support/login_env.h"
#include "support/test_db.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

using vrtest::read_file_text;
std::string read(const std::string& path) { return read_file_text(path); }

std::vector<std::string> labels(Gtk::Widget& w) {
  std::vector<std::string> out;
  // Labels inside buttons are found as well, so captions such as "OK" are among the texts.
  for (GtkWidget* l : vrtest::find_all(w.gobj(), {.type = GTK_TYPE_LABEL})) out.push_back(gtk_label_get_text(GTK_LABEL(l)));
  return out;
}
bool has_label(Gtk::Widget& w, const std::string& text) {
  // Only the full text of a label counts as a match, not a part of it.
  auto l = labels(w);
  return std::find(l.begin(), l.end(), text) != l.end();
}

// Clicks an event box (tile, card) as the pointer would.
void tap(Gtk::Widget& w) {
  // Only the release is sent, without a press before it, so this works for widgets that act on the
  // release. The widget must be realized, since its window is used.
  GdkEvent* e = gdk_event_new(GDK_BUTTON_RELEASE);
  // Freeing the event drops a reference to its window, so the event has to be given one of its
  // own.
  e->button.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
  e->button.button = 1;
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}

// Closes the "Error" dialog that is up and returns its texts.
std::vector<std::string> close_error() {
  Gtk::Window* d = nullptr;
  vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; });
  // No dialog in time gives an empty list, on which the caller's search for a text then fails.
  if (!d) return {};
  vrtest::wait_until_drawn(*d);
  // The texts are copied before "OK", because the dialog is gone afterwards. Waiting for it to go
  // keeps the next search for "Error" from finding this one.
  auto texts = labels(*d);
  vrtest::click(*vrtest::find<Gtk::Button>(*d, {.label = "OK"}));
  vrtest::run_until([] { return vrtest::find_window("Error") == nullptr; });
  return texts;
}

// A window holding the home screen, drawn.
struct HomeWindow : Gtk::Window {
  // As a member the screen is destroyed before the window it sits in.
  HomeScreen home;
  HomeWindow(int w, int h) {
    set_default_size(w, h);
    add(home);
    show_all();
    vrtest::wait_until_drawn(*this);
  }
};

// Every test gets a fresh login environment, the dark theme and the demo shop's data, with
// passwords for "admin" and "kasir" that the tests know. Tests that need another server mode set
// it before they build a window.
class Shell : public ::testing::Test {
 protected:
  vrtest::LoginEnv env;

  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    theme = "dark";
    applyTheme(theme);
    // The updates run after the demo data has been loaded, since they change rows it inserts; the
    // table holds passwords as MD5 sums.
    env.start("shell-config", read(vrtest::source_dir() + "/db/demo.sql") +
                                  "\nUPDATE karyawan SET password=MD5('rahasia') WHERE kode='admin';"
                                  "UPDATE karyawan SET password=MD5('kasir1') WHERE kode='kasir'");
  }
  void TearDown() override { vrtest::pump(std::chrono::milliseconds(50)); }  // let dropped screens go

  // Types the credentials into the login screen and presses "Login", or Enter in the password.
  void login(Gtk::Window& win, const std::string& user, const std::string& pass, bool enter = false) {
    auto* u = vrtest::find<Gtk::Entry>(win, {.name = "username"});
    auto* p = vrtest::find<Gtk::Entry>(win, {.name = "password"});
    // A failed ASSERT only leaves this helper and not the test that called it, so callers go on to
    // wait for the dashboard or the message.
    ASSERT_TRUE(u && p);
    // The form may still hold the name of an earlier user, so both inputs are emptied before
    // typing.
    u->set_text("");
    p->set_text("");
    vrtest::type_text(*u, user);
    vrtest::type_text(*p, pass);
    if (enter)
      vrtest::send_key(*p, GDK_KEY_Return);
    else
      ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Login"})));
  }
};

// The host input belongs to the two MySQL modes, sign-up and "Remember" to "web", and "p2p" has
// neither. The titles of the four connection kinds have to show in every mode.
TEST_F(Shell, LoginFormShowsTheFieldsOfEachMode) {
  struct Case { const char* mode; bool host, daftar; } cases[] = {
      {"web", false, true}, {"p2p", false, false}, {"mysql4", true, false}, {"mysql5", true, false}};
  for (const auto& c : cases) {
    // Set before the screen is built, as each round makes a new window and login form for its
    // mode.
    jenisserver = c.mode;
    Gtk::Window win;
    win.set_default_size(1200, 700);
    Login login;
    win.add(login);
    win.show_all();
    ASSERT_TRUE(vrtest::wait_until_drawn(win));
    EXPECT_EQ(has_label(win, "Hostname (IP Server)"), c.host) << c.mode;
    EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.label = "Daftar Baru"}) != nullptr, c.daftar) << c.mode;
    EXPECT_EQ(has_label(win, "Remember"), c.daftar) << c.mode;
    for (const char* title : {"Koneksi P2P", "Koneksi MySQL4", "Koneksi Local", "Database MySQL ver baru"})
      EXPECT_TRUE(has_label(win, title)) << title;
    if (std::string(c.mode) == "web") {
      vrtest::save_png(win, "shell_login_web");
      vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Daftar Baru"}));
      // The sign-up form replaces the login form only after the main loop has run.
      vrtest::run_until([&] { return vrtest::find<Gtk::Button>(win, {.label = "Register"}) != nullptr; });
      EXPECT_TRUE(has_label(win, "Konfirmasi Password") && has_label(win, "No. Handphone"));
      // a sign-up without a phone number is refused before anything is sent; the texts stay
      vrtest::type_text(*vrtest::find<Gtk::Entry>(win, {.name = "konfirmasi"}), "x");
      vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Register"}));
      auto texts = close_error();
      EXPECT_NE(std::find(texts.begin(), texts.end(), "Isi dulu nomor hp"), texts.end());
      EXPECT_EQ(vrtest::find<Gtk::Entry>(win, {.name = "konfirmasi"})->get_text(), "x");
    }
    if (std::string(c.mode) == "mysql5") vrtest::save_png(win, "shell_login_mysql5");
  }
}

// A refused login has to leave the program as it was: the form with the name still in it, the menu
// on "login" and no signed-in status in the configuration.
TEST_F(Shell, WrongPasswordShowsTheRefusalAndKeepsTheForm) {
  HomeWindow win(1200, 700);
  login(win, "admin", "salah");
  auto texts = close_error();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Login Gagal, Username atau password salah"), texts.end());
  // The form is away while the login is being tried, so its inputs are looked up anew once it is
  // back.
  vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(win, {.name = "username"}) != nullptr; });
  auto* u = vrtest::find<Gtk::Entry>(win, {.name = "username"});
  ASSERT_NE(u, nullptr) << "the form is back";
  EXPECT_EQ(u->get_text(), "admin");
  EXPECT_EQ(globaltheme().main_menu, "login");
  EXPECT_EQ(env.config_text().find("sudah_login"), std::string::npos);
}

// One session from signing in to signing out, in an order that matters: the theme, about and
// logout buttons are used from the dashboard, and the last checks look at the state that the
// logout leaves behind.
TEST_F(Shell, LoginReachesTheDashboardThenThemesAboutAndLogout) {
  HomeWindow win(1280, 800);
  vrtest::save_png(win, "shell_home_login");
  login(win, "admin", "rahasia", true);  // Enter in the password signs in
  ASSERT_TRUE(vrtest::run_until([] { return globaltheme().main_menu == "dashboard"; }, std::chrono::seconds(15)));
  // The menu value changes before the figures have arrived; the widget named "loaded" marks the
  // point from which labels can be checked.
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "loaded"}) != nullptr; },
                                std::chrono::seconds(15)));
  EXPECT_TRUE(has_label(win, "TOTAL PENJUALAN"));
  EXPECT_TRUE(has_label(win, "Barang Stok Limit"));
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(win, "shell_dashboard_dark");

  // SetUp starts in dark, so three clicks go once round: light, green and back to dark.
  for (const char* next : {"light", "green", "dark"}) {
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Change Theme"})));
    EXPECT_EQ(theme, next);
    applyTheme(theme);  // as the root view does at every notification
    vrtest::pump(std::chrono::milliseconds(300));
    vrtest::save_png(win, std::string("shell_home_") + next);
    // The choice is looked for in the configuration too, after the main loop has had time to write
    // it.
    EXPECT_NE(env.config_text().find(std::string("theme = ") + next), std::string::npos);
  }

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Contact Support"})));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "about"}) != nullptr; }));
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(has_label(win, "Info lebih lanjut tentang aplikasi"));
  vrtest::save_png(win, "shell_about");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Back"})));
  // The page leaves after the click has returned, so its absence is waited for.
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "about"}) == nullptr; }));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Logout"})));
  // The running state is back to signed out as soon as the click returns, while the configuration
  // file follows later and is polled for.
  EXPECT_EQ(globaltheme().main_menu, "login");
  EXPECT_EQ(globaltheme().status_login, "belum_login");
  EXPECT_FALSE(login_selesai);
  EXPECT_FALSE(f_level);
  ASSERT_TRUE(vrtest::run_until([&] { return env.config_text().find("status_login = belum_login") != std::string::npos; }));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(win, {.name = "username"}) != nullptr; }));
  // the next person types their own password: one click on Login does not sign "admin" in again
  EXPECT_EQ(vrtest::find<Gtk::Entry>(win, {.name = "username"})->get_text(), "admin");
  EXPECT_EQ(vrtest::find<Gtk::Entry>(win, {.name = "password"})->get_text(), "");
  vrtest::save_png(win, "shell_login_after_logout");
}

// The demo shop on the local connection takes on a new cashier: the admin adds an access level
// and a user with it in the settings, signs out, and the new user signs in.
TEST_F(Shell, TheDemoShopsAdminAddsAUserOfANewLevelWhoSignsIn) {
  HomeWindow win(1280, 800);
  login(win, "admin", "rahasia");
  ASSERT_TRUE(vrtest::run_until([] { return globaltheme().main_menu == "dashboard"; }, std::chrono::seconds(15)));
  ASSERT_EQ(buka_menu("setting"), HasilBukaMenu::dibuka);
  Setting* setting = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] {
    auto* box = vrtest::find<Gtk::Box>(win, {.name = "setting"});
    // The cast gives null for a box of another class, and the chain then stops before the model is
    // touched. The screen is ready when its data has been loaded and no other load is running.
    setting = box ? dynamic_cast<Setting*>(box) : nullptr;
    return setting && setting->notifier().sudah_dimuat && !setting->notifier().isLoading;
  }, std::chrono::seconds(15)));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "tab:User & Akses"})));
  // the editor window over the home window that holds the input named `input`
  auto editor = [&](const std::string& input) {
    Gtk::Window* ed = nullptr;
    vrtest::run_until([&] {
      for (auto* w : Gtk::Window::list_toplevels())
        if (w != &win && w->get_visible() && vrtest::find<Gtk::Entry>(*w, {.name = input})) ed = w;
      return ed != nullptr;
    });
    // Null when no such window came up; the callers assert on it.
    if (ed) vrtest::wait_until_drawn(*ed);
    return ed;
  };
  auto isi = [](Gtk::Window& w, const std::string& name, const std::string& text) {
    auto* e = vrtest::find<Gtk::Entry>(w, {.name = name});
    // Inside a lambda ASSERT needs a void return and leaves only the lambda; the name in the
    // message says which input was meant.
    ASSERT_NE(e, nullptr) << name;
    e->set_text("");
    ASSERT_TRUE(vrtest::type_text(*e, text)) << name;
  };

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Tambah Akses"})));
  Gtk::Window* akses = editor("Kode Akses");
  ASSERT_NE(akses, nullptr);
  isi(*akses, "Nama Akses", "Kasir Malam");
  isi(*akses, "Kode Akses", "MALAM");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*akses, {.name = "simpan"})));
  // The level has to be in the screen's own list before the user editor is opened, because its
  // choice of levels is used next. The query below then shows that it was stored as well.
  ASSERT_TRUE(vrtest::run_until([&] {
    const auto& levels = setting->notifier().listlevel;
    return std::any_of(levels.begin(), levels.end(), [](const Level& l) { return l.kode == "MALAM"; });
  }, std::chrono::seconds(10)));
  EXPECT_EQ(vrtest::query_value("select nama from level where kode='MALAM'"), "Kasir Malam");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Tambah User"})));
  Gtk::Window* user = editor("Username atau Email");
  ASSERT_NE(user, nullptr);
  isi(*user, "Username atau Email", "rina");
  isi(*user, "Nama Terang", "Rina");
  isi(*user, "Password", "malam-1");
  auto* level = vrtest::find<Gtk::ComboBoxText>(*user, {.name = "Level Akses (Jabatan)"});
  ASSERT_NE(level, nullptr);
  // Returns false when no row has this id, so this also proves that the new level is on offer.
  ASSERT_TRUE(level->set_active_id("MALAM"));
  vrtest::save_png(*user, "demo_tambah_user");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*user, {.name = "simpan"})));
  // The row is named after the full name with the username in brackets, here "Rina (rina)".
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Button>(win, {.name = "row:Rina (rina)"}) != nullptr; },
                                std::chrono::seconds(10)));
  // In MySQL a comparison gives 1 or 0, so "MALAM/1" means the right level and a password stored
  // as its MD5 sum, in a single value.
  EXPECT_EQ(vrtest::query_value("select concat(level,'/',password=md5('malam-1')) from karyawan where kode='rina'"),
            "MALAM/1");
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(win, "demo_user_akses");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Logout"})));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(win, {.name = "username"}) != nullptr; }));
  // The new user signs in through the same form the admin has just left, which shows that the
  // stored row works and not only that it exists.
  login(win, "rina", "malam-1");
  ASSERT_TRUE(vrtest::run_until([] { return globaltheme().main_menu == "dashboard"; }, std::chrono::seconds(15)));
  EXPECT_EQ(username_program, "rina");
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(win, "demo_rina_dashboard");
}

// A server that takes the connection and never says a word: the kernel completes the handshake
// on the listening socket, nobody accepts or answers.
struct SilentServer {
  // Stays -1 when the address cannot be listened on; the test asserts on it and the destructor
  // then has nothing to close.
  int fd = -1;
  SilentServer(const char* address, int port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed first, so that the fields not set here hold no stray bytes.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address, &a.sin_addr);
    // Lets a repeated run bind the port again although connections of the last run are still being
    // wound down.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~SilentServer() {
    if (fd >= 0) ::close(fd);
  }
};

// A host that accepts and stays silent must not freeze the window. The login has to give up by
// itself, say why, and hand back a form that can sign in at the right host.
TEST_F(Shell, SilentServerShowsItsMessageWithinTheTimeOutAndTheFormStaysUsable) {
  jenisserver = "mysql4";
  // The port is that of the real server on another loopback address, so the two can listen side by
  // side and only the host input differs. The variable must be set, since its value goes straight
  // into atoi.
  SilentServer silent("127.0.0.2", std::atoi(std::getenv("VR_MYSQL_PORT")));
  ASSERT_GE(silent.fd, 0) << "cannot listen on 127.0.0.2";
  constexpr auto kTimeOut = std::chrono::seconds(15);  // the MySQL connect time-out
  HomeWindow win(1200, 700);
  auto* host = vrtest::find<Gtk::Entry>(win, {.name = "server"});
  ASSERT_NE(host, nullptr);
  host->set_text("127.0.0.2");
  int ticks = 0;  // the main loop keeps turning while the login waits
  // The comma expression counts and then returns true, which keeps the timer going.
  sigc::connection ticker = Glib::signal_timeout().connect([&] { return ++ticks, true; }, 100);
  const auto start = std::chrono::steady_clock::now();
  login(win, "admin", "rahasia");
  // Waits up to 20 seconds so that a late message is still seen; the check on `waited` then sets
  // the tighter limit of 18.
  ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Error") != nullptr; }, kTimeOut + std::chrono::seconds(5)))
      << "no message";
  const auto waited = std::chrono::steady_clock::now() - start;
  ticker.disconnect();
  EXPECT_LE(waited, kTimeOut + std::chrono::seconds(3));
  // At one tick every 100 ms a wait of 15 seconds gives about 150; half of that, 75, is asked for.
  // A login that blocked the main loop would leave the count near zero.
  EXPECT_GE(ticks, std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() / 200);
  const auto texts = close_error();
  // Something besides the title and the button has to be there; the wording itself is left open,
  // as it comes from the failed connection.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const std::string& t) { return !t.empty() && t != "Error" && t != "OK"; }))
      << "the message says what failed";

  // The form is back with what was typed, and the next try with the right host signs in.
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(win, {.name = "server"}) != nullptr; }));
  EXPECT_EQ(vrtest::find<Gtk::Entry>(win, {.name = "username"})->get_text(), "admin");
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(win, "shell_login_after_silent_server");
  // Only the host is changed here; login() types the name and the password again.
  vrtest::find<Gtk::Entry>(win, {.name = "server"})->set_text("127.0.0.1");
  login(win, "admin", "rahasia");
  EXPECT_TRUE(vrtest::run_until([] { return globaltheme().main_menu == "dashboard"; }, std::chrono::seconds(15)));
}

TEST_F(Shell, LogoutBringsABusyLoginScreenBackAsTheForm) {
  // Has to be set before the window is built, because the login screen picks its view from it.
  sedang_login = true;  // a login screen left in its busy view
  HomeWindow win(1200, 700);
  ASSERT_NE(vrtest::find<Gtk::Widget>(win, {.name = "busy"}), nullptr);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Logout"})));
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(win, {.name = "username"}) != nullptr; }));
  // Gives the replaced view time to go, so the check looks at the settled screen and not at a
  // moment when both exist.
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = "busy"}), nullptr);
}

// The limit is 850 pixels: at 849 the menu is missing, at 850 it is there. The theme button stands
// for the whole menu, as it sits in it.
TEST_F(Shell, SideMenuOnlyFromTabletWidthOn) {
  globaltheme().main_menu = "lap_pengeluaran";  // a narrow pane, so the window can be made narrow
  struct Case { int width; bool menu; } cases[] = {{849, false}, {850, true}, {1100, true}};
  for (const auto& c : cases) {
    HomeWindow win(c.width, 600);
    win.resize(c.width, 600);
    // The window system applies sizes later, so the width is awaited before the layout is judged.
    vrtest::run_until([&] { return win.get_allocated_width() == c.width; });
    vrtest::pump(std::chrono::milliseconds(50));
    EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.tooltip = "Change Theme"}) != nullptr, c.menu) << c.width;
    // Leaving the menu out must not change the page that is open.
    EXPECT_EQ(globaltheme().main_menu, "lap_pengeluaran");
  }
}

// The hint of a side menu button stands to the right of the button, whole on the screen, while the
// pointer rests there; the first button sits at the window's left edge.
TEST_F(Shell, SideMenuHintStandsBesideItsButtonOnTheScreen) {
  globaltheme().main_menu = "lap_pengeluaran";
  HomeWindow win(1200, 700);
  // At the left edge of the screen there is no room on the button's left, and the numbers compared
  // below start from a known place. The move takes effect later, hence the wait.
  win.move(0, 0);
  vrtest::run_until([&] {
    int x = -1, y = -1;
    win.get_position(x, y);
    return x == 0;
  });
  auto* b = vrtest::find<Gtk::Button>(win, {.tooltip = "Change Theme"});
  ASSERT_NE(b, nullptr);
  auto tip_shown = [] {
    // The hint is a window of its own, named after the button's text, so it is searched among the
    // top-level windows; null means that none is showing.
    for (auto* w : Gtk::Window::list_toplevels())
      if (w->get_name() == "petunjuk:Change Theme" && w->get_visible()) return w;
    return static_cast<Gtk::Window*>(nullptr);
  };
  auto crossing = [&](GdkEventType type) {
    GdkEvent* e = gdk_event_new(type);
    // As in tap(), the event releases its window when freed and so needs its own reference.
    e->crossing.window = GDK_WINDOW(g_object_ref(b->get_window()->gobj()));
    e->crossing.mode = GDK_CROSSING_NORMAL;
    gtk_widget_event(GTK_WIDGET(b->gobj()), e);
    gdk_event_free(e);
  };
  crossing(GDK_ENTER_NOTIFY);
  ASSERT_TRUE(vrtest::run_until([&] { return tip_shown() != nullptr; }));
  Gtk::Window* tip = tip_shown();
  ASSERT_TRUE(vrtest::wait_until_drawn(*tip));
  vrtest::save_png(*tip, "shell_menu_petunjuk_saja");
  // Everything is compared in screen coordinates. The button draws in its parent's window, so its
  // allocation is added to that window's origin; the hint has its own window, whose origin is
  // enough.
  int bx = 0, by = 0, tx = 0, ty = 0;
  b->get_window()->get_origin(bx, by);
  bx += b->get_allocation().get_x();
  by += b->get_allocation().get_y();
  tip->get_window()->get_origin(tx, ty);
  EXPECT_GE(tx, bx + b->get_allocated_width());
  // Compares the vertical middles; fewer than 3 pixels of difference allow for halves lost in
  // whole-number division.
  EXPECT_LT(std::abs((ty + tip->get_allocated_height() / 2) - (by + b->get_allocated_height() / 2)), 3);
  EXPECT_LE(tx + tip->get_allocated_width(), win.get_screen()->get_width());
  vrtest::save_screen_png(win, "shell_menu_petunjuk");
  crossing(GDK_LEAVE_NOTIFY);
  vrtest::pump(std::chrono::milliseconds(50));
  // The hint has to go once the pointer leaves, within the 50 ms given to the main loop.
  EXPECT_EQ(tip_shown(), nullptr);
}

// The page is put straight over a plain label here, without the home screen, to check what it
// hands to its callback.
TEST_F(Shell, AboutPageShowsTheContactsAndClosesWithAnEmptyResult) {
  Gtk::Window win;
  win.set_default_size(1000, 700);
  Gtk::Overlay over;
  Gtk::Label ground("Dashboard");
  over.add(ground);
  // An optional tells "not closed yet" from "closed with an empty text", which a plain string
  // could not.
  std::optional<std::string> result;
  AboutUs about([&](const std::string& r) { result = r; });
  over.add_overlay(about);
  win.add(over);
  win.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(win));
  vrtest::pump(std::chrono::milliseconds(700));
  for (const char* text : {"Contact Support", "Hubungi kami", "HOTLINE : ", "Whatsapp : ", "VarnoRetail NX"})
    EXPECT_TRUE(has_label(win, text)) << text;
  vrtest::save_png(win, "shell_about_page");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Back"})));
  EXPECT_EQ(result, std::optional<std::string>(""));
}

// The sign-up endpoint stand-in on a free port, for the length of one test.
struct RegisterStandIn {
  Glib::Pid pid = 0;
  std::string log = vrtest::artifacts_dir() + "/register.log";
  RegisterStandIn() {
    std::filesystem::remove(log);
    int out = -1;
    // Port 0 lets the system pick a free one, which the program then reports on its output.
    std::vector<std::string> argv = {vrtest::bundle_dir() + "/../stand-ins/register_standin", "0", log};
    Glib::spawn_async_with_pipes("", argv, Glib::SPAWN_DO_NOT_REAP_CHILD, Glib::SlotSpawnChildSetup(), &pid, nullptr,
                                 &out, nullptr);
    // Reading blocks until the first line is complete, so the constructor returns only when the
    // port is known; it also stops if the program ends early. A line ending in ":40123" gives port
    // 40123.
    std::string line;
    char c;
    while (::read(out, &c, 1) == 1 && c != '\n') line += c;
    ::close(out);
    setenv("VR_MAKER_URL", ("http://127.0.0.1:" + line.substr(line.rfind(':') + 1)).c_str(), 1);
  }
  // The variable is removed so that later tests do not reach for a port that is gone, then the
  // child is ended and its handle released.
  ~RegisterStandIn() {
    unsetenv("VR_MAKER_URL");
    kill(pid, SIGTERM);
    Glib::spawn_close_pid(pid);
  }
};

TEST_F(Shell, RefusedSignUpShowsTheReplyAndKeepsTheSignUpForm) {
  // Comes before the home window, so the address is already in the environment when the form sends
  // its request.
  RegisterStandIn standin;
  jenisserver = "web";
  HomeWindow win(1200, 760);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Daftar Baru"})));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(win, {.name = "telp"}) != nullptr; }));
  // The passwords hold a double quote, to show that such a character does not spoil the request.
  // Both are equal and the phone number is filled in, so the form's own checks pass and the
  // refusal comes from the endpoint.
  struct { const char* name; const char* text; } fields[] = {
      {"username", "sudahada"}, {"password", "pw\"1"}, {"konfirmasi", "pw\"1"}, {"telp", "081234"}};
  for (const auto& f : fields) vrtest::type_text(*vrtest::find<Gtk::Entry>(win, {.name = f.name}), f.text);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Register"})));
  auto texts = close_error();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Username sudah terdaftar"), texts.end());
  vrtest::run_until([&] { return vrtest::find<Gtk::Button>(win, {.label = "Register"}) != nullptr; });
  EXPECT_NE(vrtest::find<Gtk::Button>(win, {.label = "Register"}), nullptr) << "still in sign-up mode";
  EXPECT_EQ(vrtest::find<Gtk::Entry>(win, {.name = "telp"})->get_text(), "081234");
  // Comparing the whole log shows that exactly one request arrived, with the name and the phone
  // number as typed.
  EXPECT_EQ(read(standin.log), "sudahada|081234|naraxelo.id\n");
}

// The cashier lacks the right to two of these entries. A refused tap brings the message and leaves
// the open page alone, while an allowed one changes the page at once.
TEST_F(Shell, EntryWithoutTheViewRightSaysTidakAdaAkses) {
  HomeWindow win(1200, 760);
  login(win, "kasir", "kasir1");
  ASSERT_TRUE(vrtest::run_until([] { return globaltheme().main_menu == "dashboard"; }, std::chrono::seconds(15)));
  struct Case { const char* group; const char* tile; const char* key; bool allowed; } cases[] = {
      {"Master", "Barang", "data_barang", false},
      {"Setting", "General", "setting", false},
      {"Master", "Pelanggan", "data_pelanggan", true},
      {"Laporan", "Piutang", "lap_piutang", true},  // reports need no right
  };
  for (const auto& c : cases) {
    auto* group = vrtest::find<Gtk::Expander>(win, {.name = std::string("group:") + c.group});
    ASSERT_NE(group, nullptr) << c.group;
    // The group is opened first, because a tile in a closed one is not on the screen and could not
    // take the tap.
    group->set_expanded(true);
    vrtest::pump(std::chrono::milliseconds(50));
    auto* tile = vrtest::find<Gtk::Widget>(*group, {.name = std::string("tile:") + c.tile});
    ASSERT_NE(tile, nullptr) << c.tile;
    // Taken anew for each case, since an allowed tap has moved the menu on.
    const std::string before = globaltheme().main_menu;
    tap(*tile);
    if (c.allowed) {
      EXPECT_EQ(globaltheme().main_menu, c.key);
    } else {
      auto texts = close_error();
      EXPECT_NE(std::find(texts.begin(), texts.end(), "Tidak Ada Akses"), texts.end()) << c.tile;
      EXPECT_EQ(globaltheme().main_menu, before);
    }
  }
  vrtest::pump(std::chrono::milliseconds(100));
  vrtest::save_png(win, "shell_home_kasir");
}

// Offline, without the fetched fonts (tests/ui/icon_glyphs_test.cc checks each glyph): the demo
// shop's admin signs in and goes through the dashboard, the sales list and the sale form with a
// line, whose icons are the program's own drawn symbols (PNGs of each to look at).
TEST_F(Shell, WithoutTheIconFontsEveryIconIsADrawnSymbol) {
  // Comes before the first window, so every icon is made without the font; the assertion below
  // stops the test if the font is available after all.
  vrtest::hanya_simbol();  // a first start without a network: no fetched fonts
  ASSERT_FALSE(fontFamilyAvailable("Material Icons"));

  form_kasir_otomatis = false;
  HomeWindow win(1200, 700);
  login(win, "admin", "rahasia");
  // Waits for the loaded figures and not just for the menu value, since the picture should show
  // the filled dashboard.
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "loaded"}) != nullptr; },
                                std::chrono::seconds(15)));
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(win, "simbol_offline_dashboard");

  ASSERT_EQ(buka_menu("penjualan"), HasilBukaMenu::dibuka);
  Gtk::Button* baru = nullptr;
  // The assignment inside the condition keeps the found button for the click further down.
  ASSERT_TRUE(vrtest::run_until([&] { return (baru = vrtest::find<Gtk::Button>(win, {.name = "Data baru"})) != nullptr; }));
  vrtest::pump(std::chrono::milliseconds(1500));  // the page and its marks
  vrtest::save_screen_png(win, "simbol_offline_penjualan");

  ASSERT_TRUE(vrtest::click(*baru));
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Penjualan")) != nullptr; }, std::chrono::seconds(15)));
  // The window found by its title has to be the sale form; the form's own access to its model and
  // grid is needed from here on.
  auto& form = *dynamic_cast<TambahPenjualan*>(w);
  // The article code is typed into the grid, so the form must have finished loading and given the
  // grid's input the focus first.
  ASSERT_TRUE(vrtest::run_until([&] { return !form.model().isLoading && form.grid().input().has_focus(); },
                                std::chrono::seconds(20)));
  // A failed assertion in the helper would only leave the helper; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(vrtest::scan_penjualan(form, "8992761111113", 1, 1));
  vrtest::save_screen_png(form, "simbol_offline_form_penjualan");
  // Escape does not close the form straight away but asks first, and the window goes only after
  // "Yes".
  vrtest::send_key(form.grid().input(), GDK_KEY_Escape);
  vrtest::answer("Confirm", "Yes");
  EXPECT_TRUE(vrtest::run_until([] { return vrtest::find_window("Penjualan") == nullptr; }, std::chrono::seconds(20)));
}

}  // namespace
