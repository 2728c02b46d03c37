/*
 * Resolves each look value by theme name: the name maps to one of three palettes, and `pick`
 * returns the matching entry of a dark, light, green triple. The colours come from one macro table
 * that generates two functions per row, one for a given theme and one for the current theme.
 * Radii, insets and shadows follow the same pattern by hand. Entries may call each other because
 * the header declares them all beforehand.
 */
#include "global/color_constants.h"

#include "global/config.h"
#include "global/globalchangenotifier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Named colours the palette is written in.
constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kBlack = 0xFF000000;
constexpr Argb kGrey = 0xFF9E9E9E;
constexpr Argb kRed = 0xFFF44336;
constexpr Argb kDeepOrange = 0xFFFF5722;
constexpr Argb kYellowAccent = 0xFFFFFF00;
constexpr Argb kBlue = 0xFF2196F3;
constexpr Argb kGreen = 0xFF4CAF50;
constexpr Argb kTransparent = 0x00000000;
// The number in these names is the opacity in percent, held in the top byte: 0xB3 is 179, and 179
// / 255 is about 70%.
constexpr Argb kWhite70 = 0xB3FFFFFF;
constexpr Argb kWhite54 = 0x8AFFFFFF;
constexpr Argb kWhite24 = 0x3DFFFFFF;
constexpr Argb kBlack87 = 0xDD000000;
constexpr Argb kBlack54 = 0x8A000000;
constexpr Argb kBlack26 = 0x42000000;

// The three choices share one type. The colour table names Argb explicitly so that plain hex
// numbers convert; other callers let it be deduced. All three are evaluated before the choice is
// made.
template <typename T>
T pick(std::string_view theme, T dark, T light, T green) {
  switch (paletteTheme(theme)) {
    case PaletteTheme::dark: return dark;
    case PaletteTheme::light: return light;
    case PaletteTheme::green: break;
  }
  return green;
}

}  // namespace

// Replaces the alpha instead of scaling it. 0.5 gives lround(127.5) = 128, so opaque grey becomes
// 0x809E9E9E. The clamp keeps the result within one byte, which the shift relies on.
Argb Argb::withOpacity(double opacity) const {
  auto a = uint32_t(std::lround(255.0 * std::clamp(opacity, 0.0, 1.0)));
  return Argb((a << 24) | (value & 0x00FFFFFF));
}

std::string Argb::css() const {
  char buf[64];
  // Three significant digits suffice for an alpha in 255 steps: 0x8A is 138 / 255 and prints as
  // 0.541.
  std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3g)", red(), green(), blue(), opacity());
  return buf;
}

std::string Argb::hexRgb() const {
  // Exactly '#', six digits and the terminator; the mask below keeps the number to six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", unsigned(value & 0xFFFFFF));
  return buf;
}

// The match is exact and case sensitive, so "Dark" or an empty name ends up green.
PaletteTheme paletteTheme(std::string_view themeName) {
  if (themeName == "dark") return PaletteTheme::dark;
  if (themeName == "light") return PaletteTheme::light;
  return PaletteTheme::green;
}

std::string currentTheme() { return ::theme; }

// The parameter `theme` is visible to the colour expressions of a row. They run on each call, so a
// row must not refer to itself, directly or through another row.
#define VR_PALETTE_COLOR(name, dark, light, green)                                    \
  Argb name(std::string_view theme) { return pick<Argb>(theme, dark, light, green); } \
  Argb name() { return name(currentTheme()); }

// Columns are dark, light, green. A row may borrow from another under a fixed theme:
// `color_text_menu` takes white("light") in its light column, which is black 54%.
VR_PALETTE_COLOR(bgColor, 0xFF212121, 0xFFFFFFFF, 0xFF051C18)
VR_PALETTE_COLOR(secondaryColor, 0xFF292929, kWhite, 0xFF06231D)
VR_PALETTE_COLOR(secondaryColor2, 0xFF191919, kWhite, 0xFF092F27)
VR_PALETTE_COLOR(secondaryColor3, 0xBE191919, kWhite, 0xFF092F27)
VR_PALETTE_COLOR(secondaryColor4, 0x3E404040, kWhite, 0xFF092F27)
VR_PALETTE_COLOR(secondaryColor5, 0x63404040, kWhite, 0xFF092F27)
VR_PALETTE_COLOR(greycolor, 0xFF1E1E1E, kWhite, 0xFF051C18)
VR_PALETTE_COLOR(cardformColor, kBlack, kBlack, 0xFF243532)
VR_PALETTE_COLOR(greenColor, 0xFF6BAB58, 0xFFFF9D00, 0xFF6BAB58)
VR_PALETTE_COLOR(greenColor_Header, 0x29009889, 0x60F0F0F0, 0x29009889)
VR_PALETTE_COLOR(warna_panel_serialnumber, 0xFF393939, kWhite, 0xFF393939)
VR_PALETTE_COLOR(header_col_xlsimport, 0xFF404946, 0xFF9FCCD9, 0xFF404946)
VR_PALETTE_COLOR(color_border_import_xls, 0x1AFFFFFF, 0x1A000000, 0x1AFFFFFF)
VR_PALETTE_COLOR(contextmenu_hover, secondaryColor2("dark"), 0xFFC8C8C8, secondaryColor2("green"))
VR_PALETTE_COLOR(list_selected, 0x1440FFA6, 0x3DC8FF00, 0x1440FFA6)
VR_PALETTE_COLOR(colorpagefooter, kGrey.withOpacity(0.1), kTransparent, kGreen.withOpacity(0.1))
VR_PALETTE_COLOR(white, kWhite, kBlack54, kWhite)
VR_PALETTE_COLOR(black, kBlack, kWhite, kBlack)
VR_PALETTE_COLOR(white70, kWhite70, kBlack87, kWhite70)
VR_PALETTE_COLOR(white54, kWhite54, kBlack54, kWhite54)
VR_PALETTE_COLOR(black54, kBlack54, kWhite54, kBlack54)
VR_PALETTE_COLOR(white26, kWhite24, kBlack26, kWhite24)
VR_PALETTE_COLOR(color_text_menu, white54("dark"), white("light"), white54("green"))
VR_PALETTE_COLOR(grey_with_capacity_0_5, kGrey.withOpacity(0.5), kBlack.withOpacity(0.5),
                 kGrey.withOpacity(0.5))
VR_PALETTE_COLOR(grey_with_capacity_1, kGrey, kBlack.withOpacity(0.7), kGrey)
VR_PALETTE_COLOR(Red, kRed, kDeepOrange, kRed)
VR_PALETTE_COLOR(color_btn_baru, kBlue, kYellowAccent, kBlue)
VR_PALETTE_COLOR(warna_versi, 0xFFFF9800, 0xFFA85400, 0xFFFF9800)
#undef VR_PALETTE_COLOR

Argb themeCardColor(std::string_view theme) { return pick(theme, cardformColor(theme), kWhite, cardformColor(theme)); }
Argb themeCardColor() { return themeCardColor(currentTheme()); }

double border_radius_5dark_0ligt(std::string_view theme) { return pick(theme, 5.0, 0.0, 5.0); }
double border_radius_5dark_0ligt() { return border_radius_5dark_0ligt(currentTheme()); }
double border_radius_20dark_0ligt(std::string_view theme) { return pick(theme, 20.0, 0.0, 20.0); }
double border_radius_20dark_0ligt() { return border_radius_20dark_0ligt(currentTheme()); }
// The inset is 10 in the dark and green themes and 0 in the light one.
double edge_dark10_light10(std::string_view theme) { return pick(theme, 10.0, 0.0, 10.0); }
double edge_dark10_light10() { return edge_dark10_light10(currentTheme()); }

// Yields no shadow or exactly one. Dark and green get the wide one with spread 8 and blur 14,
// light a narrow one with 1 and 6, both in half-transparent grey without offset.
std::vector<BoxShadow> boxmaster(std::string_view theme, bool maximized) {
  if (maximized) return {};
  const Argb shade = kGrey.withOpacity(0.5);
  const BoxShadow wide{shade, 0, 0, 8, 14};
  const BoxShadow narrow{shade, 0, 0, 1, 6};
  return {pick(theme, wide, narrow, wide)};
}

// Reads theme and maximised state anew on each call, so a caller must ask again after either
// changes.
std::vector<BoxShadow> boxmaster() { return boxmaster(currentTheme(), globaltheme().maximized); }
