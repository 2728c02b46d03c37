/*
 * Gives the shipping dialogs a common frame and title bar.
 */
#include "screens/transaksi/pengiriman/panel_pengiriman_view.h"

#include <gtkmm.h>

#include "global/gaya_view.h"

void atur_panel_pengiriman(Gtk::Window& dialog, int lebar, int tinggi) {
  auto screen = Gdk::Screen::get_default();
  lebar = std::min(lebar, screen->get_width());
  tinggi = std::min(tinggi, screen->get_height());
  dialog.set_default_size(lebar, tinggi);
  // A window that cannot be resized follows its size request rather than its default size, so
  // without this the panel would shrink to its contents.
  dialog.set_size_request(lebar, tinggi);
  dialog.set_resizable(false);
  // The parent has to be set before this call; a dialog without one is centred on the screen.
  dialog.set_position(dialog.get_transient_for() ? Gtk::WIN_POS_CENTER_ON_PARENT : Gtk::WIN_POS_CENTER);
  dialog.get_style_context()->add_class("dialog-box");
}

// The bar is a managed widget: the container the caller packs it into takes ownership.
Gtk::Box& bar_judul_pengiriman(const std::string& judul, std::function<void()> kembali) {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->add(*ikon("Material Icons", 0xE5C4, 20, white()));  // arrow_back
  back->set_relief(Gtk::RELIEF_NONE);
  back->set_can_focus(false);
  back->set_name("kembali");
  back->set_tooltip_text("Kembali");
  back->signal_clicked().connect(std::move(kembali));
  bar->pack_start(*back, false, false);
  auto* title = Gtk::make_managed<Gtk::Label>(judul);
  title->get_style_context()->add_class("dialog-title");
  title->set_xalign(0);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  bar->pack_start(*title, true, true);
  return *bar;
}
