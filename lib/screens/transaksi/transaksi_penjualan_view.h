// The sales list (menu key "penjualan"): the document list of the sales kind (period, kind and
// outlet, totals, new sales by kind, editing, deleting), with the row menu, the sale setup and
// shipment tracking of its own.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/transaksi/buka_penjualan_view.h"
#include "screens/transaksi/daftar_dokumen_view.h"

class TransaksiPenjualan : public DaftarDokumen {
 public:
  // How the list opens the sale form: tambah_edit_penjualan, or a stand-in of the same shape.
  using BukaForm = std::function<void(Gtk::Widget& pembuka, const std::string& no_faktur, const std::string& jenis,
                                      std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room,
                                      std::function<void()> selesai)>;

  TransaksiPenjualan();
  // With a notifier and a form opener made elsewhere (tests).
  TransaksiPenjualan(std::unique_ptr<MasterDataChangeNotifier> notifier, BukaForm buka_form);
  ~TransaksiPenjualan() override;

  // Opens the sale form for a new sale of `jenis` ("" = the list's kind), or for a stored sale.
  void buka_penjualan_baru(const std::string& jenis = "") { buka_baru(jenis); }
  void buka_penjualan(const std::string& no_faktur, const std::string& jenis) { buka_dokumen(no_faktur, jenis); }
  // The sale of the single selected row, found by its invoice code; none otherwise.
  std::optional<Penjualan> penjualan_selected();
  // The row menu of a grid row ("Edit", "Hapus", "Cetak Ulang Nota", "Isi Nomor Resi"); the
  // actions find the row's sale by its invoice code when they run.
  Gtk::Menu* menu_baris(int row);
  void hapus_satu(const std::string& no_faktur);
  void isi_nomor_resi(const std::string& no_faktur);
  // "Cetak Ulang Nota": the stored sale's receipt again, marked as a copy.
  void cetak_ulang_nota(const std::string& no_faktur);
  void lacak_pengiriman();

 protected:
  void tombol_tambahan(Gtk::Box& toolbar, Gtk::Button& baru) override;
  void saat_refresh() override;
  void enter_tanpa_ketik() override { buka_baru(); }
  std::string jenis_form(const std::string& jenis) const override;

 private:
  JenisPenjualan& jenis() const { return masterdataChangeNotifier->jenis<JenisPenjualan>(); }
  void buka_menu_baris(int row, const std::string& kolom, guint32 time);
  void pilih_berubah();

  BukaForm buka_form_;
  bool kasir_otomatis_ = false;
  sigc::connection menu_conn_, pilih_conn_;
  Lifetime lifetime_;

  Gtk::Button* baru_ = nullptr;
  Gtk::Button* baru_popup_ = nullptr;
  Gtk::Button* lacak_ = nullptr;
};
