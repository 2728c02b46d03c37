#pragma once
// Looks the settings screens share.
#include <gtkmm/button.h>

// A pill button: red when chosen, grey otherwise, its caption white in every theme. `bulat` gives
// it round ends (page switches); without it the corners stay square (page numbers).
void pil(Gtk::Button& button, bool aktif, bool bulat = true);
