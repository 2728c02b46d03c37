// The customer search `CariPelanggan`: customers by name, narrowed to one price group, one chosen
// or several with multiple selection, in a full-window picker over the customer list kind. The
// caller's chosen codes are highlighted. Enter or "Pilih" returns the selected customers in the
// order they were chosen (empty when none is selected); "Exit" or Escape returns nothing.
//
//   auto* cari = new CariPelanggan(*this, kode_dipilih);
//   cari->open(lifetime_.guard([this](std::optional<std::vector<Pelanggan>> p) { ... }));
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/modal_view.h"
#include "models/pelanggan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/picker_daftar_view.h"

class CariPelanggan : public Modal<std::optional<std::vector<Pelanggan>>> {
 public:
  CariPelanggan(Gtk::Widget& context, std::vector<std::string> kode_dipilih);
  // With a list engine made elsewhere (tests).
  CariPelanggan(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> notifier);

  MasterDataChangeNotifier& notifier() { return *masterdataChangeNotifier; }
  DataGrid& grid() { return frame_->grid(); }
  Gtk::Entry& search_entry() { return frame_->search_entry(); }
  bool multi() const { return multi_; }

  void proses_pencarian();
  void pilih_barang();
  void pilih_group(const std::string& kode);  // "" = every customer
  void toggle_multi();

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void isi_menu();

  bool multi_ = false;
  std::unique_ptr<MasterDataChangeNotifier> masterdataChangeNotifier;
  PickerDaftar* frame_ = nullptr;
  Gtk::Button* multi_button_ = nullptr;
  std::size_t group_tampil_ = std::size_t(-1);  // the menu as last drawn: groups and highlight
  std::string filter_tampil_;
};
