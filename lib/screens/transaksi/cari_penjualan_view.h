// The sale-invoice search `CariPenjualan`: the open invoices (an open balance above zero) of one
// customer, newest first, any date and kind, in a full-window picker. Enter or "Pilih" returns the
// selected sale; "Exit" or Escape returns nothing. The receivables receipt form opens it.
//
//   auto* cari = new CariPenjualan(*this, kode_pelanggan);
//   cari->open(lifetime_.guard([this](std::optional<Penjualan> p) { if (p) tambah(*p); }));
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "global/modal_view.h"
#include "models/penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/picker_daftar_view.h"

class CariPenjualan : public Modal<std::optional<Penjualan>> {
 public:
  CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan);
  // With a list engine made elsewhere (tests).
  CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan,
                std::unique_ptr<MasterDataChangeNotifier> notifier);

  MasterDataChangeNotifier& notifier() { return *masterdataChangeNotifier; }
  DataGrid& grid() { return frame_->grid(); }
  Gtk::Entry& search_entry() { return frame_->search_entry(); }
  const std::string& jenis_highlight() const { return jenis_; }

  void pilih_barang();
  void pilih_jenis(const std::string& jenis);
  void cari();

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void isi_menu();

  std::string pelanggan_;
  std::string jenis_ = "SEMUA";
  std::unique_ptr<MasterDataChangeNotifier> masterdataChangeNotifier;
  PickerDaftar* frame_ = nullptr;
};
