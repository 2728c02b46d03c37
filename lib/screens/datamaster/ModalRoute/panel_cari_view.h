// What the search and filter dialogs of the lists share: the panel's place (500 wide at the top
// right of the opener's window, below its title row) and its pill-shaped buttons.
#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

#include "global/shared_controls_view.h"

// The row of the two pill buttons: `setuju` ("Cari", "Filter") with a check icon in blue and
// "Cancel" with a cancel icon in red. Each button is named by its caption.
Gtk::Box* tombol_panel(const std::string& setuju, std::function<void()> on_setuju, std::function<void()> on_batal);

// Sizes the panel, gives it the panel's look (background `black`, the theme's corner radius, a grey
// shadow) and puts it at the top right of the window it belongs to, `pad` from the right edge and
// 56 + `pad` below the top.
void letakkan_panel(ModalDialogRoute& panel, double pad);
