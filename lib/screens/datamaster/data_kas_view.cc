#include "screens/datamaster/data_kas_view.h"

#include <gtkmm/entrybuffer.h>

#include "global/global.h"
#include "screens/login/nilai_login.h"

namespace {

// The list's search text; kept for the whole run, so the search dialog reopens with it.
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

}  // namespace

DataKas::DataKas()
    : DataKas(std::make_unique<MasterDataChangeNotifier>("kas", MasterDataOpsi{.reload_data = true})) {}

DataKas::DataKas(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : MasterListOf(setelan_master("kas", false, nullptr, nullptr, nullptr, keycariController()),
                   std::move(notifier), &MasterDataChangeNotifier::_kasDataSource,
                   &MasterDataChangeNotifier::list_kas) {
  mulai();
}

std::string DataKas::teks_total() const {
  const auto& n = *masterdataChangeNotifier;
  return "Total Kas : " + double_to_string_formatted(double(n.recordsTotal)) + ", Total Saldo : " +
         double_to_string_formatted(n.total_saldo_kas);
}
