#include "screens/datamaster/data_supplier_view.h"

#include <gtkmm/entrybuffer.h>

#include <functional>

#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "screens/datamaster/hapus_supplier.h"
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
  SetelanDaftar s = setelan_master("supplier", true, &insert_f_master_supplier, &edit_f_master_supplier, &hapus_f_master_supplier, keycariController());
  s.buka_editor = buka_editor_supplier;
  s.buka_filter = std::bind_front(buka_filter, &DialogFilter::isi_supplier);
  s.aturan_hapus = &daftar_master::aturan_supplier();
  return s;
}

}  // namespace

DataSupplier::DataSupplier()
    : DataSupplier(std::make_unique<MasterDataChangeNotifier>("supplier", MasterDataOpsi{.reload_data = true})) {}

DataSupplier::DataSupplier(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : MasterListOf(setelan(), std::move(notifier)) {
  mulai();
}

std::string DataSupplier::teks_total() const {
  const auto& n = jenis();
  return "Total Supplier : " + double_to_string_formatted_nol(double(masterdataChangeNotifier->recordsTotal)) +
         ", Total Hutang : " + double_to_string_formatted_nol(n.total_hutang_supplier) +
         ", Total Deposit : " + double_to_string_formatted_nol(n.total_deposit_supplier);
}

void DataSupplier::hapusdata(const std::vector<BarisGrid>& rows, int index) {
  const std::string tolak = hapus_supplier::tolak(rows, urutan(rows));
  if (!tolak.empty()) {
    keluarkanpesan(*this, "Error", tolak);
    return;
  }
  // by the supplier's rule: what a balance or a document names meanwhile stays, and says why
  BingkaiDaftar::hapusdata(rows, index);
}
