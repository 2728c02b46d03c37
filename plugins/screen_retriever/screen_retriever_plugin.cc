/*
 * Turns GDK's view of the monitors into plain Display values, so callers hold no GDK objects. Both
 * queries ask GDK afresh and pass each monitor through the same conversion; nothing is cached, so
 * a result describes the layout at the moment of the call. Without a default display the list is
 * empty and the primary display is a default one with zero-sized rectangles.
 */
#include "screen_retriever/screen_retriever_plugin.h"

namespace vr::plugins {

namespace {

Rect to_rect(const GdkRectangle& r) { return Rect{r.x, r.y, r.width, r.height}; }

// The id is the position in GDK's current list, so it may mean another monitor after one is
// plugged in or removed.
Display describe(GdkMonitor* monitor, int index) {
  Display d;
  d.id = std::to_string(index);
  const char* model = gdk_monitor_get_model(monitor);
  d.name = model ? model : "";
  GdkRectangle r;
  gdk_monitor_get_geometry(monitor, &r);
  d.bounds = to_rect(r);
  gdk_monitor_get_workarea(monitor, &r);
  d.visible = to_rect(r);
  d.scale_factor = gdk_monitor_get_scale_factor(monitor);
  return d;
}

class GdkScreenRetriever : public ScreenRetriever {
 public:
  Display get_primary_display() override {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || gdk_display_get_n_monitors(display) == 0) return Display{};
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    // The loop recovers the index, which describe needs for the id. When GDK names no primary
    // monitor, the first one is taken.
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      GdkMonitor* m = gdk_display_get_monitor(display, i);
      if (!primary || m == primary) return describe(m, i);
    }
    return describe(gdk_display_get_monitor(display, 0), 0);
  }

  std::vector<Display> get_all_displays() override {
    std::vector<Display> all;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return all;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      all.push_back(describe(gdk_display_get_monitor(display, i), i));
    }
    return all;
  }
};

}  // namespace

std::shared_ptr<ScreenRetriever> make_screen_retriever() {
  return std::make_shared<GdkScreenRetriever>();
}

void screen_retriever_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar) {
  registrar->set_instance(std::static_pointer_cast<ScreenRetriever>(make_screen_retriever()));
}

}  // namespace vr::plugins
