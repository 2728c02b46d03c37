/*
 * Builds the box that hosts the application and puts off loading the library to an idle callback.
 * view_new() ties a ViewState to the box, so the registry, the strings and the host live as long
 * as the box does. Plug-ins are registered through view_get_registry() before control returns to
 * the main loop, where start_application() calls the library's entry. A failed load shows a label
 * in the box instead.
 */
#include "view.h"

#include "retailapp_host.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vr::embedding {

namespace {

const char kViewKey[] = "vr-embedding-view";

struct ViewState {
  ViewState(GtkWidget* box, const Project& project)
      : registry(box),
        assets_path(project.assets_path()),
        library_path(project.app_library_path()),
        arguments(project.entry_arguments()) {
    // These pointers and those in host refer to this object's own members, so arguments must stay
    // unchanged and the state must not be copied or moved.
    for (const auto& a : arguments) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    host = RetailappHost{box, argv.data(), assets_path.c_str(), &registry};
  }

  PluginRegistry registry;
  std::string assets_path;
  std::string library_path;
  std::vector<std::string> arguments;
  std::vector<const char*> argv;
  RetailappHost host{};
  guint start_source = 0;
};

void show_failure(ViewState* state, const std::string& message) {
  std::fprintf(stderr, "varnoretail_nx: %s\n", message.c_str());
  GtkWidget* label = gtk_label_new(message.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_widget_set_name(label, "embedding-error");
  gtk_widget_set_hexpand(label, TRUE);
  gtk_widget_set_vexpand(label, TRUE);
  gtk_widget_show(label);
  gtk_box_pack_start(GTK_BOX(state->host.container), label, TRUE, TRUE, 0);
}

gboolean start_application(gpointer data) {
  auto* state = static_cast<ViewState*>(data);
  // The source ends when this callback returns, so its id is cleared first; otherwise
  // destroy_state() would remove an id that is no longer valid.
  state->start_source = 0;
  // The library stays loaded for the life of the process: it registers GObject types.
  void* handle = dlopen(state->library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    show_failure(state, "cannot load the application library: " + std::string(dlerror()));
    return G_SOURCE_REMOVE;
  }
  auto entry = reinterpret_cast<RetailappMainFn>(dlsym(handle, RETAILAPP_ENTRY_SYMBOL));
  if (!entry) {
    show_failure(state, "the application library " + state->library_path + " has no entry " +
                            RETAILAPP_ENTRY_SYMBOL);
    return G_SOURCE_REMOVE;
  }
  entry(&state->host);
  return G_SOURCE_REMOVE;
}

void destroy_state(gpointer data) {
  auto* state = static_cast<ViewState*>(data);
  // The box can be destroyed before the idle callback has run, which would then use the deleted
  // state.
  if (state->start_source) g_source_remove(state->start_source);
  delete state;
}

}  // namespace

GtkWidget* view_new(const std::shared_ptr<Project>& project) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_can_focus(box, TRUE);
  auto* state = new ViewState(box, *project);
  g_object_set_data_full(G_OBJECT(box), kViewKey, state, destroy_state);
  state->start_source = g_idle_add_full(G_PRIORITY_HIGH_IDLE, start_application, state, nullptr);
  return box;
}

PluginRegistry* view_get_registry(GtkWidget* view) {
  auto* state = static_cast<ViewState*>(g_object_get_data(G_OBJECT(view), kViewKey));
  return state ? &state->registry : nullptr;
}

}  // namespace vr::embedding
