// The line grid of the sale form: a header, one row of cell editors per cart line and the input
// row where an item is entered by barcode or name. Rows are widgets made once per line and
// updated in place: a change to one line touches only the cells whose text changed, so typing in
// a long cart stays as fast as in a short one. Keyboard-first: Enter walks the editable cells of a
// line and, from "Disc Rp", returns to the input row.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/item_penjualan.h"

class BarisPenjualan;

class GridPenjualan : public Gtk::Box {
 public:
  struct Aksi {
    // A cell's text typed ("__QTY", "__HARGA", "__DISKON_PERSEN", "__DISKON_RUPIAH"): "" when the
    // line took it, else the message shown on the cell.
    std::function<std::string(int baris, const std::string& kolom, const std::string& teks)> ketik;
    std::function<void(int baris, size_t pilihan)> satuan;
    std::function<void(int baris)> hapus;
    std::function<void(int baris, const std::string& kolom)> sentuh;  // a cell took the focus
    std::function<void(const std::string& teks)> masukkan;            // Enter in the input row
    std::function<void()> selesai_baris;                               // Enter in "Disc Rp"
  };

  explicit GridPenjualan(Aksi aksi);
  ~GridPenjualan() override;

  // Shows the lines; the input row only while not loading.
  void tampilkan(const std::vector<ItemPenjualan>& lines, bool loading, bool ppn_semua);
  Gtk::Entry& input() { return input_; }
  // Focus to the input row and the view to the end of the grid.
  void lompat_ke_input();
  // The editor of a cell ("__QTY", "__HARGA", ...) of a row; nullptr when there is none.
  Gtk::Widget* sel(int baris, const std::string& kolom);
  int jumlah_baris() const { return static_cast<int>(baris_.size()); }

 private:
  bool kedip();

  Aksi aksi_;
  Gtk::ScrolledWindow gulung_;
  Gtk::Box isi_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box baris_box_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Entry input_;
  std::vector<std::unique_ptr<BarisPenjualan>> baris_;
  bool kedip_nyala_ = true;
};
