/*
 * Holds the application-wide state object and decides which instance globaltheme() names. A plain
 * instance serves until adopt_globaltheme names another, and again once that one is destroyed.
 * Setters store first and then emit, so listeners already see the new value. The service channel
 * is reached through its hook by two routes: the timer, after connect_pending is set, and a
 * connectivity report.
 */
#include "global/globalchangenotifier.h"

#include <memory>

#include <glibmm/main.h>

#include "core/catat.h"
#include "global/config.h"

namespace {

constexpr unsigned kTickMs = 1000;
constexpr unsigned kConnectDelayMs = 5000;

GlobalChangeNotifier* current = nullptr;

GlobalChangeNotifier& init_globaltheme() {
  static std::unique_ptr<GlobalChangeNotifier> plain = std::make_unique<GlobalChangeNotifier>(false);
  return *plain;
}

void connect_service_channel() {
  if (service_channel_hook.connect) service_channel_hook.connect();
}

}  // namespace

GlobalChangeNotifier::GlobalChangeNotifier(bool channel) {
  if (channel) listenForInternetChanges();
}

GlobalChangeNotifier::~GlobalChangeNotifier() {
  // The timer's slot holds a bare pointer to this object, so tick would run on a destroyed one
  // without this.
  timer_.disconnect();
  // An instance that has already been replaced must leave its successor in place.
  if (current == this) current = nullptr;
}

void GlobalChangeNotifier::set_main_menu(const std::string& value) {
  main_menu = value;
  notifyListeners();
}

void GlobalChangeNotifier::set_status_login(const std::string& value) {
  status_login = value;
  notifyListeners();
}

void GlobalChangeNotifier::set_maximized(bool value) {
  maximized = value;
  notifyListeners();
}

std::string GlobalChangeNotifier::theme() const { return ::theme; }

void GlobalChangeNotifier::listenForInternetChanges() {
  if (timer_.connected()) return;
  timer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &GlobalChangeNotifier::tick), kTickMs);
}

bool GlobalChangeNotifier::tick() {
  if (connect_pending) {
    // Cleared before scheduling, so one request leads to one attempt; the delayed call does not
    // depend on this object.
    connect_pending = false;
    Glib::signal_timeout().connect_once(&connect_service_channel, kConnectDelayMs);
  }
  return true;
}

void GlobalChangeNotifier::connectivity_changed(Connectivity kind) {
  if (kind == Connectivity::none) {
    catat::info("No internet connection");
    if (service_channel_hook.clear_connected) service_channel_hook.clear_connected();
    return;
  }
  catat::info("Internet is available");
  const bool connected = service_channel_hook.connected && service_channel_hook.connected();
  if (!connected) {
    catat::info("Reconnecting...");
    connect_service_channel();
  }
}

GlobalChangeNotifier& globaltheme() {
  if (!current) current = &init_globaltheme();
  return *current;
}

void adopt_globaltheme(GlobalChangeNotifier& own) {
  GlobalChangeNotifier& before = globaltheme();
  if (&before == &own) return;
  // Only the login status moves over; the other fields and the listeners stay with the old
  // instance.
  own.status_login = before.status_login;
  current = &own;
}
