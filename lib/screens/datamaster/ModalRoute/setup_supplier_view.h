// The supplier list's settings dialog: automatic supplier codes (see setup_pelanggan_view.h).
#pragma once

#include <string>

#include "screens/datamaster/ModalRoute/setup_pelanggan_view.h"

class SetupSupplier : public SetupKodeOtomatis {
 public:
  SetupSupplier(Gtk::Widget& context, bool flag);
};

// The settings button of the customer ("pelanggan") or supplier list: the list's dialog with the
// switch set from the running value. Nobody waits for it.
void buka_setup(Gtk::Widget& list, const std::string& jenis);
