// The purchase entry form `TambahPembelian`: a full page over the list that opened it, on the
// shared page of the entry forms. Left: number, date, term, cash account, the supplier search with
// its suggestions and the button for a new supplier, and once a supplier is chosen the courier,
// the shipping cost and the delivery address; right: the toolbar, the line grid (item, quantity,
// unit, price, line discounts, subtotal; the item input under the lines) and the totals card
// (discount, tax, total). In mode "web" with every outlet current, the outlet page comes first.
//
// Keys: Ctrl+F the item search, Enter in the item input a barcode or an item code (else the search
// with the typed text), F1 the
// note, F8 the save, Escape (released) leaves after giving the unused number back, Backspace in the
// supplier field clears a chosen supplier. A saved purchase asks "Sukses" and the form starts the
// next one with a new number; its result is true once it has been left.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <memory>
#include <string>
#include <vector>

#include "global/form/isian_view.h"
#include "models/cabang.h"
#include "models/supplier.h"
#include "screens/databarang/cari_barang.h"
#include "screens/datamaster/ChangeNotifier/master_data_grid.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/grid_dokumen_view.h"
#include "screens/transaksi/halaman_dokumen_view.h"

class TambahPembelian : public HalamanDokumen {
 public:
  // `supplier`: the opener's suppliers (a supplier made here joins them); `cabang`: the branches
  // of the outlet page and menu.
  TambahPembelian(Gtk::Widget& pembuka, Daftar<Supplier> supplier, std::vector<Cabang> cabang,
                  EditorSender sender = nullptr);
  ~TambahPembelian() override;

  TambahPembelianChangeNotifier& model() { return *model_; }
  GridDokumen& grid() { return grid_; }

  void keluar_form();
  void reset_form();
  void simpan();
  void isikan_keterangan();
  // An item entered in the item input: a barcode of one of its units (or its code) adds it in that
  // unit at once; any other text opens the item search with it, an empty text with the marker.
  void formpencarianbarang(const std::string& teks);
  void buka_form_cari_barang(const std::string& teks);
  // An item the search or the item input gave: a serial item asks for its new serials first
  // (DialogSerialPembelian), one per piece.
  void terima_barang(Barang b, int satuan_ke);
  void supplier_baru();
  // After 100 ms: the focus to the item input and the lines to their end.
  void lompat_last();

 protected:
  void tampilkan() override;

 private:
  void bangun_kiri();
  void bangun_toolbar();
  void bangun_bawah();
  void refresh();
  void refresh_supplier();
  void refresh_saran();
  void pilih_supplier(std::size_t index);
  void menu_outlet();
  // The outlet chosen (its page or the toolbar's menu): the current branch, and the lines' costs
  // read there.
  void ganti_outlet(const std::string& kode);
  cari_barang::Argumen argumen_cari(const std::string& teks) const;

  Daftar<Supplier> supplier_;
  std::vector<Cabang> cabang_;
  std::unique_ptr<TambahPembelianChangeNotifier> model_;
  std::unique_ptr<cari_barang::CariBarcode> cari_barcode_;
  std::string kunci_kas_, kunci_kurir_;
  bool di_refresh_ = false;

  // left column
  IsianTeks no_faktur_{"No. Faktur"};
  IsianTanggal tanggal_{"Tanggal"};
  IsianPilihan pembayaran_{"Pembayaran"}, kas_{"Kas"};
  IsianTeks cari_supplier_{"Cari Supplier"};
  Gtk::Label telp_, alamat1_, alamat2_;
  SaranPihak saran_{"saran_supplier", cari_supplier_,
                    {[this] { return !model_->kode_supplier.empty(); },
                     [this] {
                       cari_supplier_.set_nilai("");
                       model_->clear_supplier();
                     },
                     [this](std::size_t i) { pilih_supplier(i); }}};
  Gtk::Box pengiriman_{Gtk::ORIENTATION_VERTICAL, 6};
  IsianPilihan jasa_{"Pengiriman"};
  IsianAngka biaya_kirim_{"Biaya Kirim"};
  Gtk::TextView alamat_kirim_;

  // toolbar
  Gtk::Box web_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label outlet_;
  Gtk::Button tombol_outlet_;

  GridDokumen grid_;

  // totals
  IsianTeks diskon_persen_{"Disc (%)"}, diskon_rupiah_{"Disc (Rp)"}, tax_{"Tax (%)"}, tax_rupiah_{"Tax (Rp)"},
      total_{"Total"};
};
