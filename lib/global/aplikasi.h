// What the shared pieces need of the application that hosts them: the host's plug-ins, the
// bundle's assets and the arguments the entry received. The application entry (lib/main.cc)
// provides them; nothing here knows the root view or the screens.
//
//   auto launcher = plugin_registry().get<vr::plugins::UrlLauncher>(vr::plugins::kUrlLauncherName);
//
// Window tests that build screens without the entry get an empty registry here and can register
// their own doubles in it: plugin_registry().set<vr::plugins::UrlLauncher>("url_launcher", fake).
#pragma once

#include <string>
#include <vector>

#include "embedding/plugin_registry.h"

// The arguments the entry received (those after the program name), in order.
const std::vector<std::string>& entry_arguments();
// The host's plug-ins (see above).
vr::embedding::PluginRegistry& plugin_registry();
// The bundle's assets/ directory ("" before the entry ran).
const std::string& assets_path();
