#pragma once
// Screen retriever plug-in: the geometry of the displays (monitors) of the screen.
#include "embedding/plugin_registry.h"

#include <memory>
#include <string>
#include <vector>

namespace vr::plugins {

inline constexpr char kScreenRetrieverName[] = "screen_retriever";

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

struct Display {
  std::string id;       // index of the monitor on the screen
  std::string name;     // the monitor's model (or connector) name, may be empty
  Rect bounds;          // whole monitor, in screen coordinates (application pixels)
  Rect visible;         // the part not covered by panels (work area)
  double scale_factor = 1.0;
};

class ScreenRetriever {
 public:
  virtual ~ScreenRetriever() = default;
  virtual Display get_primary_display() = 0;
  virtual std::vector<Display> get_all_displays() = 0;
};

std::shared_ptr<ScreenRetriever> make_screen_retriever();

void screen_retriever_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar);

}  // namespace vr::plugins
