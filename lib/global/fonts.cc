#include "global/fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>

#include "core/catat.h"

namespace {

// The icon families the program asks for. Each falls back to the program's own symbol font
// (assets/symbols, drawn by scripts/make-symbols-font.py), which has a symbol at every code point
// the program uses, so a missing icon font shows a plain symbol instead of a box with a hex code.
constexpr const char* kIconFamilies[] = {"Material Icons",      "Feather",  "FontAwesome",
                                         "Font Awesome 5 Free", "anticon",  "Material Design Icons",
                                         "Octicons",            "EvilIcons", "Entypo"};

bool add_dir(FcConfig* config, const std::filesystem::path& dir) {
  if (FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str()))) return true;
  catat::gagal("fonts: could not add " + dir.string());
  return false;
}

// A strong binding: the symbols come right after the asked family, before the default sans.
void add_symbol_fallback(FcConfig* config) {
  static bool done = false;
  if (done) return;
  std::string rules = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>";
  for (const char* family : kIconFamilies)
    rules += std::string("<match target=\"pattern\"><test name=\"family\"><string>") + family +
             "</string></test><edit name=\"family\" mode=\"append\" binding=\"strong\"><string>" +
             kSymbolFamily + "</string></edit></match>";
  rules += "</fontconfig>";
  done = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue);
  if (!done) catat::gagal("fonts: could not set the symbol fallback");
}

}  // namespace

bool registerBundleFonts(const std::string& assetsDir) {
  const std::filesystem::path root(assetsDir);
  FcConfig* config = FcConfigGetCurrent();
  std::error_code ec;
  bool ok = true;
  if (std::filesystem::is_directory(root / "symbols", ec)) {
    if (add_dir(config, root / "symbols")) add_symbol_fallback(config);
  } else {
    catat::gagal("fonts: no symbol font in " + (root / "symbols").string());
  }
  const std::filesystem::path dir = root / "fonts";
  if (!std::filesystem::is_directory(dir, ec)) {
    catat::gagal("fonts: no bundled fonts in " + dir.string() + "; using the packaged fonts and " + kSymbolFamily);
    ok = false;
  } else if (!add_dir(config, dir)) {
    ok = false;
  }
  // Text may have been drawn already (the runner's window); make the toolkit's font map look again.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  return ok;
}
