#pragma once
// URL launcher plug-in: opens web links and mail links with the desktop's default handler.
//
// Only http, https and mailto URLs are opened; anything else (file:, javascript:, custom schemes)
// is refused, so text coming from the database or a server cannot start local programs or open
// local files.
//
//   auto launcher = registry.get<vr::plugins::UrlLauncher>(vr::plugins::kUrlLauncherName);
//   std::string error;
//   if (!launcher->launch("https://example.org", &error)) ... show error ...
#include "embedding/plugin_registry.h"

#include <functional>
#include <memory>
#include <string>

namespace vr::plugins {

inline constexpr char kUrlLauncherName[] = "url_launcher";

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // Whether `url` is a link this launcher opens (scheme http, https or mailto).
  virtual bool can_launch(const std::string& url) const = 0;
  // Hands the link to the desktop. False (with a reason in `error`) when it is refused or the
  // desktop could not open it.
  virtual bool launch(const std::string& url, std::string* error = nullptr) = 0;
};

// The step that actually hands a checked URL to the desktop; replaceable in tests.
using UriOpener = std::function<bool(GtkWindow* parent, const std::string& url, std::string* error)>;

// The desktop launcher; `parent` gives the window that dialogs of the handler belong to (may
// return nullptr). Without an opener it uses the desktop's default handler.
std::shared_ptr<UrlLauncher> make_url_launcher(std::function<GtkWindow*()> parent,
                                               UriOpener opener = {});

void url_launcher_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar);

}  // namespace vr::plugins
