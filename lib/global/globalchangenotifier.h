// The application-wide state object: which screen fills the home screen's
// main pane, whether a user is signed in, whether list screens are drawn
// maximised, the request to open the service channel, and the sales list's
// live objects that the rows of its grid need.
//
// Change a field, then call notifyListeners() (or use a setter, which does
// both); the root view listens and rebuilds. Reached through globaltheme().
// Main-loop only; no locking.
#pragma once

#include <functional>
#include <string>

#include <sigc++/connection.h>
#include <sigc++/signal.h>

namespace Gtk {
class Widget;
class TreeView;
}  // namespace Gtk
class MasterDataChangeNotifier;

// Where the service channel plugs in. The channel installs these when it is
// created; until then a connect request finds no `connect` and is dropped.
struct ServiceChannelHook {
  std::function<void()> connect;          // the channel's connect procedure
  std::function<bool()> connected;        // the channel's connected flag
  std::function<void()> clear_connected;  // connectivity lost: drop the flag, keep the connection
};
inline ServiceChannelHook service_channel_hook;

class GlobalChangeNotifier {
 public:
  // Kinds of connection the platform's connectivity watcher reports.
  enum class Connectivity { wifi, mobile, none };

  // With `channel` set, starts the 1-second timer that turns connect_pending
  // into a connect of the service channel (listenForInternetChanges).
  explicit GlobalChangeNotifier(bool channel);
  ~GlobalChangeNotifier();
  GlobalChangeNotifier(const GlobalChangeNotifier&) = delete;
  GlobalChangeNotifier& operator=(const GlobalChangeNotifier&) = delete;

  std::string main_menu = "login";             // key of the main pane's screen
  std::string status_login = "belum_login";    // "belum_login" or "sudah_login"
  bool maximized = false;                      // list screens drawn without their frame
  bool connect_pending = false;                // open the service channel (consumed by the timer)

  // The sales list's objects, as last written by the sales list; not owned.
  // nullptr until the sales list has been shown.
  Gtk::Widget* context_penjualan = nullptr;
  MasterDataChangeNotifier* notifier_penjualan = nullptr;
  Gtk::TreeView* controller_penjualan = nullptr;
  Gtk::Widget* focus_penjualan = nullptr;

  // Setters store and notify, also when the value is unchanged.
  void set_main_menu(const std::string& value);
  void set_status_login(const std::string& value);
  void set_maximized(bool value);

  // The business type; fixed.
  const std::string& jenis_usaha() const { return jenis_usaha_; }
  // The configured theme ("dark", "light" or "green"); not stored here, the
  // object only announces its changes.
  std::string theme() const;

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  // Starts the 1-second timer (run by the constructor when the channel flag
  // is set).
  void listenForInternetChanges();

  // A report of the platform's connectivity watcher. The desktop has no
  // watcher, so nothing calls this there.
  void connectivity_changed(Connectivity kind);

 private:
  bool tick();

  const std::string jenis_usaha_ = "restoran";
  sigc::signal<void()> changed_;
  sigc::connection timer_;
};

// The application-wide state object. Before the root view exists the first
// call creates a plain instance without the service channel.
GlobalChangeNotifier& globaltheme();

// The root view's step on every build: carry the login status over from the
// instance globaltheme() names into `own`, then make globaltheme() name `own`.
void adopt_globaltheme(GlobalChangeNotifier& own);
