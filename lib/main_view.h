#pragma once
// What the application's entry received from the program that hosts it (global/aplikasi.h), the
// application state of the mounted view tree and the root view.
#include "embedding/retailapp_host.h"
#include "global/aplikasi.h"
#include "global/globalchangenotifier.h"
#include "providers/app_state.h"

#include <gtkmm/box.h>

#include <memory>

// The library's entry: started by the embedding's view once the plug-ins are registered.
extern "C" void retailapp_main(RetailappHost* host);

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
