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
#pragma once

#include <string>

void applyTheme(const std::string& theme);
