#include "global/fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <iostream>

bool registerBundleFonts(const std::string& assetsDir) {
  const std::filesystem::path dir = std::filesystem::path(assetsDir) / "fonts";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "fonts: no bundled fonts in " << dir.string() << "; using the packaged fonts"
              << std::endl;
    return false;
  }
  FcConfig* config = FcConfigGetCurrent();
  if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str()))) {
    std::cerr << "fonts: could not add " << dir.string() << std::endl;
    return false;
  }
  // Text may have been drawn already (the runner's window); make the toolkit's font map look again.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  return true;
}
