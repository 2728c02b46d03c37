// The filter dialog of the customer and supplier lists: the panel of the search dialog (top right
// of the window) with the list's filter fields. Every change goes straight into the list's
// notifier; "Filter" sets page 1 and closes with true, after which the list reloads; "Cancel" and
// Escape close with false and the list stays as it is.
//
// The customer list filters by province, city and district: each field suggests the entries of
// the region above it and stores the chosen entry's code (or, while typing, the text itself). The
// supplier list's area field suggests the suppliers' cities and stores its text in filter_area; the
// list then keeps the suppliers whose city holds that text.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrycompletion.h>
#include <gtkmm/liststore.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "global/shared_controls_view.h"
#include "providers/app_state.h"
#include "screens/datamaster/ModalRoute/dialog_filter_saran.h"

class MasterDataChangeNotifier;

// A captioned one-line field whose suggestions drop down while the user types.
class KolomSaran : public Gtk::Box {
 public:
  using Tawaran = std::function<std::vector<saran_filter::Entri>(const std::string& ketik)>;

  // `ketik` receives the text after every edit by the user, `pilih` the chosen suggestion.
  KolomSaran(const std::string& caption, const std::string& name, Tawaran tawaran,
             std::function<void(const std::string& teks)> ketik,
             std::function<void(const saran_filter::Entri& dipilih)> pilih);

  // Shows a text without counting it as typed.
  void tampilkan(const std::string& teks);
  Gtk::Entry& entry() { return entry_; }

 private:
  void isi_saran();

  struct Kolom : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> nama, kode;
    Kolom() { add(nama), add(kode); }
  } kolom_;
  Gtk::Entry entry_;
  Glib::RefPtr<Gtk::ListStore> model_;
  Glib::RefPtr<Gtk::EntryCompletion> completion_;
  Tawaran tawaran_;
  bool diam_ = false;  // set while the text is put in by the program
};

class DialogFilter : public ModalDialogRoute {
 public:
  // What puts a list kind's fields into the panel; the kind's list screen names its own.
  using Isi = void (DialogFilter::*)(Gtk::Box& panel);
  DialogFilter(Gtk::Widget& context, MasterDataChangeNotifier& notifier, Isi isi);

  void isi_pelanggan(Gtk::Box& panel);
  void isi_supplier(Gtk::Box& panel);

 protected:
  bool on_key_press_event(GdkEventKey* event) override;

 private:

  MasterDataChangeNotifier& notifier_;
  AppState app_state_;  // the page's message holder, dropped with the dialog
};

// The filter button of a list: opens the dialog with the fields `isi` puts in over `list` and,
// after "Filter", runs `diterapkan` (the list reloads the stored page, now 1).
void buka_filter(DialogFilter::Isi isi, Gtk::Widget& list, MasterDataChangeNotifier& notifier,
                 std::function<void()> diterapkan);
