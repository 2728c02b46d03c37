#pragma once
// The embedding's view: a GtkBox that loads the application library of a project and starts it.
//
// The library is loaded and its entry called from the main loop right after the widget has been
// created, so the caller can still register the plug-ins first (as the runner does). A library that
// is missing or lacks the entry leaves one line on standard error and an error label in the view.
#include "plugin_registry.h"
#include "project.h"

#include <gtk/gtk.h>

#include <memory>

namespace vr::embedding {

// Creates the view (a floating GtkBox). It keeps what it needs of the project.
GtkWidget* view_new(const std::shared_ptr<Project>& project);

// The plug-in registry of a view created by view_new.
PluginRegistry* view_get_registry(GtkWidget* view);

}  // namespace vr::embedding
