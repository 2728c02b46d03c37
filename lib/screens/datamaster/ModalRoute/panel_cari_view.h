// What the search and filter dialogs of the lists share: the panel's place (500 wide at the top
// right of the opener's window, below its title row) and its pill-shaped buttons.
#pragma once

#include <gtkmm/button.h>

#include <string>

#include "global/shared_controls_view.h"

// A pill button with an icon of the Material font in front of its caption; the caption is also
// the button's name.
Gtk::Button* tombol_pil(const std::string& caption, unsigned icon, const std::string& colour);

// Sizes the panel and puts it at the top right of the window it belongs to, `pad` from the right
// edge and 56 + `pad` below the top.
void letakkan_panel(ModalDialogRoute& panel, double pad);
