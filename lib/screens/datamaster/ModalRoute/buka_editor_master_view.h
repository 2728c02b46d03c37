// How the four master lists open their record editors: one opener per kind, which the kind's list
// screen names in its settings.
//
// Each opens the kind's editor over `opener`: for a new record when `index` is -1, else for the
// record at that row of the list's records. When the editor has closed, whatever its result, the
// grid rows are rebuilt from the records (a saved new record stands at the top, a saved edit at
// its row; nothing is reloaded), the list's count takes in a record added, and `selesai` runs.
// Does nothing for a row that is not there.
#pragma once

#include <gtkmm/widget.h>

#include <functional>

class MasterDataChangeNotifier;

void buka_editor_pelanggan(Gtk::Widget& opener, MasterDataChangeNotifier& notifier, int index,
                           std::function<void()> selesai);
void buka_editor_supplier(Gtk::Widget& opener, MasterDataChangeNotifier& notifier, int index,
                          std::function<void()> selesai);
void buka_editor_kas(Gtk::Widget& opener, MasterDataChangeNotifier& notifier, int index,
                     std::function<void()> selesai);
// Also sums the cost-type totals again over the records as they now stand.
void buka_editor_biaya(Gtk::Widget& opener, MasterDataChangeNotifier& notifier, int index,
                       std::function<void()> selesai);
