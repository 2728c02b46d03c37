// How the four master lists open their record editors.
#pragma once

#include <gtkmm/widget.h>

#include <functional>

class MasterDataChangeNotifier;

// Opens the editor of the list's kind ("pelanggan", "supplier", "kas" or "biaya") over `opener`:
// for a new record when `index` is -1, else for the record at that row of the list's records.
// When the editor has closed, whatever its result, the grid rows are rebuilt from the records (a
// saved new record stands at the top, a saved edit at its row; nothing is reloaded), the
// cost-type totals are summed again, and `selesai` runs. Does nothing for another kind or a row
// that is not there.
void buka_editor_master(Gtk::Widget& opener, MasterDataChangeNotifier& notifier, int index,
                        std::function<void()> selesai);
