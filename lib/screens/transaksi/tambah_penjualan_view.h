// The sale entry form `TambahPenjualan`: a full page over the window that opened it, on the shared
// page of the entry forms, on which a cashier enters one sale with the keyboard and a barcode
// scanner. Left: the header fields, the customer with its suggestions and the shipping panel;
// right: the toolbar, the line grid, the stock warning and the totals. In front of a new sale in
// mode "web" with every outlet current, the outlet choice page. Its result is true once the form
// has been left.
//
// Keys (released): Escape leaves after the question, F1 the remark, F8 the save, F2 a new
// customer, Ctrl+F the item search; none acts while a request runs.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <memory>
#include <optional>
#include <string>

#include "global/form/isian_view.h"
#include "global/sender.h"
#include "screens/databarang/cari_barang.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/buka_penjualan_view.h"
#include "screens/transaksi/grid_penjualan_view.h"
#include "screens/transaksi/halaman_dokumen_view.h"
#include "screens/transaksi/penjualan_ditahan.h"
#include "screens/transaksi/simpan_penjualan.h"
#include "screens/transaksi/tambah_penjualan.h"

class TambahPenjualan : public HalamanDokumen {
 public:
  // `kode`: an invoice number or "[baru]"; `jenis`: the sale kind.
  TambahPenjualan(Gtk::Widget& pembuka, const std::string& kode, const std::string& jenis,
                  std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room,
                  EditorSender sender = gateway_sender());
  ~TambahPenjualan() override;

  TambahPenjualanChangeNotifier& model() { return *model_; }
  layar_penjualan::Layar& layar() { return layar_; }
  BiayaPengirimanChangeNotifier& ongkir() { return ongkir_; }
  GridPenjualan& grid() { return grid_; }

  // Leaves the form, after the question "Keluar dari form penjualan" when `tanya`.
  void keluar_form(bool tanya);
  void reset_form();
  // After 100 ms: the focus to the grid's input row and the grid to its end.
  void lompat_last();
  // A new customer through the customer editor, taken into the sale once saved.
  void pelanggan_baru();
  void clear_pelanggan();
  // An item entered by barcode, name or code (the input row, or Ctrl+F with the search marker).
  void formpencarianbarang(const std::string& teks);
  void simpan(bool checkout);
  // "Hold": the menu that parks the open sale or takes a parked one back.
  Gtk::Menu* menu_tahan(const std::vector<penjualan_ditahan::Ditahan>& daftar);
  void buka_menu_tahan();
  // Parks the open sale on this workstation and starts the next one under the same number.
  void tahan();
  // Takes the parked sale `d` back into this (empty) sale.
  void ambil_ditahan(const penjualan_ditahan::Ditahan& d);
  // The remark dialog.
  void isikan_keterangan();
  // Where the courier cost lookup for a district starts (automatic shipping mode).
  void buka_data(const std::string& subdistrict_id);

 protected:
  void tampilkan() override;

 private:
  void bangun_kiri();
  void bangun_toolbar();
  void bangun_bawah();
  void refresh();
  void refresh_pelanggan();
  void refresh_saran();
  void refresh_pengiriman();
  // "Ganti": the delivery address form, and a new lookup when it names another district.
  void ganti_alamat();
  void refresh_total();
  void pilih_pelanggan(size_t index);
  // `satuan_ke`: the unit (1 to 4) whose barcode was scanned.
  void tambah_barang(const Barang& b, int satuan_ke = 1);
  void buka_form_cari_barang(const std::string& teks);
  void menu_outlet();
  // What follows the reading of the lines' stock at the outlet just chosen: the form redrawn, and
  // what the reading has to tell the cashier.
  std::function<void(const std::string&, bool)> stok_outlet_dibaca();
  void pesan_sukses(const std::string& nota);
  void setelah_simpan(bool keluar);
  void tutup_beneran();

  const std::string kode_;
  const std::string jenis_;
  std::shared_ptr<DaftarPenjualan> daftar_;
  std::optional<Room> room_;
  EditorSender sender_;
  std::unique_ptr<TambahPenjualanChangeNotifier> model_;
  layar_penjualan::Layar layar_;
  BiayaPengirimanChangeNotifier ongkir_;
  std::unique_ptr<cari_barang::CariBarcode> cari_barcode_;
  SimpanPenjualan simpan_;
  bool checkout_ = false;
  bool di_refresh_ = false;
  bool tahan_sibuk_ = false;  // a park or a take-back is under way
  // The parked sales as last read (or why the file could not be read), for the "Hold" menu.
  std::vector<penjualan_ditahan::Ditahan> ditahan_;
  std::string galat_ditahan_;
  void muat_ditahan();
  Gtk::Button* tombol_tahan_ = nullptr;
  std::string kunci_otomatis_, kunci_kas_, kunci_pengiriman_;

  // left column
  IsianTeks no_faktur_{"No. Faktur"};
  IsianTanggal tanggal_{"Tanggal"};
  IsianPilihan pembayaran_{"Pembayaran"}, kas_{"Kas"};
  IsianTeks room_isian_{"Room / Table"};
  IsianTeks pelanggan_{"Cari Pelanggan"};
  Gtk::Button* tombol_pelanggan_ = nullptr;
  Gtk::Label telp_, alamat1_, alamat2_, sales_;
  SaranPihak saran_{"saran_pelanggan", pelanggan_,
                    {[this] { return !model_->penjualan.pelanggan.empty(); }, [this] { clear_pelanggan(); },
                     [this](std::size_t i) { pilih_pelanggan(i); }}};
  Gtk::Box pengiriman_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box manual_{Gtk::ORIENTATION_VERTICAL, 6};
  IsianPilihan jasa_{"Pengiriman"};
  IsianAngka biaya_kirim_{"Biaya Kirim"};
  Gtk::TextView alamat_kirim_;
  Gtk::Box otomatis_{Gtk::ORIENTATION_VERTICAL, 6};

  // right part
  Gtk::Label jenis_label_, outlet_label_;
  Gtk::Button *tombol_outlet_ = nullptr, *checkout_tombol_ = nullptr;
  GridPenjualan grid_;
  Gtk::Box peringatan_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label peringatan_ikon_, peringatan_teks_;
  Gtk::Label total_besar_;
  IsianTeks diskon_persen_{"Disc (%)"}, diskon_rupiah_{"Disc (Rp)"}, tax_{"Tax (%)"}, tax_rupiah_{"Tax (Rp)"},
      ongkos_kirim_{"Ongkos Kirim"}, total_{"Total"};
  Gtk::Box ongkos_box_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label pemberitahuan_ongkir_;
};
