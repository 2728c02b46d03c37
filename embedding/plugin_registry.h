#pragma once
// Plug-in registry of the embedding: a table from a plug-in's registration name to its registrar.
//
// The runner asks for a registrar under each plug-in's name and hands it to the plug-in's register
// function; the plug-in then stores its implementation in the registrar. The application library
// reaches a plug-in by the same name:
//
//   auto launcher = registry.get<vr::plugins::UrlLauncher>("url_launcher");
//   if (launcher) launcher->launch("https://...");
//
// Tests put their own doubles in the same way: registry.set<UrlLauncher>("url_launcher", fake).
//
// The registry is shared by the runner, the plug-in libraries and the application library, which
// each carry their own copy of this code: it therefore keeps no global state, and plug-in objects
// are handed over as plain pointers of their interface type, never looked up by RTTI.
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vr::embedding {

class PluginRegistry;

// What a plug-in receives at registration: its name, the view it serves (for its toplevel window)
// and the slot for its implementation.
class PluginRegistrar {
 public:
  PluginRegistrar(PluginRegistry* registry, std::string name, GtkWidget* view)
      : registry_(registry), name_(std::move(name)), view_(view) {}

  const std::string& name() const { return name_; }
  PluginRegistry* registry() const { return registry_; }
  // The embedding's view widget; nullptr for a registry without a window (tests).
  GtkWidget* view() const { return view_; }
  // The window that holds the view, or nullptr.
  GtkWindow* window() const;
  // A lookup of that window that plug-in objects can keep: it holds only a weak reference to the
  // view, so it stays safe (and yields nullptr) after the view and this registrar are gone.
  std::function<GtkWindow*()> window_lookup() const;

  void set_instance(std::shared_ptr<void> instance) { instance_ = std::move(instance); }
  const std::shared_ptr<void>& instance() const { return instance_; }

 private:
  PluginRegistry* registry_;
  std::string name_;
  GtkWidget* view_;
  std::shared_ptr<void> instance_;
};

class PluginRegistry {
 public:
  explicit PluginRegistry(GtkWidget* view = nullptr) : view_(view) {}
  PluginRegistry(const PluginRegistry&) = delete;
  PluginRegistry& operator=(const PluginRegistry&) = delete;

  // The registrar for `name`, created on first request. The registry owns it; the caller only
  // borrows the pointer ("releasing" it is a no-op).
  PluginRegistrar* get_registrar_for_plugin(const std::string& name);

  bool has(const std::string& name) const;

  // The implementation that the plug-in `name` registered, as its interface type T (the type the
  // plug-in's header names), or nullptr when nothing is registered under that name.
  template <typename T>
  std::shared_ptr<T> get(const std::string& name) const {
    auto it = registrars_.find(name);
    if (it == registrars_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second->instance());
  }

  // Registers an implementation (a plug-in's own or a test double) under `name`, replacing any.
  template <typename T>
  void set(const std::string& name, std::shared_ptr<T> instance) {
    get_registrar_for_plugin(name)->set_instance(std::static_pointer_cast<void>(std::move(instance)));
  }

  GtkWidget* view() const { return view_; }

 private:
  GtkWidget* view_;
  std::map<std::string, std::unique_ptr<PluginRegistrar>> registrars_;
};

}  // namespace vr::embedding
