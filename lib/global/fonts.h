// The program's own fonts: "Ubuntu" (regular, bold) and the icon fonts (Entypo, Material Design
// Icons, FontAwesome, ...), shipped in the bundle's assets/fonts/ (scripts/fetch-fonts.sh puts them
// there). Where they are missing, the CSS themes fall back to Cantarell or DejaVu Sans, and every
// icon family falls back to the program's own symbol font in assets/symbols/ (committed).
//
// Use: the application entry (lib/main.cc) calls registerBundleFonts(<assets dir>) once, before it
// builds the first screen; applyTheme() (global/theme_view.h) then finds the families.
#pragma once

#include <string>

#include "core/font_family.h"  // fontFamilyAvailable

// The family of the symbol font that stands in for a missing icon font.
inline constexpr const char* kSymbolFamily = "VarnoRetail Symbols";

// Adds every font file in <assetsDir>/fonts and <assetsDir>/symbols to this process's fontconfig
// set (nothing is installed for other programs) and makes each icon family fall back to the
// symbol font. Returns false, with one line on standard error, when the fetched fonts are missing
// or cannot be added (the symbols still stand in). Safe to call more than once.
bool registerBundleFonts(const std::string& assetsDir);
