#include "global/gaya_view.h"

#include <glibmm/markup.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <cstdio>
#include <unordered_map>

void gaya(Gtk::Widget& widget, const std::string& rules) {
  // One provider per distinct rule text, shared by every widget styled with it: screens that
  // rebuild on every notification style the same widgets again and again.
  static std::unordered_map<std::string, Glib::RefPtr<Gtk::CssProvider>> providers;
  auto& provider = providers[rules];
  if (!provider) {
    provider = Gtk::CssProvider::create();
    provider->load_from_data("* {" + rules + "}");
  }
  // taken off first: one the widget has already goes in again after the others, so the rules
  // given last win, as they would with a provider of their own
  auto context = widget.get_style_context();
  context->remove_provider(provider);
  context->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
}

std::string teks_markup(const std::string& text) { return Glib::Markup::escape_text(text); }

std::string markup(const std::string& text, Argb color, double size, bool bold) {
  std::string attrs = " foreground=\"" + color.hexRgb() + "\"";
  if (color.alpha() < 255) attrs += " fgalpha=\"" + std::to_string(color.alpha() * 65535 / 255) + "\"";
  if (size > 0) attrs += " size=\"" + std::to_string(static_cast<int>(size * 1024)) + "\"";
  if (bold) attrs += " weight=\"bold\"";
  return "<span" + attrs + ">" + teks_markup(text) + "</span>";
}

Gtk::Label* ikon(const std::string& family, unsigned codepoint, double size, Argb color, int weight) {
  gunichar c = codepoint;
  char buf[8] = {};
  g_unichar_to_utf8(c, buf);
  auto* l = Gtk::make_managed<Gtk::Label>();
  std::string attrs = " font_family=\"" + family + "\" weight=\"" + std::to_string(weight) + "\"";
  l->set_markup("<span" + attrs + ">" + markup(buf, color, size) + "</span>");
  return l;
}
