/*
 * Keeps one registrar per plug-in name and looks up the view's toplevel window at each call, so a
 * view packed into a window later is still found.
 */
#include "plugin_registry.h"

namespace vr::embedding {

namespace {

GtkWindow* window_of(GtkWidget* view) {
  if (!view) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(view);
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

}  // namespace

GtkWindow* PluginRegistrar::window() const { return window_of(view_); }

std::function<GtkWindow*()> PluginRegistrar::window_lookup() const {
  // GObject records the address of a GWeakRef, so it lives on the heap; copies of the returned
  // function share it, and the last one clears it.
  auto ref = std::shared_ptr<GWeakRef>(new GWeakRef, [](GWeakRef* r) {
    g_weak_ref_clear(r);
    delete r;
  });
  g_weak_ref_init(ref.get(), view_);
  return [ref]() -> GtkWindow* {
    auto* view = static_cast<GtkWidget*>(g_weak_ref_get(ref.get()));
    GtkWindow* window = window_of(view);
    // the window holds the view; the caller uses the window on this thread right away
    if (view) g_object_unref(view);
    return window;
  };
}

PluginRegistrar* PluginRegistry::get_registrar_for_plugin(const std::string& name) {
  auto& slot = registrars_[name];
  if (!slot) slot = std::make_unique<PluginRegistrar>(this, name, view_);
  return slot.get();
}

bool PluginRegistry::has(const std::string& name) const {
  auto it = registrars_.find(name);
  // A registrar that was requested but holds no instance counts as absent.
  return it != registrars_.end() && it->second->instance();
}

}  // namespace vr::embedding
