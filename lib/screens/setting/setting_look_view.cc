#include "screens/setting/setting_look_view.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace {

void pasang_css() {
  static bool terpasang = false;
  if (terpasang) return;
  terpasang = true;
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "button.pil { background: #616161; border-color: #616161; }"
      "button.pil.bulat { border-radius: 16px; }"
      "button.pil.aktif { background: #E53935; border-color: #E53935; }"
      "button.pil label { color: #FFFFFF; }"
      "button.pil.aktif label { font-weight: bold; }");
  // above the themes' own button rules
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), css,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 20);
}

}  // namespace

void pil(Gtk::Button& button, bool aktif, bool bulat) {
  pasang_css();
  auto style = button.get_style_context();
  style->add_class("pil");
  if (bulat) style->add_class("bulat");
  if (aktif) style->add_class("aktif");
  else style->remove_class("aktif");
}
