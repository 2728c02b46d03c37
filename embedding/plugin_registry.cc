#include "plugin_registry.h"

namespace vr::embedding {

GtkWindow* PluginRegistrar::window() const {
  if (!view_) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(view_);
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

PluginRegistrar* PluginRegistry::get_registrar_for_plugin(const std::string& name) {
  auto& slot = registrars_[name];
  if (!slot) slot = std::make_unique<PluginRegistrar>(this, name, view_);
  return slot.get();
}

bool PluginRegistry::has(const std::string& name) const {
  auto it = registrars_.find(name);
  return it != registrars_.end() && it->second->instance();
}

}  // namespace vr::embedding
