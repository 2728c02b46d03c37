// The theme palette: the named colours, corner radii, insets and shadows every screen takes its look
// from. The theme is the configuration value `theme` of section [global]: "dark", "light", and any
// other name (the switch on the home screen only produces "green") counts as green.
//
// Each value is a function that looks at the theme of the moment every time it is called; nothing is
// cached, so a redraw after a theme switch shows the new look at once. Each value also has an
// overload taking the theme name, for code that builds the look of a given theme (the CSS themes).
//
// Some names do not describe their value (`white` is black 54% in the light theme, `white26` is
// white 24% in the dark and green themes); they are kept because every screen uses them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A colour as 0xAARRGGBB (alpha first).
struct Argb {
  uint32_t value = 0;

  constexpr Argb() = default;
  constexpr Argb(uint32_t v) : value(v) {}

  constexpr int alpha() const { return int(value >> 24); }
  constexpr int red() const { return int((value >> 16) & 0xFF); }
  constexpr int green() const { return int((value >> 8) & 0xFF); }
  constexpr int blue() const { return int(value & 0xFF); }
  constexpr double opacity() const { return alpha() / 255.0; }

  // The same colour with alpha round(255 * opacity).
  Argb withOpacity(double opacity) const;
  // "rgba(r,g,b,a)" for GTK CSS and Pango.
  std::string css() const;
  // "#rrggbb" without alpha, for Pango markup foreground colours.
  std::string hexRgb() const;

  friend constexpr bool operator==(Argb a, Argb b) { return a.value == b.value; }
};

struct BoxShadow {
  Argb color;
  double offsetX = 0, offsetY = 0;
  double spreadRadius = 0, blurRadius = 0;
  friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

enum class PaletteTheme { dark, light, green };
PaletteTheme paletteTheme(std::string_view themeName);

// The configuration value `theme` of the moment.
std::string currentTheme();

// ---- colours ----------------------------------------------------------------
#define VR_PALETTE_COLOR(name) \
  Argb name();                 \
  Argb name(std::string_view theme);
VR_PALETTE_COLOR(bgColor)
VR_PALETTE_COLOR(secondaryColor)
VR_PALETTE_COLOR(secondaryColor2)
VR_PALETTE_COLOR(secondaryColor3)
VR_PALETTE_COLOR(secondaryColor4)
VR_PALETTE_COLOR(secondaryColor5)
VR_PALETTE_COLOR(greycolor)
VR_PALETTE_COLOR(cardformColor)
VR_PALETTE_COLOR(greenColor)
VR_PALETTE_COLOR(greenColor_Header)
VR_PALETTE_COLOR(warna_panel_serialnumber)
VR_PALETTE_COLOR(header_col_xlsimport)
VR_PALETTE_COLOR(color_border_import_xls)
VR_PALETTE_COLOR(contextmenu_hover)
VR_PALETTE_COLOR(list_selected)
VR_PALETTE_COLOR(colorpagefooter)
VR_PALETTE_COLOR(white)
VR_PALETTE_COLOR(black)
VR_PALETTE_COLOR(white70)
VR_PALETTE_COLOR(white54)
VR_PALETTE_COLOR(black54)
VR_PALETTE_COLOR(white26)
VR_PALETTE_COLOR(color_text_menu)
VR_PALETTE_COLOR(grey_with_capacity_0_5)
VR_PALETTE_COLOR(grey_with_capacity_1)
VR_PALETTE_COLOR(Red)
VR_PALETTE_COLOR(color_btn_baru)
VR_PALETTE_COLOR(warna_versi)  // the version under the program's name: orange that reads on the menu
#undef VR_PALETTE_COLOR

// The colour of cards and card-like pages in the theme: white in the light theme (whose
// `cardformColor` is black, under black 54 % text), `cardformColor` in the others.
Argb themeCardColor();
Argb themeCardColor(std::string_view theme);

// ---- shapes and spacings -------------------------------------------------------
// Corner radius on all corners.
double border_radius_5dark_0ligt();
double border_radius_5dark_0ligt(std::string_view theme);
double border_radius_20dark_0ligt();
double border_radius_20dark_0ligt(std::string_view theme);
// Inset on all sides.
double edge_dark10_light10();
double edge_dark10_light10(std::string_view theme);
// The shadow under the framed panel of list and report screens; none while the screens are
// maximised (`maximized` of GlobalChangeNotifier).
std::vector<BoxShadow> boxmaster();
std::vector<BoxShadow> boxmaster(std::string_view theme, bool maximized);
