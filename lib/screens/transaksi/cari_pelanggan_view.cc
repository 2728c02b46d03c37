#include "screens/transaksi/cari_pelanggan_view.h"

#include <gtkmm.h>

#include <algorithm>

#include "global/global.h"
#include "global/ganti_isi_view.h"
#include "global/shared_controls_view.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"

namespace {

constexpr const char* kSemua = "Semua Pelanggan";

}  // namespace

CariPelanggan::CariPelanggan(Gtk::Widget& context, std::vector<std::string> kode_dipilih)
    : CariPelanggan(context, std::make_unique<MasterDataChangeNotifier>(
                                 "pelanggan", MasterDataOpsi{.data_inputed = std::move(kode_dipilih),
                                                             .reload_data = true})) {}

CariPelanggan::CariPelanggan(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> engine)
    : Modal(context, std::nullopt), masterdataChangeNotifier(std::move(engine)) {
  set_title("Cari Pelanggan");
  auto& j = masterdataChangeNotifier->jenis<JenisPelanggan>();
  frame_ = Gtk::make_managed<PickerDaftar>(
      *masterdataChangeNotifier,
      PickerDaftar::Setelan{
          .hint = "Cari kode atau nama pelanggan (CTRL + f)",
          .baris = [&j]() { return &j.sumber->rows(); },
          .sumber = [&j]() -> const void* { return j.sumber.get(); },
          .ringkasan =
              [this] {
                return "Ditemukan " + double_to_string_formatted(double(notifier().recordsTotal)) + " pelanggan";
              },
          .keluar = [this] { close(std::nullopt); },
          .cari = [this] { proses_pencarian(); },
          .pilih = [this] { pilih_barang(); },
          .menu_dipilih = [this](const std::string& k) { pilih_group(k == kSemua ? "" : k); },
      });
  multi_button_ = Gtk::make_managed<Gtk::Button>();
  multi_button_->add(*themedIcon(0xE835, 16));
  multi_button_->set_relief(Gtk::RELIEF_NONE);
  multi_button_->set_tooltip_text("Multiple Selection");
  multi_button_->set_name("Multiple Selection");
  multi_button_->set_can_focus(false);
  multi_button_->signal_clicked().connect([this] { toggle_multi(); });
  frame_->bar().pack_start(*multi_button_, false, false);
  frame_->bar().reorder_child(*multi_button_, 0);
  add(*frame_);
  // the groups come with the first load
  masterdataChangeNotifier->signal_changed().connect(sigc::track_obj([this] { isi_menu(); }, *this));
  isi_menu();
  letakkan_picker(*this, context);
  show_all_children();
  frame_->refresh();
}

void CariPelanggan::isi_menu() {
  const auto& groups = notifier().jenis<JenisPelanggan>().list_grouphrgpelanggan;
  const auto& filter = notifier().filter_grouphrg;
  if (groups.size() == group_tampil_ && filter == filter_tampil_) return;
  group_tampil_ = groups.size();
  filter_tampil_ = filter;
  std::vector<std::pair<std::string, std::string>> entri{{kSemua, kSemua}};
  for (const auto& g : groups) entri.emplace_back(g.kode, g.nama);
  frame_->set_menu(entri, filter.empty() ? kSemua : filter);
}

void CariPelanggan::proses_pencarian() {
  auto& n = notifier();
  n.halaman = 1;
  n.keycari = search_entry().get_text();
  frame_->fokus_setelah_muat();
  n.bukadata(-1);
}

void CariPelanggan::pilih_group(const std::string& kode) {
  auto& n = notifier();
  n.filter_grouphrg = kode;
  frame_->fokus_setelah_muat();
  n.bukadata(-1);
}

void CariPelanggan::toggle_multi() {
  grid().clear_selection();
  multi_ = !multi_;
  grid().set_multi_select(multi_);
  ganti_isi(*multi_button_, *themedIcon(multi_ ? 0xE834 : 0xE835, 16));
}

void CariPelanggan::pilih_barang() {
  const auto& list = *notifier().jenis<JenisPelanggan>().list;
  const auto& rows = grid().rows();
  std::vector<Pelanggan> hasil;
  for (std::size_t r : grid().selected_rows()) {
    if (r >= rows.size()) continue;
    const std::string& kode = rows[r].cells.at(1).value;  // the "kode" cell
    auto it = std::find_if(list.begin(), list.end(), [&](const Pelanggan& p) { return p.kode == kode; });
    if (it != list.end()) hasil.push_back(*it);
  }
  close(std::move(hasil));
}

bool CariPelanggan::on_key_press_event(GdkEventKey* event) {
  return frame_->kunci(event, false) || Modal::on_key_press_event(event);
}

bool CariPelanggan::on_key_release_event(GdkEventKey* event) {
  return frame_->kunci(event, true) || Modal::on_key_release_event(event);
}
