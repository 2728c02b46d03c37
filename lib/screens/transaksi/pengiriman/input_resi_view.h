// The receipt number form of a shipped sale: its shipping facts and the courier's receipt
// (waybill) number, written into the sale's `no_resi` with "Proses".
//
// The result is the number as written once it has been saved (an empty number, which clears the
// sale's receipt number, is ""), or nullopt when the form was left without saving: an opener
// replaces its copy of `no_resi` with any result it gets.
//
//   auto* form = new InputResi(*this, penjualan);
//   form->open(lifetime_.guard([p](std::optional<std::string> nomor) { if (nomor) p->no_resi = *nomor; }));
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <optional>
#include <string>

#include "global/form/isian_view.h"
#include "global/modal_view.h"
#include "models/penjualan.h"
#include "screens/transaksi/pengiriman/input_resi.h"

class InputResi : public Modal<std::optional<std::string>> {
 public:
  InputResi(Gtk::Widget& opener, const Penjualan& penjualan, EditorSender sender = gateway_sender());

  InputResiChangeNotifier& model() { return model_; }
  IsianTeks& isian_resi() { return resi_; }
  // What "Proses" does: writes the number, confirms and closes, or shows why it failed.
  void simpan();

 protected:
  void tampilkan() override;
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void kembali();
  void refresh();

  Penjualan penjualan_;
  InputResiChangeNotifier model_;
  Gtk::Box isi_{Gtk::ORIENTATION_VERTICAL, 6};
  IsianTeks resi_{"Nomor Resi"};
  Gtk::Button proses_;
  std::optional<std::string> tersimpan_;  // the number as written, once saved
  std::string dimuat_;                     // the number stored as the form knows it
  Lifetime lifetime_;
};
