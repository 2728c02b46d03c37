/*
 * Draws windows, saves them as PNG and reads single pixels back to compare them with the theme's
 * colours, then checks that the bundled fonts resolve. The theme is shared global state: one test
 * sets it before building each window, the other switches it under an open window and puts the old
 * one back at the end. The font test depends on the registration alone and is skipped when the
 * font files are absent.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>

#include "global/color_constants.h"
#include "global/config.h"
#include "global/custom_date_range_picker_view.h"
#include "global/fonts.h"
#include "global/theme_view.h"
#include "support/kontras_view.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// A window with the usual furniture of a screen: labels, fields, buttons, tabs and a card.
struct SampleWindow : Gtk::Window {
  Gtk::Box page{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label title{"Data Pelanggan"}, hint{"Kode dan nama wajib diisi"};
  Gtk::Entry kode, nama;
  Gtk::Box buttons{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button simpan{"Simpan"}, batal{"Batal"};
  Gtk::CheckButton aktif{"Aktif"};
  Gtk::Notebook tabs;
  Gtk::Label tab1{"Umum"}, tab2{"Alamat"}, body1{"Isi umum"}, body2{"Isi alamat"};
  Gtk::Box card{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label cardTitle{"Penjualan hari ini"}, cardValue{"Rp 1.250.000"};

  SampleWindow() {
    set_default_size(480, 380);
    // The border leaves bare page ground along the edges, which is what the test reads at pixel
    // 3,3; a border of 3 or less would put a child there.
    page.set_border_width(16);
    kode.set_text("PLG-0001");
    // This field stays empty so that its placeholder is drawn beside a field that has text.
    nama.set_placeholder_text("Nama pelanggan");
    simpan.get_style_context()->add_class("primary");
    buttons.pack_start(simpan, false, false);
    buttons.pack_start(batal, false, false);
    buttons.pack_start(aktif, false, false);
    tabs.append_page(body1, tab1);
    tabs.append_page(body2, tab2);
    card.get_style_context()->add_class("card");
    card.pack_start(cardTitle, false, false);
    card.pack_start(cardValue, false, false);
    // The list's type is spelled out because the pointers are to different widget classes and
    // would not deduce to a common one.
    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&title, &hint, &kode, &nama, &buttons,
                                                              &tabs, &card})
      page.pack_start(*w, false, false);
    add(page);
  }
};

// Alpha is forced to opaque, so bytes 19 19 19 (hex) become 0xFF191919 whether or not the picture
// has an alpha channel. x and y must lie inside the picture.
Argb pixelAt(const std::string& png, int x, int y) {
  auto pix = Gdk::Pixbuf::create_from_file(png);
  const guint8* p = pix->get_pixels() + y * pix->get_rowstride() + x * pix->get_n_channels();
  return Argb(0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2]);
}

}  // namespace

TEST(ThemeSample, EachThemePaintsItsPageColourAndSwitchesBack) {
  registerBundleFonts(vrtest::source_dir() + "/assets");
  // Page background: white in the light theme, secondaryColor2 in the dark and green themes.
  const std::pair<const char*, Argb> themes[] = {
      {"dark", 0xFF191919}, {"light", 0xFFFFFFFF}, {"green", 0xFF092F27}, {"dark", 0xFF191919}};
  // Counts the rounds 0 to 3. The last one is dark again and gets the suffix "_again", so it does
  // not overwrite the first dark picture.
  int round = 0;
  for (auto [theme, page] : themes) {
    applyTheme(theme);
    SampleWindow win;
    win.show_all();
    ASSERT_TRUE(vrtest::wait_until_drawn(win));
    vrtest::pump(std::chrono::milliseconds(100));
    const std::string png =
        vrtest::save_png(win, std::string("theme_sample_") + theme + (round++ == 3 ? "_again" : ""));
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(pixelAt(png, 3, 3).value, page.value) << theme;
  }
}

// A theme switch recolours a window that is open: the date range picker's Apply button, whose
// colour the picker once fixed for itself when it opened, takes the new theme's colour.
TEST(ThemeSample, ASwitchRecoloursAnOpenPicker) {
  const std::string before = ::theme;
  vrtest::pakai_tema("dark");
  Gtk::Window win;
  Gtk::Entry entry;
  win.set_default_size(900, 640);
  win.add(entry);
  win.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(win));
  auto* picker = vr::showCustomDateRangePicker(entry, vr::Day{}, vr::Day{} + std::chrono::days(3650), {}, {},
                                               [](vr::Day, vr::Day) {}, [] {}, [] {});
  ASSERT_TRUE(picker);
  vrtest::wait_until_drawn(*picker);
  auto* apply = vrtest::find<Gtk::Button>(*picker, {.label = "Apply"});
  ASSERT_TRUE(apply);
  // Reads the button's ground 6 pixels in from its corner, away from the caption. The point is
  // translated because the picture shows the whole picker, and this is done on each call in case a
  // switch moves the button.
  auto ground = [&](const std::string& name) {
    vrtest::pump(std::chrono::milliseconds(100));
    int x = 0, y = 0;
    apply->translate_coordinates(*picker, 6, 6, x, y);
    return pixelAt(vrtest::save_png(*picker, name), x, y);
  };
  EXPECT_EQ(ground("tema_ganti_dark").value, greenColor("dark").value);
  vrtest::pakai_tema("light");
  // The same button object is read before and after the switch, so a picker that had to be opened
  // again would not pass.
  EXPECT_EQ(ground("tema_ganti_light").value, greenColor("light").value);
  win.hide();  // the picker closes with the window below it
  vrtest::pump(std::chrono::milliseconds(50));
  vrtest::pakai_tema(before);
}

TEST(ThemeSample, BundledFontsResolveAfterStart) {
  const std::string assets = vrtest::source_dir() + "/assets";
  if (!std::filesystem::exists(assets + "/fonts/Entypo.ttf"))
    GTEST_SKIP() << "fonts not fetched; the program runs on the packaged fallback";
  // Text drawn before the registration must not keep the toolkit from finding the fonts later.
  Gtk::Label label;
  auto early = label.create_pango_layout(Glib::ustring(1, gunichar(0xF115)));
  early->set_font_description(Pango::FontDescription("Entypo 20"));
  int w = 0, h = 0;
  // Measuring forces Pango to look for a font now; a layout that is only created might not search
  // before the registration.
  early->get_pixel_size(w, h);

  ASSERT_TRUE(registerBundleFonts(assets));
  EXPECT_TRUE(fontFamilyAvailable("Ubuntu"));
  EXPECT_TRUE(fontFamilyAvailable("Entypo"));
  EXPECT_TRUE(fontFamilyAvailable("Material Design Icons"));
  // Shows that the check does not simply accept the substitute font that would be used for an
  // unknown name.
  EXPECT_FALSE(fontFamilyAvailable("No Such Family"));
  for (auto [family, glyph] : {std::pair{"Entypo", U'\uF115'}, {"Material Design Icons", U'\uFA9B'}}) {
    auto layout = label.create_pango_layout(Glib::ustring(1, gunichar(glyph)));
    layout->set_font_description(Pango::FontDescription(std::string(family) + " 20"));
    // Zero means a font supplied the character; a missing one would be counted and drawn as a box.
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout->gobj()), 0) << family;
  }
}
