// The sale setup panel: whether a sale may take stock below zero and whether a sale price may lie
// below cost. The switches change only the panel; "Simpan" writes both rules into the company row
// and, once stored, into the running program; the cross leaves without storing.
#pragma once

#include <gtkmm/switch.h>

#include "global/async.h"
#include "global/shared_controls_view.h"

class SetupPenjualan : public ModalDialogRoute {
 public:
  explicit SetupPenjualan(Gtk::Widget& context);
  ~SetupPenjualan() override;

  bool stok_minus;     // "Boleh jual barang saat stok tidak cukup"
  bool dibawah_modal;  // "Boleh jual harga dibawah modal"

  void simpandata();

 private:
  Gtk::Switch stok_minus_;
  Gtk::Switch dibawah_modal_;
  Lifetime lifetime_;
};
