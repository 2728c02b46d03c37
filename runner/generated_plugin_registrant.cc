/*
 * Walks a fixed table of plug-ins, obtains a registrar for each name from the view's registry and
 * passes it to that plug-in's register function. The application calls it while building its
 * window, after the view has been added.
 */
#include "generated_plugin_registrant.h"

#include "file_selector/file_selector_plugin.h"
#include "printing/printing_plugin.h"
#include "screen_retriever/screen_retriever_plugin.h"
#include "url_launcher/url_launcher_plugin.h"
#include "window_manager/window_manager_plugin.h"

void register_plugins(vr::embedding::PluginRegistry* registry) {
  using namespace vr::plugins;
  // A new plug-in needs one row here and its include. The name has to be the constant used for
  // lookups, as the window manager does with kScreenRetrieverName.
  struct Plugin {
    const char* name;
    void (*register_with_registrar)(vr::embedding::PluginRegistrar*);
  };
  // registration order
  static const Plugin plugins[] = {
      {kFileSelectorName, file_selector_plugin_register_with_registrar},
      {kPrintingName, printing_plugin_register_with_registrar},
      {kScreenRetrieverName, screen_retriever_plugin_register_with_registrar},
      {kUrlLauncherName, url_launcher_plugin_register_with_registrar},
      {kWindowManagerName, window_manager_plugin_register_with_registrar},
  };
  for (const Plugin& plugin : plugins) {
    // the registry keeps the registrar; the runner holds no reference to release
    vr::embedding::PluginRegistrar* registrar = registry->get_registrar_for_plugin(plugin.name);
    plugin.register_with_registrar(registrar);
  }
}
