// The stock transfer form `TambahMutasiBarang`, a full page over the transfer list: on the left
// the number, date, note and where the goods come from and go to (outlet, and the stock side when
// shop and warehouse stock are kept apart); on the right the toolbar ("Exit to Main", "Reset",
// "Simpan"), the sentence saying what moves where, and the line grid once a source is chosen.
// Items come from a typed or scanned barcode or code (Enter in the grid's input row) or the item
// search (Ctrl+F, or Enter on a text that names no one item) with the form's own lines and serials;
// each line shows the stock it may take at the source. F1 edits the note; Escape leaves, giving
// the number back first.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

#include "global/form/isian_view.h"
#include "models/cabang.h"
#include "screens/databarang/cari_barang.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/grid_dokumen_view.h"
#include "screens/transaksi/halaman_dokumen_view.h"

class TambahMutasiBarang : public HalamanDokumen {
 public:
  // `sql_utama`: the list's query, which the form does not use; `cabang`: the outlets of the two
  // drop-downs. `sender` defaults to the gateway.
  TambahMutasiBarang(Gtk::Widget& pembuka, const std::string& sql_utama, std::vector<Cabang> cabang,
                     EditorSender sender = nullptr);

  TambahMutasiBarangChangeNotifier& notifier() { return *model_; }
  GridDokumen& grid() { return grid_; }

  // Enter in the input row: a barcode or code of one item adds it (through its pickers of size and
  // colour or serials), any other text opens the item search with it.
  void formpencarianbarang(const std::string& teks);
  void buka_form_cari_barang(const std::string& teks);
  void isikan_keterangan();
  void reset_form();
  void simpan();
  void keluar_form();

 protected:
  void tampilkan() override;

 private:
  void refresh();
  void lompat_last();
  const Cabang* cabang(const std::string& kode) const;
  cari_barang::Argumen argumen_cari(const std::string& teks) const;
  // What follows a reading of the lines' stock at the source outlet: what it has to tell the user.
  std::function<void(const std::string&, bool)> stok_dibaca();

  std::vector<Cabang> cabang_;
  std::unique_ptr<TambahMutasiBarangChangeNotifier> model_;
  bool lompat_ = true;  // the next refresh puts the focus into the input row at the grid's end
  std::unique_ptr<cari_barang::CariBarcode> cari_barcode_;  // a barcode lookup under way

  IsianTeks no_faktur_{"No. Faktur"};
  IsianTanggal tanggal_{"Tanggal"};
  IsianTeks keterangan_{"Keterangan"};
  IsianPilihan dari_outlet_{"Dari Outlet"};
  IsianPilihan dari_;
  IsianPilihan ke_outlet_{"Ke Outlet"};
  IsianPilihan ke_;
  Gtk::Box isi_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label ringkasan_;
  GridDokumen grid_;
};
