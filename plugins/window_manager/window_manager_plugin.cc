/*
 * Carries out window operations on whatever GtkWindow the lookup function returns at that moment,
 * so no window pointer is kept between calls. Without a window, setters do nothing and getters
 * return zero, empty or false. Start-up options travel in a heap job that waits for an idle turn
 * or for the window's "realize" signal, and is then applied in a fixed order. Centring takes the
 * monitor geometry from the screen retriever, which is likewise looked up at each use.
 */
#include "window_manager/window_manager_plugin.h"

#include "screen_retriever/screen_retriever_plugin.h"

#include <cstdio>

namespace vr::plugins {

namespace {

// A window that is not yet realized has no GdkWindow; it then counts as having no state flags.
GdkWindowState state_of(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}

class GtkWindowManager : public WindowManager,
                         public std::enable_shared_from_this<GtkWindowManager> {
 public:
  GtkWindowManager(std::function<GtkWindow*()> window,
                   std::function<std::shared_ptr<ScreenRetriever>()> screens)
      : window_(std::move(window)), screens_(std::move(screens)) {}

  void ensure_initialized() override {
    if (!window_()) std::fprintf(stderr, "window_manager: the view is not inside a window\n");
  }

  // Without a window the call ends here and `ready` is not run. Otherwise the job belongs to the
  // callback, and both branches end in run_ready_job, which deletes it. weak_from_this works only
  // because make_window_manager creates the object in a shared_ptr.
  void wait_until_ready_to_show(const WindowOptions& options, std::function<void()> ready) override {
    GtkWindow* w = window_();
    if (!w) return;
    auto job = new ReadyJob{weak_from_this(), options, std::move(ready)};
    if (gtk_widget_get_realized(GTK_WIDGET(w))) {
      // Even when the window is already realized the work is put off to the main loop, so `ready`
      // does not run inside this call.
      g_idle_add(
          [](gpointer data) -> gboolean {
            run_ready_job(static_cast<ReadyJob*>(data));
            return G_SOURCE_REMOVE;
          },
          job);
    } else {
      g_signal_connect_data(
          w, "realize",
          G_CALLBACK(+[](GtkWidget*, gpointer data) { run_ready_job(static_cast<ReadyJob*>(data)); }),
          job, nullptr, GConnectFlags(G_CONNECT_AFTER));
    }
  }

  void set_size(Size size) override {
    if (GtkWindow* w = window_()) gtk_window_resize(w, size.width, size.height);
  }

  Size get_size() override {
    Size size;
    if (GtkWindow* w = window_()) gtk_window_get_size(w, &size.width, &size.height);
    return size;
  }

  void center() override {
    if (GtkWindow* w = window_()) {
      int width = 0, height = 0;
      gtk_window_get_size(w, &width, &height);
      move_to_center(w, Size{width, height});
    }
  }

  void set_title(const std::string& title) override {
    if (GtkWindow* w = window_()) {
      gtk_window_set_title(w, title.c_str());
      // a header bar shows its own title
      if (GtkWidget* bar = gtk_window_get_titlebar(w); bar && GTK_IS_HEADER_BAR(bar)) {
        gtk_header_bar_set_title(GTK_HEADER_BAR(bar), title.c_str());
      }
    }
  }

  std::string get_title() override {
    GtkWindow* w = window_();
    const char* title = w ? gtk_window_get_title(w) : nullptr;
    return title ? title : "";
  }

  void set_title_bar_style(TitleBarStyle style) override {
    if (GtkWindow* w = window_()) gtk_window_set_decorated(w, style == TitleBarStyle::normal);
  }

  void show() override {
    if (GtkWindow* w = window_()) gtk_widget_show(GTK_WIDGET(w));
  }

  void focus() override {
    if (GtkWindow* w = window_()) gtk_window_present(w);
  }

  void maximize() override {
    if (GtkWindow* w = window_()) gtk_window_maximize(w);
  }

  void unmaximize() override {
    if (GtkWindow* w = window_()) gtk_window_unmaximize(w);
  }

  bool is_maximized() override {
    GtkWindow* w = window_();
    return w && gtk_window_is_maximized(w);
  }

 private:
  // The weak pointer keeps a waiting job from prolonging the manager's life.
  struct ReadyJob {
    std::weak_ptr<GtkWindowManager> manager;
    WindowOptions options;
    std::function<void()> ready;
  };

  // If the manager is gone, the job is dropped without calling `ready`. Otherwise the locked
  // pointer keeps the manager alive until `ready` has returned. The job's address is the signal's
  // user data, which is how its handler is found; for a job run from the idle queue nothing
  // matches.
  static void run_ready_job(ReadyJob* job) {
    if (auto manager = job->manager.lock()) {
      GtkWindow* w = manager->window_();
      // a job that was waiting for "realize" must not run again on a later realize
      if (w) g_signal_handlers_disconnect_matched(w, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, job);
      if (w) manager->apply(w, job->options);
      if (job->ready) job->ready();
    }
    delete job;
  }

  // The order matters: full screen and maximised states dictate the window's size, so they are
  // left before the requested size and position are set. Unset options skip their step, but those
  // states are left in any case.
  void apply(GtkWindow* w, const WindowOptions& o) {
    if (o.title_bar_style) set_title_bar_style(*o.title_bar_style);
    const GdkWindowState state = state_of(w);
    if (state & GDK_WINDOW_STATE_FULLSCREEN) gtk_window_unfullscreen(w);
    if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
    if (state & GDK_WINDOW_STATE_ICONIFIED) gtk_window_deiconify(w);
    if (o.size) set_size(*o.size);
    if (o.center) {
      // gtk_window_resize takes effect only at the next configure: centre with the new size
      int width = 0, height = 0;
      gtk_window_get_size(w, &width, &height);
      move_to_center(w, o.size.value_or(Size{width, height}));
    }
    if (o.skip_taskbar) gtk_window_set_skip_taskbar_hint(w, *o.skip_taskbar);
    if (o.title) set_title(*o.title);
  }

  // Centres a window of `size` on the monitor under the window's middle, else on the primary one.
  void move_to_center(GtkWindow* w, Size size) {
    // Does nothing but print a message when there is no screen retriever, so the window stays
    // where it was.
    auto screens = screens_ ? screens_() : nullptr;
    if (!screens) {
      std::fprintf(stderr, "window_manager: no screen retriever registered, cannot centre\n");
      return;
    }
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(w, &x, &y);
    gtk_window_get_size(w, &width, &height);
    Display target = screens->get_primary_display();
    for (const Display& d : screens->get_all_displays()) {
      // The window's middle decides, not its corner: with monitors side by side, each 1920 wide, a
      // 1280 wide window at x 1500 has its middle at 2140 and belongs to the second. The first
      // monitor that matches wins.
      if (d.bounds.contains(x + width / 2, y + height / 2)) {
        target = d;
        break;
      }
    }
    const Rect& area = target.visible;
    // Uses the work area, so panels stay uncovered where the window fits. An area at 0,27 of
    // 1920x1053 and a window of 1280x720 give x = 640 / 2 = 320 and y = 27 + 333 / 2 = 193. A
    // window larger than the area gets a negative offset and sticks out on both sides.
    gtk_window_move(w, area.x + (area.width - size.width) / 2,
                    area.y + (area.height - size.height) / 2);
  }

  std::function<GtkWindow*()> window_;
  std::function<std::shared_ptr<ScreenRetriever>()> screens_;
};

}  // namespace

std::shared_ptr<WindowManager> make_window_manager(
    std::function<GtkWindow*()> window, std::function<std::shared_ptr<ScreenRetriever>()> screens) {
  return std::make_shared<GtkWindowManager>(std::move(window), std::move(screens));
}

void window_manager_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar) {
  auto window = registrar->window_lookup();
  vr::embedding::PluginRegistry* registry = registrar->registry();
  // the registry lives as long as the view: while the view has its window, it is there
  auto screens = [window, registry]() -> std::shared_ptr<ScreenRetriever> {
    // The retriever is fetched when centring happens, so it need not be registered before the
    // window manager.
    return window() ? registry->get<ScreenRetriever>(kScreenRetrieverName) : nullptr;
  };
  registrar->set_instance(
      std::static_pointer_cast<WindowManager>(make_window_manager(window, screens)));
}

}  // namespace vr::plugins
