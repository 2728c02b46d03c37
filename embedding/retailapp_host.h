#pragma once
// The contract between the embedding's view and the application library lib/libretailapp.so.
//
// The view loads the library and calls its entry once, on the GTK main thread, after the plug-ins
// have been registered:
//
//   extern "C" void retailapp_main(RetailappHost* host);
//
// The host and everything it points to stay valid as long as the view exists. The entry fills
// `container` with the application's widgets and returns; the rest runs on the main loop.
#include <gtk/gtk.h>

namespace vr::embedding {
class PluginRegistry;
}

struct RetailappHost {
  GtkWidget* container;                       // the view (a GtkBox) to fill
  const char* const* argv;                    // entry arguments without the program name, NULL-ended
  const char* assets_path;                    // the bundle's assets/ directory
  vr::embedding::PluginRegistry* registry;    // the desktop plug-ins
};

// Name and type of the library's entry.
#define RETAILAPP_ENTRY_SYMBOL "retailapp_main"
extern "C" typedef void (*RetailappMainFn)(RetailappHost* host);
