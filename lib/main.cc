// The application's entry and its start-up chain: window options, configuration, relay, root view.
#include "core/catat.h"
#include "main_view.h"
#include "global/service_channel.h"

#include "core/configuration_saving.h"

#include "global/config.h"
#include "global/fonts.h"
#include "global/keluarkanpesan_view.h"
#include "global/relay/relay_server.h"
#include "global/theme_view.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "screens/home/home_screen_view.h"

#include <gtkmm.h>

#include <cstdio>
#include <memory>

namespace {

const char kTitle[] = "VarnoRetail NX";
const char kSlogan[] = " | Nara Xelo";

struct Host {
  std::vector<std::string> arguments;
  std::string assets;
  vr::embedding::PluginRegistry* registry = nullptr;
  Gtk::Box* container = nullptr;
};

Host& host() {
  static Host h;
  return h;
}

std::unique_ptr<AppState>& mounted_app_state() {
  static std::unique_ptr<AppState> state;
  return state;
}

void print_entry_arguments(const std::vector<std::string>& args) {
  std::string daftar;
  for (size_t i = 0; i < args.size(); ++i) daftar += (i ? ", " : "") + args[i];
  catat::info("entry arguments: [" + daftar + "]");
  std::fflush(stdout);
}

// Applied once: the window is shown and focused only when it is ready.
void set_up_window() {
  using namespace vr::plugins;
  auto wm = plugin_registry().get<WindowManager>(kWindowManagerName);
  if (!wm) {
    std::fprintf(stderr, "varnoretail_nx: no window manager plug-in registered\n");
    return;
  }
  wm->ensure_initialized();
  WindowOptions options;
  options.size = Size{1200, 700};
  options.center = true;
  options.skip_taskbar = false;
  options.title = std::string(kTitle).append(kSlogan);
  options.title_bar_style = TitleBarStyle::normal;
  wm->wait_until_ready_to_show(options, [wm] {
    wm->show();
    wm->focus();
  });
}

// Start-up stops here when the relay cannot listen: the screens would all fail against it.
void show_start_failure(const std::string& message) {
  std::fprintf(stderr, "varnoretail_nx: %s\n", message.c_str());
  auto* label = Gtk::make_managed<Gtk::Label>(message);
  label->set_line_wrap(true);
  label->set_name("start-failure");
  label->set_hexpand(true);
  label->set_vexpand(true);
  label->show();
  host().container->pack_start(*label, true, true);
  keluarkanpesan(*host().container, "Error", message);
}

void mount_root_view() {
  mounted_app_state() = std::make_unique<AppState>();
  auto* root = Gtk::make_managed<MyApp>();
  root->show();
  host().container->pack_start(*root, true, true);
}

void start_relay() {
  vr::relay::startServer([](const std::string& error) {
    if (!error.empty()) {
      show_start_failure(error);
      return;
    }
    mount_root_view();
  });
}

}  // namespace

extern "C" void retailapp_main(RetailappHost* h) {
  Gtk::Main::init_gtkmm_internals();
  Host& self = host();
  for (const char* const* a = h->argv; a && *a; ++a) self.arguments.emplace_back(*a);
  self.assets = h->assets_path ? h->assets_path : "";
  self.registry = h->registry;
  self.container = Glib::wrap(GTK_BOX(h->container));
  print_entry_arguments(self.arguments);
  registerBundleFonts(self.assets);

  set_up_window();
  loadconfig([](const std::string& message) {
    // an unusable config.ini leaves the defaults in place; the program still starts
    if (!message.empty()) {
      std::fprintf(stderr, "varnoretail_nx: %s\n", message.c_str());
      keluarkanpesan(*host().container, "Error", message);
    }
    // the configured look also for what start-up may show before the root view
    applyTheme(theme);
    start_relay();
  });
}

const std::vector<std::string>& entry_arguments() { return host().arguments; }

vr::embedding::PluginRegistry& plugin_registry() {
  static vr::embedding::PluginRegistry without_host;
  return host().registry ? *host().registry : without_host;
}

const std::string& assets_path() { return host().assets; }

AppState& app_state() {
  // screens built by tests without the entry get a state of their own
  if (!mounted_app_state()) mounted_app_state() = std::make_unique<AppState>();
  return *mounted_app_state();
}

MyApp::MyApp() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  // the application-wide state object opens the maker's service channel after a login
  vr::install_service_channel();
  notifier_.signal_changed().connect(sigc::mem_fun(*this, &MyApp::build));
  build();
}

MyApp::~MyApp() { tunggu_config_tertulis(); }

void MyApp::build() {
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
  adopt_globaltheme(notifier_);
  // "light" gets the light theme; "dark" and "green" the dark one
  applyTheme(theme);

  if (!home_) {
    home_ = std::make_unique<HomeScreen>();
    home_->show();
    pack_start(*home_, true, true);
  }
}
