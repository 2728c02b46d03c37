// The party searches, customers (`CariPelanggan`) and suppliers (`CariSupplier`): one built the
// same way as the other. A full-window picker over the party's list kind, a menu column, the
// search field, one row chosen or several with multiple selection; the codes the caller chose
// before are highlighted. Enter or "Pilih" returns the selected parties in the order they were
// chosen (empty when none is selected); "Exit" or Escape returns nothing.
//
// A party search is a small class over `CariPihak<Jenis>` that fills the menu and says what a
// menu entry does (cari_pelanggan_view.h, cari_supplier_view.h).
#pragma once

#include <gtkmm/button.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/modal_view.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/picker_daftar_view.h"

// The record type of a party kind (`Pelanggan` of JenisPelanggan).
template <class K>
using RecordPihak = typename decltype(K::list)::element_type::value_type;

template <class K>
class CariPihak : public Modal<std::optional<std::vector<RecordPihak<K>>>> {
 public:
  using Record = RecordPihak<K>;

  MasterDataChangeNotifier& notifier() { return *masterdataChangeNotifier; }
  DataGrid& grid() { return frame_->grid(); }
  Gtk::Entry& search_entry() { return frame_->search_entry(); }
  bool multi() const { return multi_; }

  // The search field's text, from page 1.
  void proses_pencarian();
  // Closes with the selected parties.
  void pilih_barang();
  void toggle_multi();

 protected:
  struct Setelan {
    std::string judul;      // the window's title
    std::string hint;       // of the search field
    std::string kata;       // "pelanggan": the summary's word
    std::string keycari_by; // the column the search field searches
  };
  CariPihak(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> notifier, Setelan setelan);

  // A menu entry chosen (its key).
  virtual void menu_dipilih(const std::string& kunci) = 0;
  // Shows the menu's entries; the derived picker's constructor calls it and it runs after each load.
  virtual void isi_menu() = 0;
  PickerDaftar& frame() { return *frame_; }
  // Reloads the current page and focuses the first row once it is in.
  void muat_ulang();

  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  bool multi_ = false;
  std::unique_ptr<MasterDataChangeNotifier> masterdataChangeNotifier;
  PickerDaftar* frame_ = nullptr;
  Gtk::Button* multi_button_ = nullptr;
};

extern template class CariPihak<JenisPelanggan>;
extern template class CariPihak<JenisSupplier>;
