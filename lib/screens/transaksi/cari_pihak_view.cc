/*
 * Runs the picker shared by the party searches. The engine holds the search, the page and the
 * records, while the grid holds the selection. Searches reload through muat_ulang(), each change
 * signal lets the derived class refresh its menu, and the selected rows are turned back into
 * records when the modal closes.
 */
#include "screens/transaksi/cari_pihak_view.h"

#include <gtkmm.h>

#include <algorithm>

#include "global/ganti_isi_view.h"
#include "global/global.h"
#include "global/shared_controls_view.h"

template <class K>
CariPihak<K>::CariPihak(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> engine, Setelan s)
    : Modal<std::optional<std::vector<Record>>>(context, std::nullopt), masterdataChangeNotifier(std::move(engine)) {
  this->set_title(s.judul);
  masterdataChangeNotifier->keycari_by = s.keycari_by;
  frame_ = PickerDaftar::untuk<K>(
      *masterdataChangeNotifier,
      {
          .hint = s.hint,
          .ringkasan =
              [this, kata = s.kata] {
                return "Ditemukan " + double_to_string_formatted(double(notifier().recordsTotal)) + " " + kata;
              },
          .keluar = [this] { this->close(std::nullopt); },
          .cari = [this] { proses_pencarian(); },
          .pilih = [this] { pilih_barang(); },
          .menu_dipilih = [this](const std::string& k) { menu_dipilih(k); },
      });
  multi_button_ = Gtk::make_managed<Gtk::Button>();
  multi_button_->add(*themedIcon(0xE835, 16));
  multi_button_->set_relief(Gtk::RELIEF_NONE);
  multi_button_->set_tooltip_text("Multiple Selection");
  multi_button_->set_name("Multiple Selection");
  // A click leaves the keyboard focus where it was, in the list or the search field.
  multi_button_->set_can_focus(false);
  multi_button_->signal_clicked().connect([this] { toggle_multi(); });
  frame_->bar().pack_start(*multi_button_, false, false);
  frame_->bar().reorder_child(*multi_button_, 0);
  this->add(*frame_);
  // what the menu shows may come with a load
  masterdataChangeNotifier->signal_changed().connect(sigc::track_obj([this] { isi_menu(); }, *this));
  letakkan_picker(*this, context);
  this->show_all_children();
  // Loading starts last, once the frame is in place and the change handler is connected, so the
  // menu can follow the first load.
  frame_->refresh();
}

template <class K>
void CariPihak<K>::proses_pencarian() {
  auto& n = notifier();
  n.halaman = 1;
  n.keycari = search_entry().get_text();
  muat_ulang();
}

template <class K>
void CariPihak<K>::muat_ulang() {
  // Focus is requested before the load starts, so the request is already in place when the rows
  // arrive.
  frame_->fokus_setelah_muat();
  notifier().bukadata(-1);
}

template <class K>
void CariPihak<K>::toggle_multi() {
  // The selection is dropped before the mode changes, so rows chosen in one mode do not carry over
  // into the other.
  grid().clear_selection();
  multi_ = !multi_;
  grid().set_multi_select(multi_);
  ganti_isi(*multi_button_, *themedIcon(multi_ ? 0xE834 : 0xE835, 16));
}

template <class K>
void CariPihak<K>::pilih_barang() {
  const auto& list = *notifier().template jenis<K>().list;
  const auto& rows = grid().rows();
  std::vector<Record> hasil;
  // The result follows the order of selected_rows(). A row without a loaded record is skipped, and
  // an empty result still closes with a value, unlike the nullopt of "Exit".
  for (std::size_t r : grid().selected_rows()) {
    if (r >= rows.size()) continue;
    const std::string& kode = rows[r].cells.at(1).value;  // the "kode" cell
    auto it = std::find_if(list.begin(), list.end(), [&](const Record& p) { return p.kode == kode; });
    if (it != list.end()) hasil.push_back(*it);
  }
  this->close(std::move(hasil));
}

template <class K>
bool CariPihak<K>::on_key_press_event(GdkEventKey* event) {
  // The picker frame sees each key first; the modal's own handling runs only for keys the frame
  // does not take.
  return frame_->kunci(event, false) || Modal<std::optional<std::vector<Record>>>::on_key_press_event(event);
}

template <class K>
bool CariPihak<K>::on_key_release_event(GdkEventKey* event) {
  return frame_->kunci(event, true) || Modal<std::optional<std::vector<Record>>>::on_key_release_event(event);
}

template class CariPihak<JenisPelanggan>;
template class CariPihak<JenisSupplier>;
