// The supplier list's settings dialog: automatic supplier codes (see setup_pelanggan_view.h).
#pragma once

#include "screens/datamaster/ModalRoute/setup_pelanggan_view.h"

class SetupSupplier : public SetupKodeOtomatis {
 public:
  SetupSupplier(Gtk::Widget& context, bool flag);
};
