#pragma once
// Window manager plug-in: the application's control over its own window (the window that holds
// the embedding's view): size, centring, title, title bar, showing, focus and maximised state.
//
// Centring uses the screen retriever plug-in of the same registry for the monitor geometry.
//
//   auto wm = registry.get<vr::plugins::WindowManager>(vr::plugins::kWindowManagerName);
//   wm->ensure_initialized();
//   wm->wait_until_ready_to_show(options, [wm] { wm->show(); wm->focus(); });
#include "embedding/plugin_registry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vr::plugins {

inline constexpr char kWindowManagerName[] = "window_manager";

enum class TitleBarStyle { normal, hidden };

struct Size {
  int width = 0;
  int height = 0;
};

// The options wait_until_ready_to_show applies; unset ones are left alone.
struct WindowOptions {
  std::optional<Size> size;
  bool center = false;
  std::optional<std::string> title;
  std::optional<TitleBarStyle> title_bar_style;
  std::optional<bool> skip_taskbar;
};

class WindowManager {
 public:
  virtual ~WindowManager() = default;

  // Prepares the plug-in for its window; call once before the other operations.
  virtual void ensure_initialized() = 0;
  // Once the window exists on the screen: applies the title bar style, leaves full screen,
  // un-maximises, restores a minimised window, then applies size, centring, task-bar entry and
  // title, and finally runs `ready` on the main loop. Returns at once. (The window keeps the
  // theme's background: the screens paint on it, a see-through window would show the desktop.)
  virtual void wait_until_ready_to_show(const WindowOptions& options, std::function<void()> ready) = 0;

  virtual void set_size(Size size) = 0;
  virtual Size get_size() = 0;
  virtual void center() = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual std::string get_title() = 0;
  virtual void set_title_bar_style(TitleBarStyle style) = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual bool is_maximized() = 0;
};

class ScreenRetriever;

// The window manager of the window returned by `window`; `screens` gives the screen retriever for
// centring. Both are asked at each call and may return nullptr.
std::shared_ptr<WindowManager> make_window_manager(
    std::function<GtkWindow*()> window, std::function<std::shared_ptr<ScreenRetriever>()> screens);

void window_manager_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar);

}  // namespace vr::plugins
