/*
 * Exercises the shared controls one at a time in real GTK windows: the filtered entry, the
 * one-line label, text measuring, links, the clipboard, the blinking icon, the modal route and the
 * layout metrics. Most tests pack a widget into a small host window, wait until it is drawn, act
 * on it and then run the main loop for a moment before reading the result, because GTK delivers
 * much of its work there. The URL launcher, the clipboard, the theme and the screen resolution are
 * shared by the whole process, so what one test sets there can reach the next.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <set>

#include "core/blinkbutton_view.h"
#include "core/catat.h"
#include "global/fonts.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"
#include "global/theme_view.h"
#include "main_view.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"
#include "url_launcher/url_launcher_plugin.h"

namespace {

struct Host : Gtk::Window {
  Gtk::Box box{Gtk::ORIENTATION_VERTICAL, 6};
  explicit Host(int width = 400) {
    set_default_size(width, 200);
    add(box);
  }
  // Call it after packing the widgets, since sizes and layouts are only meaningful once drawn. A
  // failed ASSERT leaves this helper only; the calling test is marked failed but carries on.
  void show_and_wait() {
    show_all();
    ASSERT_TRUE(vrtest::wait_until_drawn(*this));
  }
};

}  // namespace

TEST(ThemeControls, AlphaNumericFieldDropsOtherCharactersAndKeepsCursorAtEnd) {
  Host host;
  Gtk::Entry entry;
  useAlphaNumericTextFormatter(entry);
  host.box.pack_start(entry, false, false);
  host.show_and_wait();

  vrtest::type_text(entry, "toko-01 baru");
  vrtest::pump(std::chrono::milliseconds(20));
  EXPECT_EQ(entry.get_text(), "toko01baru");
  // The hyphen and the space are gone: 4 + 2 + 4 characters remain, so position 10 is the end.
  EXPECT_EQ(entry.get_position(), 10);
  int start = 0, end = 0;
  EXPECT_FALSE(entry.get_selection_bounds(start, end));

  // Typing in the middle still leaves the cursor at the end.
  entry.set_position(4);
  // This is the entry's own keybinding signal, so X goes in at position 4 as an edit at the
  // cursor, unlike set_text, which replaces everything.
  g_signal_emit_by_name(entry.gobj(), "insert-at-cursor", "X");
  vrtest::pump(std::chrono::milliseconds(20));
  EXPECT_EQ(entry.get_text(), "tokoX01baru");
  EXPECT_EQ(entry.get_position(), 11);

  // A paste of symbols only leaves an empty field empty.
  entry.set_text("");
  Gtk::Clipboard::get()->set_text("#$%-_ ./");
  entry.paste_clipboard();
  // The paste is answered through the main loop. Checked at once, the field would be empty even if
  // the filter let the symbols through.
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_EQ(entry.get_text(), "");
}

TEST(ThemeControls, TextOneLineEllipsisesInANarrowColumn) {
  Host host(120);
  const std::string text = "Cabang Utama Jalan Panjang Sekali Nomor 123 Kota Besar";
  TextOneLine line(text, TextStyle{.size = 14}, Pango::ALIGN_CENTER);
  line.set_size_request(100, -1);
  line.set_hexpand(false);
  host.box.pack_start(line, false, false);
  host.resize(120, 60);
  host.show_and_wait();
  EXPECT_LE(line.get_allocated_width(), 120);
  EXPECT_EQ(line.get_layout()->get_line_count(), 1);
  EXPECT_TRUE(line.get_layout()->is_ellipsized());
  // The ellipsis exists only in the Pango layout; the label still holds the full text.
  EXPECT_EQ(line.get_text(), text);
  vrtest::save_png(host, "theme_controls_textoneline");
}

TEST(ThemeControls, CalculateTextSizeFollowsTheStyle) {
  Host host;
  host.show_and_wait();
  const TextSize small = calculateTextSize(host, {.size = 8});
  const TextSize menu = calculateTextSize(host, {.size = 16});
  const TextSize bold = calculateTextSize(host, {.size = 16, .bold = true});
  EXPECT_GT(small.height, 0);
  // Twice the font size should give about twice the width; the tolerance leaves room for glyph
  // widths that don't scale exactly.
  EXPECT_NEAR(menu.width / small.width, 2.0, 0.35);
  EXPECT_GT(bold.width, menu.width);
  // Larger desktop text (a higher resolution) widens the measure by the same factor.
  auto screen = host.get_screen();
  // GDK reports -1 while no resolution is set, hence the fallback to 96 below, which makes the
  // expected factor 120 / 96 = 1.25. The value is put back before the check, so a failure can't
  // leave later tests with larger text.
  const double saved = screen->get_resolution();
  screen->set_resolution(120);
  const TextSize larger = calculateTextSize(host, {.size = 16});
  screen->set_resolution(saved);
  EXPECT_NEAR(larger.width / menu.width, 120.0 / (saved > 0 ? saved : 96), 0.08);
}

TEST(ThemeControls, LinksGoThroughTheUrlLauncherAndRefusalsAreOnlyReported) {
  std::vector<std::string> opened;
  plugin_registry().set<vr::plugins::UrlLauncher>(
      vr::plugins::kUrlLauncherName,
      vr::plugins::make_url_launcher([] { return nullptr; },
                                     [&](GtkWindow*, const std::string& url, std::string*) {
                                       // Accepts whatever reaches it, so a refusal in the cases
                                       // below must come from the code that runs before the
                                       // launcher.
                                       opened.push_back(url);
                                       return true;
                                     }));
  struct Case { std::string address, failure; bool email; };
  const Case cases[] = {
      {"https://varnoretail.example/bantuan", "", false},
      {"file:///etc/passwd", "Could not launch file:///etc/passwd", false},
      {"bukan alamat", "Could not launch bukan alamat", false},
      {"admin@toko.id", "", true},
  };
  for (const auto& c : cases) {
    // Empty means the callback never ran, while an empty string means success. It is read right
    // after the call, so the answer must arrive without the main loop.
    std::optional<std::string> failure;
    auto done = [&](const std::string& f) { failure = f; };
    c.email ? launchEmail(c.address, done) : openLinkInBrowser(c.address, done);
    ASSERT_TRUE(failure.has_value()) << c.address;
    EXPECT_EQ(*failure, c.failure) << c.address;
  }
  // The two refused addresses must be missing here, not merely reported as failures.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://varnoretail.example/bantuan",
                        "mailto:admin@toko.id?subject=Hallo&body=Body_of_the_email"}));

  // Without a launcher nothing can be opened.
  plugin_registry().set<vr::plugins::UrlLauncher>(vr::plugins::kUrlLauncherName, nullptr);
  std::string failure;
  launchEmail("admin@toko.id", [&](const std::string& f) { failure = f; });
  EXPECT_EQ(failure, "Could not launch email");
}

TEST(ThemeControls, CopyToClipboard) {
  Host host;
  host.show_and_wait();
  copyToClipboard(host, "INV/2024/0001");
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "INV/2024/0001");
  EXPECT_EQ(vrtest::find_window("Error"), nullptr);

  copyToClipboard(host, "");
  Gtk::Window* error = vrtest::find_window("Error");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(vrtest::find<Gtk::Label>(
                *error, {.label = "Error copying to clipboard: the text is empty"}),
            nullptr);
  // Closes the error window so that a later search for "Error" can't find this one.
  vrtest::click(*vrtest::find<Gtk::Button>(*error, {.label = "OK"}));
  EXPECT_TRUE(vrtest::run_until([] { return vrtest::find_window("Error") == nullptr; }));
}

TEST(ThemeControls, BlinkingIconRunsOnlyWhileShown) {
  applyTheme("dark");
  registerBundleFonts(vrtest::source_dir() + "/assets");
  Host host;
  MyBlinkingButton blink;
  host.box.pack_start(blink, false, false);
  host.show_and_wait();
  EXPECT_TRUE(blink.animating());
  std::set<int> seen;  // opacity in tenths over a little more than one cycle
  // The condition never holds on purpose: run_until then samples the opacity for the full 700 ms.
  vrtest::run_until([&] {
    seen.insert(int(blink.get_opacity() * 10 + 0.5));
    return false;
  }, std::chrono::milliseconds(700));
  // Rounded to tenths, 0 or 1 means an opacity below 0.15, and 9 or 10 means 0.85 or more.
  // Requiring five different values rules out a plain on/off switch.
  EXPECT_TRUE(seen.count(0) || seen.count(1));
  EXPECT_TRUE(seen.count(9) || seen.count(10));
  EXPECT_GE(seen.size(), 5u);
  vrtest::save_png(host, "theme_controls_blink");

  blink.hide();
  vrtest::pump(std::chrono::milliseconds(20));
  EXPECT_FALSE(blink.animating());
  const double frozen = blink.get_opacity();
  vrtest::pump(std::chrono::milliseconds(100));
  // An exact comparison is right here, since a stopped animation doesn't write the opacity at all.
  EXPECT_EQ(blink.get_opacity(), frozen);
  blink.show();
  vrtest::pump(std::chrono::milliseconds(20));
  EXPECT_TRUE(blink.animating());
}

TEST(ThemeControls, DialogRouteDeliversItsResultAfterTheTransition) {
  Host host;
  host.show_and_wait();
  // Both answers are tried, so a route that reports a fixed value fails one round.
  for (bool applied : {true, false}) {
    auto* route = new ModalDialogRoute(host);
    route->set_title("Filter data");
    route->add(*Gtk::make_managed<Gtk::Label>("Provinsi"));
    std::optional<bool> result;
    route->open([&](bool r) { result = r; });
    EXPECT_TRUE(route->get_modal());
    vrtest::pump(std::chrono::milliseconds(150));
    EXPECT_DOUBLE_EQ(route->get_opacity(), 1.0);
    route->close(applied);
    EXPECT_FALSE(result.has_value());  // still fading out
    EXPECT_TRUE(vrtest::run_until([&] { return result.has_value(); }, std::chrono::milliseconds(500)));
    // An empty optional equals neither true nor false, so a missing answer also fails in the round
    // that expects false.
    EXPECT_EQ(result, applied);
    // The test never deletes the route; this gives the main loop time to remove the window before
    // the search by title.
    vrtest::pump(std::chrono::milliseconds(20));
    EXPECT_EQ(vrtest::find_window("Filter data"), nullptr);
  }
}

TEST(ThemeControls, LayoutMetricsReadTheContextsWindow) {
  Gtk::Window win;
  Gtk::Label inner("Isi");
  win.add(inner);
  win.set_default_size(1000, 700);
  win.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(win));
  // Capture has to begin before the first metric is read, because that call prints the height when
  // tracing is on. The 700 is the window's height, reached through the label inside it.
  testing::internal::CaptureStdout();
  EXPECT_EQ(jumlah_border(inner), 28);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), catat::jejak_aktif() ? "tinggi_layar = 700\n" : "");
  EXPECT_EQ(defaultPadding(inner), 13);
  EXPECT_EQ(defaultPadding_timepickerrange(inner), 350);
  EXPECT_TRUE(Responsive::isTablet(inner));
  EXPECT_FALSE(Responsive::isDesktop(inner));
}
