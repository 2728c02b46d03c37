/*
 * Wires a list over "uji" from the shared settings, borrowing the cash editor and the supplier
 * filter.
 */
#include "screens/datamaster/data_uji_view.h"

#include <functional>

#include "screens/datamaster/ModalRoute/buka_editor_master_view.h"
#include "screens/datamaster/ModalRoute/dialog_filter_master_view.h"

namespace {
SetelanDaftar setelan() {
  // The search buffer is made anew for each list, so its text does not outlive the list as it does
  // elsewhere.
  SetelanDaftar s = setelan_master("uji", true, nullptr, nullptr, nullptr, Gtk::EntryBuffer::create());
  s.buka_editor = buka_editor_kas;
  s.buka_filter = std::bind_front(buka_filter, &DialogFilter::isi_supplier);
  return s;
}
}  // namespace

DataUji::DataUji() : MasterListOf(setelan(), std::make_unique<MasterDataChangeNotifier>("uji")) { mulai(); }

std::string DataUji::teks_total() const { return std::to_string(jenis().list->size()) + " " + std::to_string(masterdataChangeNotifier->jenis<JenisUji>().total_saldo); }
