// Tells the filter fields of the item and customer lists to reset each other:
// choosing a category or an area posts the reset message, and the item list's
// group field clears itself when it is rebuilt with that message standing.
#pragma once

#include <string>

#include <sigc++/signal.h>

class AppState {
 public:
  static constexpr const char* kBarangFilterGolonganReset = "BARANG_FILTER_GOLONGAN_RESET";

  std::string message;  // the last message posted

  // Posts the group-filter reset and notifies the listeners.
  void updateSomeValue();

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

 private:
  sigc::signal<void()> changed_;
};
