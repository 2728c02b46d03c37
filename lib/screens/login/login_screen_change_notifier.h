#pragma once
// The login: verifies the program user through the gateway, stores the connection settings,
// probes the gateway's number format, brings the schema up to date, then loads the company setup
// and the user's rights and marks the login complete. Created with the login screen.
#include <sigc++/signal.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "global/async.h"
#include "screens/login/nilai_login.h"

struct Reply;

class LoginScreenChangeNotifier {
 public:
  // Shows a message dialog (title, text); the login screen routes it to keluarkanpesan.
  using Pesan = std::function<void(const std::string& title, const std::string& text)>;

  // Starts the remembered login at once when status_login is "sudah_login".
  explicit LoginScreenChangeNotifier(Pesan pesan);
  ~LoginScreenChangeNotifier();
  LoginScreenChangeNotifier(const LoginScreenChangeNotifier&) = delete;
  LoginScreenChangeNotifier& operator=(const LoginScreenChangeNotifier&) = delete;

  bool isLoading = false;       // the gateway login is running
  bool berhasil_login = false;  // the login has completed

  // The whole login; returns at once. Ignored while a login of this screen is still running.
  void login_web(const std::string& user, const std::string& password);
  // Stores the connection settings and "sudah_login" in config.ini (the password in the keyring).
  void simpandata(const std::string& user, const std::string& password);

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  // The sign-in's two queries after the login: the number probe and the schema blocks recorded
  // (the due ones then run), then the company setup and `user`'s rights in the current mode.
  static std::string perintah_versi();
  static const char* const kTabelVersi;
  static std::string perintah_data(const std::string& user);
  static const char* const kTabelData;

 private:
  void balasan_login(const std::string& text, bool failed);
  void balasan_versi(const Reply& reply);
  void muat_data(bool diperbarui, const std::string& pesan_update);
  void balasan_data(const Reply& reply, bool diperbarui, const std::string& pesan_update);
  // `diperbarui`: this sign-in ran schema blocks; `pesan_update`: why some could not run.
  void selesai(bool diperbarui, const std::string& pesan_update);
  void masuk();  // signed in with the schema up to date: the program opens
  // The login ends: the busy view goes, complete or not.
  void akhiri(bool berhasil);
  void gagal(const std::string& text);
  // Runs `step` later only while this notifier still exists.
  template <class F>
  auto guarded(F step);

  Pesan pesan_;
  bool berjalan_ = false;  // a login_web is running
  std::string user_;
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};
