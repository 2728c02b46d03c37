/*
 * Builds the search panel and passes the user's choices to the list's notifier. The column goes
 * there as soon as it is picked, while the text stays in the shared entry buffer until cari copies
 * it over. The dialog closes with true only through cari, which tells the opener that there is a
 * new search to load.
 */
#include "screens/datamaster/dialog_cari_view.h"

#include <gtkmm.h>

#include "global/gaya_view.h"
#include "global/responsive.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/panel_cari_view.h"

DialogCari::DialogCari(Gtk::Widget& context, MasterDataChangeNotifier& notifier,
                       std::vector<Kolom> kolom, const std::string& lain,
                       Glib::RefPtr<Gtk::EntryBuffer> keycariController)
    : ModalDialogRoute(context), notifier_(notifier), buffer_(std::move(keycariController)) {
  set_title("Cari");
  const double pad = defaultPadding(context);

  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  panel->set_border_width(guint(pad));
  // The panel with its border comes to 500 pixels: a padding of 16 asks for 468 here.
  panel->set_size_request(500 - 2 * int(pad), -1);

  auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  baris->pack_start(*Gtk::make_managed<Gtk::Label>("Cari Berdasarkan : "), false, false);
  auto* pilihan = Gtk::make_managed<Gtk::ComboBoxText>();
  pilihan->set_name("cari-berdasarkan");
  pilihan->set_size_request(200, -1);
  // The active column is found by caption in two passes: the first turns keycari_by into its
  // caption, the second selects the entry with that caption. When keycari_by is no offered column,
  // `lain` is looked for instead, and if no caption equals it the box stays without a choice.
  std::string aktif = lain;
  for (auto& [caption, key] : kolom) {
    pilihan->append(key, caption);
    if (key == notifier_.keycari_by) aktif = caption;
  }
  for (auto& [caption, key] : kolom)
    if (caption == aktif) pilihan->set_active_id(key);
  baris->pack_start(*pilihan, false, false);
  panel->pack_start(*baris, false, false);

  auto* label = Gtk::make_managed<Gtk::Label>(notifier_.keycari_by);
  label->set_xalign(0);
  label->set_name("label-keycari");
  panel->pack_start(*label, false, false);
  auto* entry = Gtk::make_managed<Gtk::Entry>(buffer_);
  entry->set_name("keycari");
  entry->set_icon_from_icon_name("system-search", Gtk::ENTRY_ICON_PRIMARY);
  gaya(*entry, "border-radius: 10px;");
  entry->signal_activate().connect([this] { cari(); });
  // typing goes on after the text the dialog opens with, not over it
  entry->signal_grab_focus().connect(
      [entry] { entry->select_region(entry->get_text_length(), entry->get_text_length()); }, true);
  panel->pack_start(*entry, false, false);

  // Connected after the initial selection, so opening the dialog does not write a column into the
  // notifier.
  pilihan->signal_changed().connect([this, pilihan, label] {
    const auto key = pilihan->get_active_id();
    // The id is empty while nothing is selected; the notifier then keeps its column.
    if (key.empty()) return;
    notifier_.set_keycari_by(key);
    label->set_text(notifier_.keycari_by);
  });

  auto* tombol = tombol_panel("Cari", [this] { cari(); }, [this] { close(false); });
  tombol->set_margin_top(int(pad / 2));
  panel->pack_start(*tombol, false, false);
  add(*panel);

  letakkan_panel(*this, pad);
  set_focus(*entry);
}

bool DialogCari::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {  // leaves like "Cancel": no reload
    close(false);
    return true;
  }
  return ModalDialogRoute::on_key_press_event(event);
}

void DialogCari::cari() {
  // A new search starts at page 1, since the old page number may lie beyond the new result.
  notifier_.halaman = 1;
  notifier_.keycari = buffer_->get_text();
  // Closing comes last, so the page and text are in place when the opener learns of the result.
  close(true);
}
