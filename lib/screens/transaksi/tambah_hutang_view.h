// The payment form `TambahHutang`, a full page over its list: a payment of payables to a supplier
// (mode "hutang") or a receipt of receivables from a customer (mode "piutang"). On the left the
// number, date, cash account and the partner search with its suggestions; once a partner is
// chosen, its note and, on the right, the invoice lines (open amount, return, the amount paid,
// which the user types), the entry row whose Enter opens the partner's invoice search, and the
// total. In mode "web" with every outlet current, the outlet is chosen first. Ctrl+F opens the
// invoice search, F1 the note, Escape leaves, giving the number back first; Backspace in the
// partner search with a partner chosen starts over.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

#include "global/form/isian_view.h"
#include "models/cabang.h"
#include "models/pelanggan.h"
#include "models/supplier.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/grid_dokumen_view.h"
#include "screens/transaksi/halaman_dokumen_view.h"

class TambahHutang : public HalamanDokumen {
 public:
  // `mode` "hutang" or "piutang"; `judul` "Pembayaran Hutang" or "Penerimaan Piutang"; the
  // suppliers (payables) or customers (receivables) the partner search offers; the outlets.
  // `sender` defaults to the gateway.
  TambahHutang(Gtk::Widget& pembuka, const std::string& mode, const std::string& judul,
               const std::vector<Supplier>& supplier, const std::vector<Pelanggan>& pelanggan,
               std::vector<Cabang> cabang, EditorSender sender = nullptr);

  TambahHutangChangeNotifier& notifier() { return *model_; }
  GridDokumen& grid() { return grid_; }
  IsianTeks& cari_pihak() { return cari_; }

  void buka_cari_faktur();
  void isikan_keterangan();
  void reset_form();
  void simpan();
  void keluar_form();
  // The outlet choice's tap on outlet `kode`, "Jangan tanyakan lagi" on or off.
  void pilih_outlet(const std::string& kode, bool jangan_tanya);

 protected:
  void tampilkan() override;

 private:
  void refresh();
  void pilih_pihak(const PihakBayar& p);
  void hapus_pihak();
  void lompat();
  void ganti_outlet(const std::string& kode);

  std::string judul_teks_;
  std::vector<PihakBayar> pihak_;
  std::vector<Cabang> cabang_;
  std::unique_ptr<TambahHutangChangeNotifier> model_;
  bool lompat_ = true;  // the next refresh moves the focus (the partner search, or the entry row)
  std::string kas_kunci_;  // the accounts last put into the drop-down

  IsianTeks no_faktur_{"No. Faktur"};
  IsianTanggal tanggal_{"Tanggal"};
  IsianPilihan kas_{"Kas"};
  IsianTeks cari_;
  Gtk::Label telp_, alamat_;
  SaranPihak saran_{"saran_pihak", cari_,
                    {[this] { return model_->ada_pihak(); }, [this] { hapus_pihak(); },
                     [this](std::size_t i) { pilih_pihak(pihak_[i]); }}};
  IsianTeks keterangan_{"Keterangan"};
  Gtk::Label judul_, outlet_;
  Gtk::Button* reset_ = nullptr;
  Gtk::Button* simpan_ = nullptr;
  GridDokumen grid_;
  Gtk::Label total_;
};
