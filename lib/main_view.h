#pragma once
// What the application's entry received from the program that hosts it, for the rest of the
// application library, and the root view.
//
//   auto launcher = plugin_registry().get<vr::plugins::UrlLauncher>(vr::plugins::kUrlLauncherName);
//
// Window tests that build screens without the entry get an empty registry here and can register
// their own doubles in it: plugin_registry().set<vr::plugins::UrlLauncher>("url_launcher", fake).
#include "embedding/plugin_registry.h"
#include "embedding/retailapp_host.h"
#include "global/globalchangenotifier.h"
#include "providers/app_state.h"

#include <gtkmm/box.h>

#include <memory>
#include <string>
#include <vector>

// The library's entry: started by the embedding's view once the plug-ins are registered.
extern "C" void retailapp_main(RetailappHost* host);

// The arguments the entry received (those after the program name), in order.
const std::vector<std::string>& entry_arguments();
// The host's plug-ins (see above).
vr::embedding::PluginRegistry& plugin_registry();
// The bundle's assets/ directory ("" before the entry ran).
const std::string& assets_path();

// The one AppState of the mounted view tree (the filter fields of the lists post through it).
AppState& app_state();

// The root view: owns the application-wide GlobalChangeNotifier and rebuilds the application (theme
// and home screen) every time it notifies.
class HomeScreen;

class MyApp : public Gtk::Box {
 public:
  MyApp();
  ~MyApp() override;
  GlobalChangeNotifier& notifier() { return notifier_; }

 private:
  void build();

  GlobalChangeNotifier notifier_{true};
  // created at the first build; it follows the notifications itself from then on
  std::unique_ptr<HomeScreen> home_;
};
