// Small look helpers of the screens: per-widget CSS, markup and icon-font glyphs.
#pragma once

#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include <string>

#include "global/color_constants.h"

// Adds CSS rules for `widget` itself ("background-color: ...; border-radius: 4px"). Rules given
// later win over earlier ones of the same property.
void gaya(Gtk::Widget& widget, const std::string& rules);
// Pango markup escaping.
std::string teks_markup(const std::string& text);
// A label showing one glyph of an icon font.
Gtk::Label* ikon(const std::string& family, unsigned codepoint, double size, Argb color, int weight = 400);
// Markup of a text in a colour, size (pt) and weight.
std::string markup(const std::string& text, Argb color, double size = 0, bool bold = false);
