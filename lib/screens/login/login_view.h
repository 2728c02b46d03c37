#pragma once
// The login screen: four connection-mode cards, the user name and password (and, in mode "web",
// the online-account sign-up), and the busy view while a login runs. The login itself is
// LoginScreenChangeNotifier's.
#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "screens/login/login_screen_change_notifier.h"

class Login : public Gtk::Box {
 public:
  Login();
  ~Login() override;

  LoginScreenChangeNotifier& notifier() { return *notifier_; }

 private:
  void build();
  void tema_berubah();
  Gtk::Widget* busy_view();
  Gtk::Widget* form_view();
  Gtk::Widget* card(const std::string& mode, const std::string& title, const std::string& subtitle, bool online,
                    bool multicabang_highlighted);
  void tombol_utama();
  void daftar();
  void pesan(const std::string& title, const std::string& text);

  std::string tema_;  // the theme the view was built in
  bool busy_shown_ = false;  // the view was built as the busy view
  bool mode_daftar = false;
  std::string user_, pass_, konfirmasi_, telp_;
  std::unique_ptr<LoginScreenChangeNotifier> notifier_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
  bool switch_scheduled_ = false;
  sigc::connection pulse_;  // moves the progress bar while the login loads
  Lifetime lifetime_;
};
