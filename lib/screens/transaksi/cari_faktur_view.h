// The invoice searches, sales (`CariPenjualan`) and purchases (`CariPembelian`): one built the same
// way as the other. A full-window picker of one party's open invoices (an open balance above zero),
// newest first, any date; a menu column of invoice types; the search field looks for invoice
// numbers. Enter or "Pilih" returns the selected invoice; "Exit" or Escape returns nothing. The
// payment form opens them to add an invoice to a payment.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "global/modal_view.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/picker_daftar_view.h"

template <class K>
using RecordFaktur = typename decltype(K::list)::element_type::value_type;

template <class K>
class CariFaktur : public Modal<std::optional<RecordFaktur<K>>> {
 public:
  using Record = RecordFaktur<K>;

  MasterDataChangeNotifier& notifier() { return *masterdataChangeNotifier; }
  DataGrid& grid() { return frame_->grid(); }
  Gtk::Entry& search_entry() { return frame_->search_entry(); }
  const std::string& jenis_highlight() const { return jenis_; }

  // Closes with the invoice of the selected row; nothing happens without one.
  void pilih_barang();
  // A type entry of the menu: the party's invoices of that type ("SEMUA": every type).
  void pilih_jenis(const std::string& jenis);
  // The search field's text, from page 1.
  void cari();

 protected:
  struct Setelan {
    std::string judul;  // the window's title
    std::string hint;
    std::vector<std::pair<std::string, std::string>> menu;  // type, caption; "SEMUA" first
  };
  CariFaktur(Gtk::Widget& context, const std::string& kode_pihak, std::unique_ptr<MasterDataChangeNotifier> notifier,
             Setelan setelan);

  // The list engine of an invoice search over `jenis`: the party's open invoices of every date.
  static std::unique_ptr<MasterDataChangeNotifier> engine(const std::string& jenis, const std::string& kode_pihak);

  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  std::string pihak_;
  std::string jenis_ = "SEMUA";
  std::vector<std::pair<std::string, std::string>> menu_;
  std::unique_ptr<MasterDataChangeNotifier> masterdataChangeNotifier;
  PickerDaftar* frame_ = nullptr;
};

extern template class CariFaktur<JenisPenjualan>;
extern template class CariFaktur<JenisPembelian>;
