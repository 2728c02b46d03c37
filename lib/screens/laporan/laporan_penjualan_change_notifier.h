// The choice lists every report screen offers as filters: branches, employees (operators) and
// cash accounts, each ordered by name and led by a "SEMUA" entry (code and name "SEMUA": no
// restriction). One request loads all three when the notifier is made; the screen rebuilds its
// choices on the one notification that follows. There is no reload.
//
// A reply that cannot be read stops the reading where it failed: the lists filled before keep
// their entries, the others stay empty (without "SEMUA"), nothing is notified and nothing shown.
#pragma once

#include <sigc++/signal.h>

#include <functional>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/server.h"
#include "models/cabang.h"
#include "models/karyawan.h"
#include "models/kas.h"

class LaporanPenjualanChangeNotifier {
 public:
  // Sends a query envelope and hands the reply back on the main loop.
  using Sender = std::function<void(const std::string& envelope, ServerReply done)>;

  // Asks through the database gateway at once.
  LaporanPenjualanChangeNotifier();
  explicit LaporanPenjualanChangeNotifier(Sender sender);
  LaporanPenjualanChangeNotifier(const LaporanPenjualanChangeNotifier&) = delete;
  LaporanPenjualanChangeNotifier& operator=(const LaporanPenjualanChangeNotifier&) = delete;

  std::vector<Cabang> list_cabang;
  std::vector<Karyawan> list_karyawan;
  std::vector<Kas> list_kas;

  // The statements of the one request and their result names ("cabang;karyawan;kas").
  static std::string perintah();
  static const char* const kTabel;

  // Once, when the three lists are filled.
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void terima(const Reply& reply);

  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};
