/*
 * Gives the search and filter dialogs their common buttons and their place on screen. Widgets are
 * created as managed, so the container they are packed into owns them; the row returned by
 * tombol_panel has to be packed by its caller.
 */
#include "screens/datamaster/ModalRoute/panel_cari_view.h"

#include <gtkmm.h>

#include "global/gaya_view.h"

namespace {

Gtk::Button* tombol_pil(const std::string& caption, unsigned icon, const char* kelas) {
  auto* b = Gtk::make_managed<Gtk::Button>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*ikon("Material Icons", icon, 14, Argb(0xFFFFFFFF)), false, false);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup(caption, Argb(0xFFFFFFFF)));
  row->pack_start(*label, false, false);
  b->add(*row);
  b->set_name(caption);
  b->get_style_context()->add_class(kelas);
  return b;
}

}  // namespace

Gtk::Box* tombol_panel(const std::string& setuju, std::function<void()> on_setuju, std::function<void()> on_batal) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* ok = tombol_pil(setuju, 0xE5CA, "pil-setuju");
  auto* batal = tombol_pil("Cancel", 0xE5C9, "pil-batal");
  ok->signal_clicked().connect(std::move(on_setuju));
  batal->signal_clicked().connect(std::move(on_batal));
  row->pack_start(*ok, false, false);
  row->pack_start(*batal, false, false);
  return row;
}

// The panel's transient parent must be set before this call, or the panel is styled and sized but
// not moved.
void letakkan_panel(ModalDialogRoute& panel, double pad) {
  gaya(panel, "background-color: " + black().css() + "; border-radius: " +
                  std::to_string(int(border_radius_20dark_0ligt())) +
                  "px; box-shadow: 0 0 14px 8px rgba(128,128,128,0.5);");
  if (auto* parent = panel.get_transient_for()) {
    int x, y, w, h;
    parent->get_position(x, y);
    parent->get_size(w, h);
    // The 500 must equal the default width below, or the right margin is off. With a 1200 wide
    // parent at (100, 50) and `pad` 16, the panel goes to x = 100 + 1200 - 500 - 16 = 784 and y =
    // 50 + 56 + 16 = 122.
    panel.move(x + w - 500 - int(pad), y + 56 + int(pad));
  }
  panel.set_default_size(500, -1);
}
