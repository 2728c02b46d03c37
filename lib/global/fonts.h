// The program's own fonts: "Ubuntu" (regular, bold) and the icon fonts (Entypo, Material Design
// Icons, FontAwesome, ...), shipped in the bundle's assets/fonts/ (scripts/fetch-fonts.sh puts them
// there). Where they are missing, the CSS themes fall back to Cantarell or DejaVu Sans.
//
// Use: the application entry (lib/main.cc) calls registerBundleFonts(<assets dir>) once, before it
// builds the first screen; applyTheme() (global/theme_view.h) then finds the families.
#pragma once

#include <string>

#include "core/font_family.h"  // fontFamilyAvailable

// Adds every font file in <assetsDir>/fonts to this process's fontconfig set (nothing is
// installed for other programs). Returns false, with one line on standard error, when the
// directory is missing or cannot be added. Safe to call more than once.
bool registerBundleFonts(const std::string& assetsDir);
