#pragma once
// How readable a screen is as drawn: the contrast between what a widget shows and the ground it
// stands on, measured on the pixels of the window, in any theme. Window tests of every screen use
// it (tests/ui/theme_*_test.cc).
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

namespace vrtest {

// The contrast ratio (1 to 21), as drawn, between the commonest colour of the widget's area (its
// ground) and the colour in it that stands out most from that (the core of its glyph or text).
// `inset` pixels are left out at each edge (a field's frame). 0 when the widget is not on screen.
double drawn_contrast(Gtk::Widget& widget, int inset = 0);

// Every text that the window shows now and that stands out from its ground by less than it
// should: captions (labels) and icon buttons with a tooltip by less than `minimum`, values in
// fields (entries) by less than `minimum_isi`. Only visible, sensitive, drawn widgets count, where
// they lie inside the part of their scrolled window that shows. Each as "kind \"text\" ratio".
// Widgets made insensitive look dimmed on purpose and are passed over.
std::vector<std::string> teks_kurang_kontras(Gtk::Window& window, double minimum = 3.0, double minimum_isi = 4.5);

// Switches the program's theme as "Change Theme" does, and lets the window settle.
void pakai_tema(const std::string& name);

}  // namespace vrtest
