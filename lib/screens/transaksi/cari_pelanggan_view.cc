/*
 * Adds price groups to the party picker. Choosing a menu entry sets the engine's group filter and
 * reloads; the change signal then leads back to isi_menu(), which redraws the menu if needed.
 */
#include "screens/transaksi/cari_pelanggan_view.h"

namespace {

constexpr const char* kSemua = "Semua Pelanggan";

}  // namespace

CariPelanggan::CariPelanggan(Gtk::Widget& context, std::vector<std::string> kode_dipilih)
    : CariPelanggan(context, std::make_unique<MasterDataChangeNotifier>(
                                 "pelanggan", MasterDataOpsi{.data_inputed = std::move(kode_dipilih),
                                                             .reload_data = true})) {}

CariPelanggan::CariPelanggan(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> engine)
    : CariPihak(context, std::move(engine),
                {"Cari Pelanggan", "Cari kode atau nama pelanggan (CTRL + f)", "pelanggan", "nama"}) {
  isi_menu();  // the groups come with the first load
}

void CariPelanggan::isi_menu() {
  const auto& groups = notifier().jenis<JenisPelanggan>().list_grouphrgpelanggan;
  const auto& filter = notifier().filter_grouphrg;
  // This runs after each load, so an unchanged menu is left alone. The initial size_t(-1) matches
  // no real group count, which makes the first call draw.
  if (groups.size() == group_tampil_ && filter == filter_tampil_) return;
  group_tampil_ = groups.size();
  filter_tampil_ = filter;
  std::vector<std::pair<std::string, std::string>> entri{{kSemua, kSemua}};
  for (const auto& g : groups) entri.emplace_back(g.kode, g.nama);
  frame().set_menu(entri, filter.empty() ? kSemua : filter);
}

// The caption doubles as the key of the first entry and becomes the empty filter.
void CariPelanggan::menu_dipilih(const std::string& kunci) { pilih_group(kunci == kSemua ? "" : kunci); }

void CariPelanggan::pilih_group(const std::string& kode) {
  notifier().filter_grouphrg = kode;
  muat_ulang();
}
