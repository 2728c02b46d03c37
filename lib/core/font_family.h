// Whether a font family is there to draw with.
#pragma once

#include <string>

// True when fontconfig has a font of exactly this family (the bundle's fonts count once
// registerBundleFonts of global/fonts.h has added them).
bool fontFamilyAvailable(const std::string& family);
