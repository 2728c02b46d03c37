// The root view: one application-wide state object, the theme of the moment and the home screen,
// following every notification.
#include "global/config.h"
#include "main_view.h"
#include "screens/home/home_screen_view.h"
#include "support/ui_harness_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Brightness (0..255) of the pixel in the middle of the left edge of a saved PNG.
int brightness_at_edge(const std::string& png) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  cairo_surface_flush(s);
  const int h = cairo_image_surface_get_height(s);
  const auto* row = cairo_image_surface_get_data(s) + (h / 2) * cairo_image_surface_get_stride(s);
  const uint32_t px = reinterpret_cast<const uint32_t*>(row)[3];
  cairo_surface_destroy(s);
  return (((px >> 16) & 0xff) + ((px >> 8) & 0xff) + (px & 0xff)) / 3;
}

}  // namespace

TEST(RootView, TakesOverTheStartUpLoginStatusAndFollowsTheTheme) {
  const std::string status_before = globaltheme().status_login, theme_before = theme;
  // what loadconfig does before the root view exists
  globaltheme().status_login = "sudah_login";

  Gtk::Window window;
  window.set_default_size(900, 600);
  // While it lives it is the application-wide state, with the program's timer and service channel;
  // it goes with the test, so that the tests after it find the plain state they find alone.
  auto app = std::make_unique<MyApp>();
  window.add(*app);
  window.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(window));

  EXPECT_EQ(&globaltheme(), &app->notifier());
  EXPECT_EQ(app->notifier().status_login, "sudah_login");

  struct Case {
    const char* theme;
    bool dark;
  };
  for (const Case& c : {Case{"light", false}, Case{"dark", true}, Case{"green", true},
                        Case{"light", false}}) {
    SCOPED_TRACE(c.theme);
    theme = c.theme;
    app->notifier().notifyListeners();
    ASSERT_TRUE(vrtest::wait_until_drawn(window));
    const int level = brightness_at_edge(vrtest::save_png(window, std::string("root_view_") + c.theme));
    EXPECT_EQ(level < 128, c.dark) << "brightness " << level;
    // one home screen, not one more per notification
    int homes = 0;
    for (GtkWidget* w : vrtest::find_all(GTK_WIDGET(window.gobj()), {.type = GTK_TYPE_OVERLAY}))
      homes += dynamic_cast<HomeScreen*>(Glib::wrap(w)) != nullptr;
    EXPECT_EQ(homes, 1);
  }
  GlobalChangeNotifier* own = &app->notifier();
  window.remove();
  app.reset();
  service_channel_hook = {};
  EXPECT_NE(&globaltheme(), own);
  globaltheme().status_login = status_before;
  theme = theme_before;
}
