/*
 * Sets up the cash account list: setelan gathers the table name, search buffer, editor and
 * deletion rule, the constructor passes them to the shared list base with a notifier for "kas",
 * and teks_total words the totals.
 */
#include "screens/datamaster/data_kas_view.h"

#include <gtkmm/entrybuffer.h>

#include "global/global.h"
#include "screens/datamaster/master_list.h"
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
  SetelanDaftar s = setelan_master("kas", false, &insert_f_master_kas, &edit_f_master_kas, &hapus_f_master_kas,
                                  keycariController());
  s.buka_editor = buka_editor_kas;
  // A pointer to a function-local static, so it stays valid for as long as the list does.
  s.aturan_hapus = &daftar_master::aturan_kas();
  return s;
}

}  // namespace

DataKas::DataKas()
    : DataKas(std::make_unique<MasterDataChangeNotifier>("kas", MasterDataOpsi{.reload_data = true})) {}

DataKas::DataKas(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : MasterListOf(setelan(), std::move(notifier)) {
  // Runs in the body, once the base holds its settings and notifier.
  mulai();
}

std::string DataKas::teks_total() const {
  const auto& n = jenis();
  // The count is the notifier's recordsTotal, not the number of rows loaded.
  return "Total Kas : " + double_to_string_formatted_nol(double(masterdataChangeNotifier->recordsTotal)) +
         ", Total Saldo : " + double_to_string_formatted_nol(n.total_saldo_kas);
}
