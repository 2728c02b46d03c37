#include "screens/datamaster/data_biaya_view.h"

#include <gtkmm/entrybuffer.h>

#include "global/global.h"
#include "screens/datamaster/ModalRoute/buka_editor_master_view.h"
#include "screens/login/nilai_login.h"

namespace {

// The list's search text; kept for the whole run, so the search dialog reopens with it.
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

// The list's settings, with its editor.
SetelanDaftar setelan() {
  SetelanDaftar s = setelan_master("biaya", false, &insert_f_master_biaya, &edit_f_master_biaya, &hapus_f_master_biaya,
                                  keycariController());
  s.buka_editor = buka_editor_biaya;
  s.aturan_hapus = &daftar_master::aturan_biaya();  // an expense names its cost type
  return s;
}

}  // namespace

DataBiaya::DataBiaya()
    : DataBiaya(std::make_unique<MasterDataChangeNotifier>("biaya", MasterDataOpsi{.reload_data = true})) {}

DataBiaya::DataBiaya(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : MasterListOf(setelan(), std::move(notifier)) {
  mulai();
}

std::string DataBiaya::teks_total() const {
  const auto& n = jenis();
  return "Total Anggaran : " + double_to_string_formatted_nol(n.total_anggaran_biaya) +
         ", Realisasi Bulan Ini : " + double_to_string_formatted_nol(n.total_realisasi_bulan_ini) +
         ", Realisasi Bulan Lalu : " + double_to_string_formatted_nol(n.total_realisasi_bulan_lalu);
}
