#include "screens/datamaster/data_supplier_view.h"

#include <gtkmm/entrybuffer.h>

#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "screens/datamaster/hapus_supplier.h"
#include "screens/login/nilai_login.h"

namespace {

// The list's search text; kept for the whole run, so the search dialog reopens with it.
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

}  // namespace

DataSupplier::DataSupplier()
    : DataSupplier(std::make_unique<MasterDataChangeNotifier>("supplier", MasterDataOpsi{.reload_data = true})) {}

DataSupplier::DataSupplier(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : MasterListOf(setelan_master("supplier", true, &insert_f_master_supplier, &edit_f_master_supplier, &hapus_f_master_supplier, keycariController()),
                   std::move(notifier), &MasterDataChangeNotifier::_supplierDataSource,
                   &MasterDataChangeNotifier::list_supplier) {
  mulai();
}

std::string DataSupplier::teks_total() const {
  const auto& n = *masterdataChangeNotifier;
  return "Total Supplier : " + double_to_string_formatted(double(n.recordsTotal)) + ", Total Hutang : " +
         double_to_string_formatted(n.total_hutang_supplier) + " , Total Deposit : " +
         double_to_string_formatted(n.total_deposit_supplier);
}

void DataSupplier::hapusdata(const std::vector<BarisGrid>& rows, int index) {
  const std::string tolak = hapus_supplier::tolak(rows, urutan(rows));
  if (!tolak.empty()) {
    keluarkanpesan(*this, "Error", tolak);
    return;
  }
  const auto kode = hapus_supplier::kode_terpilih(rows, urutan(rows));
  kirim_hapus(hapus_supplier::perintah(kode), kode, index);
}
