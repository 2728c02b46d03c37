// What the master-data editors share without GTK: the panel position and busy flag of their
// change-notifiers, the automatic code request and the change of the opener's
// record list after a save.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "global/async.h"
#include "global/sender.h"

// Position of a floating editor panel and its busy flag. A left or top of 0 means "at the
// margin". The drag offsets are the pointer's distance from the shown corner when a drag began.
class EditorChangeNotifier {
 public:
  virtual ~EditorChangeNotifier() = default;

  double left = 0;
  double top = 0;
  double drag_dx = 0;
  double drag_dy = 0;
  bool isloading = false;

  void set_left(double v);          // notifies
  void set_isloading(bool v);       // notifies
  double shown_left(double margin) const { return left != 0 ? left : margin; }
  double shown_top(double margin) const { return top != 0 ? top : margin; }
  // A drag with the pointer at (x, y) in window coordinates.
  void drag_mulai(double x, double y, double margin);
  void drag_geser(double x, double y);  // notifies

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

 private:
  sigc::signal<void()> changed_;
};

// Sends the number request `perintah` ("SELECT KODE MUTASIKAS BARU", "SELECT KODE_BARU#supplier")
// as a query whose result "kode_baru" holds the number in its first cell, setting the notifier's
// isloading while it waits. `done` gets the number and "", or "" and why there is none (isloading
// is cleared either way). Nothing runs after `lifetime` (the editor's) has ended.
void minta_nomor(const std::string& perintah, EditorChangeNotifier& notifier, const Lifetime& lifetime,
                 const EditorSender& sender, std::function<void(const std::string& kode, const std::string& salah)> done);

// The next automatic code of `tabel` ("pelanggan" or "supplier"), "SELECT KODE_BARU#<tabel>":
// `done` gets "" when the reply was unusable.
void minta_kode_baru(const std::string& tabel, EditorChangeNotifier& notifier,
                     const Lifetime& lifetime, const EditorSender& sender,
                     std::function<void(const std::string& kode)> done);

// After a save the gateway answered "OK": a new record goes to the top of the opener's list, an
// edited one back at its index (when that is not -1), after which the index becomes -1.
template <class T>
void terapkan_ke_daftar(std::vector<T>& list, bool baru, int& index_edit, const T& record) {
  if (baru) {
    list.insert(list.begin(), record);
  } else if (index_edit >= 0 && index_edit < static_cast<int>(list.size())) {
    list[static_cast<size_t>(index_edit)] = record;
  }
  index_edit = -1;
}
