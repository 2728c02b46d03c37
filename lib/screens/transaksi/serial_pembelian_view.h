// The serial dialog of the purchase form: the new serial numbers of one bought item, one per unit,
// typed or scanned into "Serial Number" and taken by Enter (a serial that cannot be stored as
// typed, or typed already for the item on this purchase, is refused there and then, the field
// keeps it selected for the next scan); the list below with a delete button per serial and the
// count; "OK" asks the database whether any of them is in stock already and then gives the list,
// or names those and stays open; "Batal" or Escape give nothing, after a question once a serial
// is typed.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/modal_view.h"
#include "global/pergerakan.h"
#include "screens/transaksi/serial_pembelian.h"

class DialogSerialPembelian : public Modal<std::optional<std::vector<std::string>>> {
 public:
  // `nama`: the item as the line shows it; `sudah`: the item's serials on the purchase already;
  // `kirim` sends the stock check's query.
  DialogSerialPembelian(Gtk::Widget& opener, const std::string& kode_barang, const std::string& nama,
                        std::vector<std::string> sudah, pergerakan::KirimQuery kirim);

  Gtk::Entry& isian() { return isian_; }
  const std::vector<std::string>& daftar() const { return serial_.daftar; }
  const std::string& pesan() const { return pesan_teks_; }
  bool memeriksa() const { return memeriksa_; }
  void ok();

 protected:
  void tampilkan() override;
  bool on_key_release_event(GdkEventKey* e) override;

 private:
  void batal();
  void tambah();
  void refresh();
  void set_pesan(const std::string& p);

  std::string kode_barang_;
  serial_pembelian::IsianSerial serial_;
  pergerakan::KirimQuery kirim_;
  bool memeriksa_ = false;
  std::string pesan_teks_;
  Gtk::Entry isian_;
  Gtk::Label pesan_, jumlah_;
  Gtk::ListBox list_;
  Gtk::ScrolledWindow gulung_;
  Gtk::Button* ok_ = nullptr;
  Lifetime lifetime_;
};
