#include "screens/datamaster/data_pelanggan_view.h"

#include <gtkmm/entrybuffer.h>

#include <functional>

#include "global/global.h"
#include "screens/datamaster/master_list.h"
#include "screens/datamaster/ModalRoute/buka_editor_master_view.h"
#include "screens/datamaster/ModalRoute/dialog_filter_master_view.h"
#include "screens/login/nilai_login.h"

namespace {

// The list's search text; kept for the whole run, so the search dialog reopens with it.
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

// The list's settings, with its editor and filter dialog.
SetelanDaftar setelan() {
  SetelanDaftar s = setelan_master("pelanggan", true, &insert_f_master_pelanggan, &edit_f_master_pelanggan, &hapus_f_master_pelanggan, keycariController());
  s.buka_editor = buka_editor_pelanggan;
  s.buka_filter = std::bind_front(buka_filter, &DialogFilter::isi_pelanggan);
  s.aturan_hapus = &daftar_master::aturan_pelanggan();
  return s;
}

}  // namespace

DataPelanggan::DataPelanggan()
    : DataPelanggan(std::make_unique<MasterDataChangeNotifier>("pelanggan", MasterDataOpsi{.reload_data = true})) {}

DataPelanggan::DataPelanggan(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : MasterListOf(setelan(), std::move(notifier)) {
  mulai();
}

std::string DataPelanggan::teks_total() const {
  const auto& n = jenis();
  return "Total pelanggan : " + double_to_string_formatted_nol(double(masterdataChangeNotifier->recordsTotal)) +
         ", total piutang : " + double_to_string_formatted_nol(n.total_piutang_pelanggan) +
         ", total tabungan plggn : " + double_to_string_formatted_nol(n.total_tabungan_pelanggan);
}

std::string DataPelanggan::tolak_hapus(const std::vector<BarisGrid>& rows) const {
  // no customer leaves while owing: the first chosen one with a receivable balance stops it all
  const int row = daftar_master::baris_bersaldo(rows, urutan(rows), 2);
  if (row < 0) return "";
  const auto& cells = rows[std::size_t(row)].cells;
  return daftar_master::pesan_saldo("piutang", "pelanggan", cells[0].value, cells[2].value);
}
