#pragma once
// Whether a window shows its texts whole: the captions, titles, column headers and check boxes a
// screen lays out at a given window size. Window tests of the screens at 1200 x 700 use it.
#include <gtkmm/window.h>

#include <string>
#include <vector>

namespace vrtest {

// Every text the window shows cut, each as "\"text\" how" with the room it needs and the room it
// has: a label that ends in an ellipsis (unless its tooltip shows the whole text: a value, not a
// caption), one narrower or lower than its text (a grid's column header included), or one that
// a scrolled window shows only in part sideways. Only labels a user can see count: drawn, not
// turned on its side, not on a hidden page or in a closed revealer, in containers given room.
// The cells of a grid are drawn text, not labels: their ellipsis is the grid's design.
std::vector<std::string> teks_terpotong(Gtk::Window& window);

}  // namespace vrtest
