#ifndef RUNNER_GENERATED_PLUGIN_REGISTRANT_H_
#define RUNNER_GENERATED_PLUGIN_REGISTRANT_H_

#include "embedding/plugin_registry.h"

// Registers the desktop plug-ins with the view's plug-in registry.
void register_plugins(vr::embedding::PluginRegistry* registry);

#endif  // RUNNER_GENERATED_PLUGIN_REGISTRANT_H_
