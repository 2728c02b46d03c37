// The sales list (menu key "penjualan"): the sales of a period, kind and outlet page by page on the
// shared list frame, with their totals; new sales by kind, editing, deleting, the row menu, the
// sale setup and shipment tracking.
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
#include "screens/datamaster/master_list_view.h"
#include "screens/transaksi/buka_penjualan_view.h"

class TransaksiPenjualan : public MasterListOf<JenisPenjualan> {
 public:
  // How the list opens the sale form: tambah_edit_penjualan, or a stand-in of the same shape.
  using BukaForm = std::function<void(Gtk::Widget& pembuka, const std::string& no_faktur, const std::string& jenis,
                                      std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room,
                                      std::function<void()> selesai)>;

  TransaksiPenjualan();
  // With a notifier and a form opener made elsewhere (tests).
  TransaksiPenjualan(std::unique_ptr<MasterDataChangeNotifier> notifier, BukaForm buka_form);
  ~TransaksiPenjualan() override;

  const std::string& jenis_filter() const { return jenis_filter_; }
  const std::tm& tgl_mulai() const { return tgl_mulai_; }
  const std::tm& tgl_akhir() const { return tgl_akhir_; }

  // Reloads the current page with the list's kind, period and search.
  void reload();
  // The filter bar's choices, as their menus and the date-range picker apply them.
  void pilih_jenis(const std::string& jenis);
  void pilih_periode(const std::tm& mulai, const std::tm& akhir);
  void pilih_outlet(const std::string& kode);
  // Opens the sale form for a new sale of `jenis` ("" = the list's kind), or for a stored sale.
  void buka_penjualan_baru(const std::string& jenis = "");
  void buka_penjualan(const std::string& no_faktur, const std::string& jenis);
  // The sale of the single selected row, found by its invoice code; none otherwise.
  std::optional<Penjualan> penjualan_selected();
  // The row menu of a grid row ("Edit", "Hapus", "Cetak Ulang Nota", "Isi Nomor Resi"); the
  // actions find the row's sale by its invoice code when they run.
  Gtk::Menu* menu_baris(int row);
  void hapus_satu(const std::string& no_faktur);
  void isi_nomor_resi(const std::string& no_faktur);
  void lacak_pengiriman();

 protected:
  std::string teks_total() const override;
  std::string perintah_hapus(const std::vector<std::string>& kode) const override;
  void tombol_tambahan(Gtk::Box& toolbar, Gtk::Button& baru) override;
  Gtk::Widget* bar_filter() override;
  void saat_refresh() override;
  void enter_tanpa_ketik() override;

 private:
  void selesai_form();
  void buka_menu_baris(int row, const std::string& kolom, guint32 time);
  void pilih_berubah();

  BukaForm buka_form_;
  std::string jenis_filter_;
  std::tm tgl_mulai_{}, tgl_akhir_{};
  bool kasir_otomatis_ = false;
  sigc::connection menu_conn_, pilih_conn_;
  Lifetime lifetime_;

  Gtk::Button* baru_ = nullptr;
  Gtk::Button* baru_popup_ = nullptr;
  Gtk::Button* lacak_ = nullptr;
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box outlet_box_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label outlet_;
  Gtk::Label periode_;
  Gtk::Label jenis_label_;
};
