// Every icon glyph the program uses (scripts/icon-glyphs.txt) is drawn from the font family it is
// asked from, after the bundle's fonts are registered: none falls back to another font or to the
// missing-glyph box. Without the fetched fonts each is drawn from the program's symbol font.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "global/fonts.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// Checks that every glyph of scripts/icon-glyphs.txt is drawn, from the family `dari` names for
// the family it is asked from; returns how many were checked.
int periksa_glyph(const std::function<std::string(const std::string& family)>& dari) {
  std::ifstream list(vrtest::source_dir() + "/scripts/icon-glyphs.txt");
  Gtk::Label label;
  int checked = 0;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    std::string file, family, weight, code;
    std::getline(fields, file, '|'), std::getline(fields, family, '|');
    std::getline(fields, weight, '|'), std::getline(fields, code, '|');
    auto layout = label.create_pango_layout(Glib::ustring(1, gunichar(std::stoul(code, nullptr, 16))));
    Pango::FontDescription font(family + " 20");
    font.set_weight(Pango::Weight(std::stoi(weight)));
    layout->set_font_description(font);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout->gobj()), 0) << family << " U+" << code;
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout->gobj(), 0);
    if (!first || !first->runs) {
      ADD_FAILURE() << family << " U+" << code << " draws nothing";
      continue;
    }
    PangoFontDescription* used = pango_font_describe(static_cast<PangoGlyphItem*>(first->runs->data)->item->analysis.font);
    EXPECT_EQ(std::string(pango_font_description_get_family(used)), dari(family)) << family << " U+" << code;
    pango_font_description_free(used);
    ++checked;
  }
  return checked;
}

}  // namespace

TEST(IconGlyphs, EachIsDrawnFromItsOwnFamily) {
  const std::string assets = vrtest::source_dir() + "/assets";
  if (!std::filesystem::exists(assets + "/fonts/.fetched"))
    GTEST_SKIP() << "fonts not fetched; the program runs on the packaged fallback";
  ASSERT_TRUE(registerBundleFonts(assets));
  EXPECT_GT(periksa_glyph([](const std::string& family) { return family; }), 40);
}

// A first start without a network: no fetched fonts, and every icon is one of the program's own
// drawn symbols, none a box with a hex code.
TEST(IconGlyphs, WithoutTheFetchedFontsEachIsADrawnSymbol) {
  vrtest::hanya_simbol();
  ASSERT_FALSE(fontFamilyAvailable("Material Icons"));
  EXPECT_GT(periksa_glyph([](const std::string&) { return std::string(kSymbolFamily); }), 60);
}
