/*
 * Styles single widgets through CSS and builds the Pango markup for coloured text and font icons.
 */
#include "screens/home/gaya_view.h"

#include <glibmm/markup.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <cstdio>

// The provider applies to this widget alone and not to its children, despite the `*`. A further
// call adds another provider beside the earlier ones.
void gaya(Gtk::Widget& widget, const std::string& rules) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("* {" + rules + "}");
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
}

std::string teks_markup(const std::string& text) { return Glib::Markup::escape_text(text); }

std::string markup(const std::string& text, Argb color, double size, bool bold) {
  std::string attrs = " foreground=\"" + color.hexRgb() + "\"";
  // Widens 8-bit alpha to Pango's 16-bit scale: 128 becomes 32896.
  if (color.alpha() < 255) attrs += " fgalpha=\"" + std::to_string(color.alpha() * 65535 / 255) + "\"";
  // Pango counts in 1024ths of a point, so 11 becomes 11264.
  if (size > 0) attrs += " size=\"" + std::to_string(static_cast<int>(size * 1024)) + "\"";
  if (bold) attrs += " weight=\"bold\"";
  return "<span" + attrs + ">" + teks_markup(text) + "</span>";
}

Gtk::Label* ikon(const std::string& family, unsigned codepoint, double size, Argb color, int weight) {
  gunichar c = codepoint;
  // g_unichar_to_utf8 writes no terminator; the zeroed buffer supplies it.
  char buf[8] = {};
  g_unichar_to_utf8(c, buf);
  auto* l = Gtk::make_managed<Gtk::Label>();
  std::string attrs = " font_family=\"" + family + "\" weight=\"" + std::to_string(weight) + "\"";
  l->set_markup("<span" + attrs + ">" + markup(buf, color, size) + "</span>");
  return l;
}
