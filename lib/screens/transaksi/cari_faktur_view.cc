/*
 * Runs the invoice picker for both document kinds. The list engine holds the filters, the page and
 * the loaded records. The menu and search handlers change those filters, go back to page 1 and
 * call bukadata, and the choice of a row closes the modal with the matching record. The engine
 * must exist before the constructor runs, because the picker frame is built on a reference to it.
 */
#include "screens/transaksi/cari_faktur_view.h"

#include <gtkmm.h>

#include <algorithm>

#include "screens/transaksi/transaksi_penjualan.h"

template <class K>
std::unique_ptr<MasterDataChangeNotifier> CariFaktur<K>::engine(const std::string& jenis, const std::string& pihak) {
  // One unlimited date serves as both start and end, so old open invoices are listed too.
  const std::tm semua = transaksi_penjualan::tanpa_batas();
  return std::make_unique<MasterDataChangeNotifier>(jenis, MasterDataOpsi{.pelanggan_supplier = pihak,
                                                                          .reload_data = true,
                                                                          .status_lunas = "False",
                                                                          .tgl_mulai = semua,
                                                                          .tgl_akhir = semua});
}

template <class K>
CariFaktur<K>::CariFaktur(Gtk::Widget& context, const std::string& kode_pihak,
                          std::unique_ptr<MasterDataChangeNotifier> notifier, Setelan s)
    : Modal<std::optional<Record>>(context, std::nullopt),
      pihak_(kode_pihak),
      menu_(std::move(s.menu)),
      masterdataChangeNotifier(std::move(notifier)) {
  this->set_title(s.judul);
  masterdataChangeNotifier->keycari_by = "kode";  // the field looks for invoice numbers
  frame_ = PickerDaftar::untuk<K>(
      *masterdataChangeNotifier,
      {
          .hint = s.hint,
          .ringkasan = [] { return std::string(); },
          .keluar = [this] { this->close(std::nullopt); },
          .cari = [this] { cari(); },
          .pilih = [this] { pilih_barang(); },
          .menu_dipilih = [this](const std::string& k) { pilih_jenis(k); },
      });
  this->add(*frame_);
  // jenis_ still has its initial "SEMUA" here, so that key has to be among the menu's entries.
  frame_->set_menu(menu_, jenis_);
  letakkan_picker(*this, context);
  frame_->refresh();
}

template <class K>
void CariFaktur<K>::pilih_jenis(const std::string& jenis) {
  jenis_ = jenis;
  // A new type starts without the old search text, in the field and in the engine alike, so what
  // is shown matches the query.
  search_entry().set_text("");
  auto& n = notifier();
  n.halaman = 1;
  n.keycari.clear();
  // "SEMUA" is only a menu key. The engine gets an empty type for it, while "PEMBELIAN PO", for
  // example, passes unchanged.
  n.jenis_transaksi = jenis == "SEMUA" ? "" : jenis;
  frame_->fokus_setelah_muat();
  n.bukadata(-1);
}

template <class K>
void CariFaktur<K>::cari() {
  auto& n = notifier();
  n.halaman = 1;
  n.keycari = search_entry().get_text();
  n.pelanggan_supplier = pihak_;
  frame_->fokus_setelah_muat();
  n.bukadata(-1);
}

template <class K>
void CariFaktur<K>::pilih_barang() {
  const auto dipilih = grid().selected_rows();
  // With no row, several rows or an outdated row index the window simply stays open.
  if (dipilih.size() != 1 || dipilih[0] >= grid().rows().size()) return;
  const std::string& kode = grid().rows()[dipilih[0]].cells.at(0).value;
  const auto& list = *notifier().template jenis<K>().list;
  // The record is found by its code, so grid and list need not share one order.
  auto it = std::find_if(list.begin(), list.end(), [&](const Record& r) { return r.kode == kode; });
  if (it != list.end()) this->close(*it);
}

template <class K>
bool CariFaktur<K>::on_key_press_event(GdkEventKey* event) {
  return frame_->kunci(event, false) || Modal<std::optional<Record>>::on_key_press_event(event);
}

template <class K>
bool CariFaktur<K>::on_key_release_event(GdkEventKey* event) {
  return frame_->kunci(event, true) || Modal<std::optional<Record>>::on_key_release_event(event);
}

// The member definitions live in this file and the header declares these instances extern, so a
// further kind needs a line in both places.
template class CariFaktur<JenisPenjualan>;
template class CariFaktur<JenisPembelian>;
