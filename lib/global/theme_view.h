// The three looks of the program as CSS providers on the default screen: "light" on the toolkit's
// light base, "dark" and "green" on its dark base (green differs only through its palette values).
//
// Use: call applyTheme(currentTheme()) once before the first window is shown and again from every
// notification of GlobalChangeNotifier (the theme may have changed). A call with the theme already
// in place does nothing. Screens that paint with palette values (global/color_constants.h) read
// them while drawing, so a redraw after the switch shows the new colours.
//
// Style classes the themes give a look to, beyond the plain widgets:
//   "card"           a framed panel (card colour, corner radius, shadow)
//   "dialog-box"     the body of a message dialog or a modal panel (dialog background)
//   "dialog-title"   its title line
//   "primary"        a button filled with the theme's primary colour
//   "toolbar-icon"   an icon glyph in the toolbar colour (color_text_menu)
//   "search-result"  the line under a list that reports its active search
//   "aksi-hijau", "aksi-abu", "aksi-teal", "aksi-keluar", "aksi-pilih"
//                    a button on a ground of its own, its caption white in every theme
//   "pesan-galat"    a message that something failed, on red
// and the classes of single screens and shared widgets (date range picker, data grid, document
// grids, pills, login cards, side menu, ...), listed with their rules in theme_view.cc. Screens
// take their colours from these classes, not from rules of their own, so a theme switch reaches
// every screen at once.
#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <string>

#include "global/color_constants.h"

void applyTheme(const std::string& theme);

// For a screen that paints with palette values (markup, its own CSS, drawn tiles): runs `gambar`
// after each notification of GlobalChangeNotifier that comes with another theme, as long as
// `layar` lives, so that the screen open during "Change Theme" redraws in the new palette. Other
// notifications (a menu choice, the login state) do nothing here.
void ikuti_tema(Gtk::Widget& layar, std::function<void()> gambar);

// Colours of the classes above that code also draws with (markup, text tags); the same in every
// theme.
Argb aksi_hijau();  // the ground of "aksi-hijau", and the titles beside such buttons
Argb aksen_teal();  // the ground of "aksi-teal", and the headings of the item editor's price cards
// The marks of the receipt code editor, laid over the PHP colouring of its dark scheme (which it
// keeps in every theme).
Argb kode_tag();
Argb kode_petik();
Argb kode_void();
Argb kode_print();
