/*
 * Marks a button's shape and chosen state with style classes, leaving colours to the stylesheet.
 */
#include "screens/setting/setting_look_view.h"

#include <gtkmm/stylecontext.h>

void pil(Gtk::Button& button, bool aktif, bool bulat) {
  auto style = button.get_style_context();
  style->add_class("pil");
  if (bulat) style->add_class("bulat");
  if (aktif) style->add_class("aktif");
  else style->remove_class("aktif");
}
