// The payment form of a sale: cash with quick amounts and the change, or an online payment by
// bank virtual account, retail outlet or QR. Its result is the tagged text the save reads
// ("<status>sukses</status><bayar>..</bayar><kembali>..</kembali><visa>..</visa>"), or nothing
// when it was dismissed from outside.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>

#include "global/form/isian_view.h"
#include "global/modal_view.h"
#include "screens/transaksi/ChangeNotifier/form_pembayaran_change_notifier.h"

// The payment service's addresses as config.ini sets them now.
PengaturanPembayaran pengaturan_pembayaran();

class FormPembayaran : public Modal<std::optional<std::string>> {
 public:
  FormPembayaran(Gtk::Widget& opener, double total, double total_qty, double jenis_barang, const std::string& kode,
                 SimpanPembayaranOnline simpan, PengaturanPembayaran pengaturan = pengaturan_pembayaran());

  FormPembayaranChangeNotifier& model() { return *model_; }
  IsianAngka& isian_bayar() { return bayar_; }

 protected:
  void tampilkan() override;
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void bangun();
  void perbarui_angka();
  void kembali_ditekan();
  void enter_bayar();
  Gtk::Widget& judul();
  Gtk::Widget& halaman_tunai();
  Gtk::Widget& halaman_tile();
  Gtk::Widget& halaman_menunggu();
  Gtk::Widget& halaman_lunas();

  std::unique_ptr<FormPembayaranChangeNotifier> model_;
  double total_qty_, jenis_barang_;
  Gtk::Box isi_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box* halaman_ = nullptr;
  IsianAngka bayar_{"Jumlah Bayar"};
  double bayar_awal_ = 0;  // the amount paid as the typing in the field began
  Gtk::Label total_label_, kembali_label_;
  std::string tampilan_;  // what the page was last built for
};
