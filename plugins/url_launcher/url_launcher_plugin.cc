/*
 * Lets a link through to an opener function only when its scheme is on a short list; the default
 * opener asks GTK to show the URI. launch makes the scheme check itself, so callers need not ask
 * can_launch first and a replaced opener sees only links that passed. The parent window is looked
 * up at each launch and not stored.
 */
#include "url_launcher/url_launcher_plugin.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vr::plugins {

namespace {

bool open_with_desktop(GtkWindow* parent, const std::string& url, std::string* error) {
  GError* gerror = nullptr;
  GdkScreen* screen = parent ? gtk_window_get_screen(parent) : gdk_screen_get_default();
  if (gtk_show_uri(screen, url.c_str(), GDK_CURRENT_TIME, &gerror)) return true;
  // Callers may pass a null error; the GError is freed either way.
  if (error) *error = gerror ? gerror->message : "the link could not be opened";
  g_clear_error(&gerror);
  return false;
}

class DesktopUrlLauncher : public UrlLauncher {
 public:
  DesktopUrlLauncher(std::function<GtkWindow*()> parent, UriOpener opener)
      : parent_(std::move(parent)), opener_(opener ? std::move(opener) : open_with_desktop) {}

  bool can_launch(const std::string& url) const override {
    // Gives null for text without a scheme, such as "example.org", which is therefore refused.
    gchar* scheme = g_uri_parse_scheme(url.c_str());
    if (!scheme) return false;
    std::string s(scheme);
    g_free(scheme);
    // Schemes ignore case, so "HTTPS" has to match "https". The unsigned char parameter matters:
    // tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<const char*, 3> kAllowed = {"http", "https", "mailto"};
    return std::any_of(kAllowed.begin(), kAllowed.end(), [&](const char* a) { return s == a; });
  }

  bool launch(const std::string& url, std::string* error) override {
    if (!can_launch(url)) {
      if (error) *error = "only http, https and mailto links can be opened";
      return false;
    }
    return opener_(parent_ ? parent_() : nullptr, url, error);
  }

 private:
  std::function<GtkWindow*()> parent_;
  UriOpener opener_;
};

}  // namespace

std::shared_ptr<UrlLauncher> make_url_launcher(std::function<GtkWindow*()> parent,
                                               UriOpener opener) {
  return std::make_shared<DesktopUrlLauncher>(std::move(parent), std::move(opener));
}

void url_launcher_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar) {
  registrar->set_instance(std::static_pointer_cast<UrlLauncher>(
      make_url_launcher(registrar->window_lookup())));
}

}  // namespace vr::plugins
