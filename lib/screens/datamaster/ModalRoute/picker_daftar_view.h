// The frame of the pickers that choose from a paged list kind (the sale-invoice search, the
// customer search): a menu column on the left, a bar with "Exit", the search field, "Cari" and
// "Pilih", and the list's grid with its loading layer, error box, summary line and pager. The
// picker owns the list engine and says what the menu holds and what choosing does; the frame
// draws the engine's state on every notification and focuses the first row after a load.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/listbox.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/wajib.h"
#include "global/async.h"
#include "global/datagrid/datagrid_view.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

class PickerDaftar : public Gtk::Box {
 public:
  struct Setelan {
    std::string hint;  // of the search field
    // The rows of the last load and an identity of the grid source they come from (`untuk`).
    std::function<const std::vector<BarisGrid>*()> baris{};
    std::function<const void*()> sumber{};
    std::function<std::string()> ringkasan{};  // the summary line after a good load; none: no line
    Wajib<void(), "keluar"> keluar;
    Wajib<void(), "cari"> cari;
    Wajib<void(), "pilih"> pilih;
    std::function<void(const std::string& kunci)> menu_dipilih{};
  };

  PickerDaftar(MasterDataChangeNotifier& notifier, Setelan setelan);

  // The frame (managed) of the list kind K of `notifier`, whose grid source gives the rows: the
  // setting's `baris` and `sumber` are made here.
  template <class K>
  static PickerDaftar* untuk(MasterDataChangeNotifier& notifier, Setelan setelan) {
    auto& j = notifier.jenis<K>();
    setelan.baris = [&j] { return &j.sumber->rows(); };
    setelan.sumber = [&j]() -> const void* { return j.sumber.get(); };
    return Gtk::make_managed<PickerDaftar>(notifier, std::move(setelan));
  }

  DataGrid& grid() { return grid_; }
  Gtk::Entry& search_entry() { return cari_; }
  Gtk::Box& bar() { return bar_; }

  // The menu entries (key, text) with the one whose key is `aktif` highlighted.
  void set_menu(const std::vector<std::pair<std::string, std::string>>& entri, const std::string& aktif);
  // The grid takes the focus with its first row selected once the running load has ended.
  void fokus_setelah_muat();
  // Escape on release closes, Ctrl+F (or Meta+F) empties and focuses the search field: true when
  // the key was one of them.
  bool kunci(GdkEventKey* event, bool lepas);
  void refresh();

 private:
  void fokus_ke_grid();

  MasterDataChangeNotifier& n_;
  Setelan s_;
  bool fokus_grid_ = true;
  const void* sumber_tampil_ = nullptr;
  bool error_tampil_ = false;
  Lifetime lifetime_;

  Gtk::ListBox menu_;
  Gtk::Box kanan_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Entry cari_;
  DataGrid grid_;
};

// Places a full-window picker `jumlah_border` from the left and top of the window of `context`,
// filling the rest of it less that margin on each side.
void letakkan_picker(Gtk::Window& picker, Gtk::Widget& context);
