/*
 * Checks that the colour functions work out their value on each call from a theme name, passed in
 * or read from the global theme. Names are matched exactly, and one that is not known falls back
 * to green. A colour is one 32-bit number with alpha in the top byte, which Argb also prints as
 * CSS.
 */
#include <gtest/gtest.h>

#include "global/color_constants.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"

TEST(Palette, ThemeSwitchChangesValuesAtOnce) {
  // The theme is global, so it is put back at the end; EXPECT does not leave the test on failure,
  // so that line is still reached.
  const std::string saved = theme;
  theme = "light";
  EXPECT_EQ(secondaryColor(), Argb(0xFFFFFFFF));
  EXPECT_EQ(boxmaster(), (std::vector<BoxShadow>{{0x809E9E9E, 0, 0, 1, 6}}));
  theme = "green";
  EXPECT_EQ(secondaryColor(), Argb(0xFF06231D));
  EXPECT_EQ(boxmaster(), (std::vector<BoxShadow>{{0x809E9E9E, 0, 0, 8, 14}}));
  globaltheme().maximized = true;
  EXPECT_TRUE(boxmaster().empty());
  globaltheme().maximized = false;
  theme = saved;
}

TEST(Palette, UnknownThemeNameBehavesAsGreen) {
  for (const char* name : {"", "Dark", "blue", "green "}) {
    EXPECT_EQ(bgColor(name), bgColor("green")) << name;
    EXPECT_EQ(cardformColor(name), Argb(0xFF243532)) << name;
    EXPECT_EQ(border_radius_20dark_0ligt(name), 20) << name;
  }
}

TEST(Palette, DerivedAndMisnamedValues) {
  struct Case { Argb got, want; const char* what; };
  const Case cases[] = {
      {white("light"), 0x8A000000, "white is black 54% in light"},
      {white26("dark"), 0x3DFFFFFF, "white26 is white 24% in dark"},
      {color_text_menu("light"), white("light"), "menu text follows white in light"},
      {color_text_menu("green"), 0x8AFFFFFF, "menu text is white 54% in green"},
      {contextmenu_hover("green"), 0xFF092F27, "hover follows secondaryColor2 of green"},
      {colorpagefooter("dark"), 0x1A9E9E9E, "grey at 10%"},
      {colorpagefooter("green"), 0x1A4CAF50, "green at 10%"},
      {colorpagefooter("light"), 0x00000000, "transparent"},
      {grey_with_capacity_0_5("light"), 0x80000000, "black at 50%"},
      {grey_with_capacity_1("light"), 0xB3000000, "black at 70%"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got.value, c.want.value) << c.what;
}

TEST(Palette, CssForms) {
  EXPECT_EQ(Argb(0xFF212121).css(), "rgba(33,33,33,1)");
  // Alpha is scaled from 0..255 to 0..1 and cut to three decimals: 0x8A is 138, and 138 / 255 =
  // 0.541.
  EXPECT_EQ(Argb(0x8A000000).css(), "rgba(0,0,0,0.541)");
  EXPECT_EQ(Argb(0x00000000).css(), "rgba(0,0,0,0)");
  EXPECT_EQ(Argb(0xFF06231D).hexRgb(), "#06231d");
}
