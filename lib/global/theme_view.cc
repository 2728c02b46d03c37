#include "global/theme_view.h"

#include <gtkmm.h>

#include <array>

#include "core/catat.h"
#include "global/color_constants.h"

namespace {

constexpr const char* kFontFamily = "Ubuntu, Cantarell, \"DejaVu Sans\", sans-serif";

// The shadow of a material surface lifted by `elevation` (approximation in CSS terms).
std::string elevationShadow(double elevation, Argb colour) {
  const double y = elevation / 2, blur = elevation * 1.5;
  return "0 " + std::to_string(int(y)) + "px " + std::to_string(int(blur)) + "px " +
         colour.withOpacity(0.35).css();
}

std::string themeCss(const std::string& t) {
  const bool light = paletteTheme(t) == PaletteTheme::light;
  const Argb primary = greenColor(t);
  // Black 87 % on the light theme's white: at 54 % captions, forms and working buttons looked
  // pale grey, like buttons that are off.
  const Argb text = light ? Argb(0xDE000000) : Argb(0xFFFFFFFF);
  const Argb page = light ? Argb(0xFFFFFFFF) : secondaryColor2(t);
  const Argb bar = light ? Argb(0xFF2370B0) : bgColor(t);
  const double barElevation = light ? 5 : 15;
  const Argb card = themeCardColor(t);
  const double cardRadius = light ? 0 : 15, cardElevation = light ? 3 : 5;
  const Argb canvas = light ? Argb(0xFFC1BFBF) : secondaryColor(t);
  const double fieldRadius = light ? 2 : 10;
  const Argb fieldBorder = light ? Argb(0x61000000) : Argb(0x61FFFFFF);
  const Argb selectedTab = light ? Argb(0xFF000000) : text;
  // Text on the pale orange of the light theme's selection and primary buttons is dark; white
  // there would hardly show.
  const Argb onPrimary = light ? Argb(0xDE000000) : Argb(0xFFFFFFFF);
  const Argb unselectedTab = light ? Argb(0xFFFFFFFF) : text;

  std::string css;
  auto rule = [&css](const std::string& selector, const std::string& body) {
    css += selector + " {\n" + body + "}\n";
  };
  rule("window, dialog, popover, .background",
       "  font-family: " + std::string(kFontFamily) + ";\n  color: " + text.css() + ";\n");
  rule("window.background, .background", "  background-color: " + page.css() + ";\n");
  rule("label, entry, textview text, button label", "  color: " + text.css() + ";\n");
  // A value in a field reads darker than the captions around it: at 54 % black on white the light
  // theme's values looked pale grey.
  if (light) rule("entry, textview text", "  color: " + Argb(0xDD000000).css() + ";\n");
  rule("headerbar, .titlebar",
       "  background-image: none;\n  background-color: " + bar.css() + ";\n  box-shadow: " +
           elevationShadow(barElevation, 0xFF000000) + ";\n  border: none;\n");
  rule("headerbar label, .titlebar label", "  color: #ffffff;\n");
  rule("dialog.background, messagedialog.background, window.dialog-box, .dialog-box",
       "  background-color: " + secondaryColor(t).css() + ";\n");
  rule(".dialog-box", "  border: 1px solid rgba(128,128,128,0.45);\n");
  rule(".dialog-title", "  font-size: 16pt;\n  font-weight: bold;\n");
  rule("menu, .menu, popover.background, .canvas", "  background-color: " + canvas.css() + ";\n");
  rule(".card", "  background-color: " + card.css() + ";\n  border-radius: " +
                    std::to_string(int(cardRadius)) + "px;\n  box-shadow: " +
                    elevationShadow(cardElevation, 0xFF000000) + ";\n  padding: 8px;\n");
  rule("notebook tab label", "  font-family: Ubuntu, Cantarell, sans-serif;\n  font-size: 12pt;\n"
                             "  font-weight: normal;\n  color: " + unselectedTab.css() + ";\n");
  rule("notebook tab:checked label", "  color: " + selectedTab.css() + ";\n");
  // Tabs sit on the bar colour, as on a title bar.
  rule("notebook header", "  background-color: " + bar.css() + ";\n");
  rule("notebook > header > tabs > tab:checked",
       "  border-color: " + primary.css() + ";\n  box-shadow: inset 0 -3px " + primary.css() + ";\n");
  // Dense outlined fields.
  rule("entry", "  background-image: none;\n  background-color: transparent;\n  min-height: 28px;\n"
                "  padding: 2px 8px;\n  border: 1px solid " + fieldBorder.css() +
                    ";\n  border-radius: " + std::to_string(int(fieldRadius)) +
                    "px;\n  box-shadow: none;\n");
  rule("entry:focus", "  border-color: " + primary.css() + ";\n  box-shadow: inset 0 0 0 1px " +
                          primary.css() + ";\n");
  rule("selection, *:selected, entry selection",
       "  background-color: " + primary.withOpacity(0.6).css() + ";\n  color: " + onPrimary.css() + ";\n");
  rule("treeview.view:selected, treeview.view:selected:focus", "  color: " + onPrimary.css() + ";\n");
  // Icon glyphs of toolbars (global/shared_controls_view.h: themedIcon).
  rule("label.toolbar-icon", "  color: " + color_text_menu(t).css() + ";\n");
  // a toolbar button the user may not use looks so
  rule("button:disabled label.toolbar-icon", "  color: " + color_text_menu(t).withOpacity(0.2).css() + ";\n");
  // The line that reports an active search under a list.
  rule(".search-result", "  padding: 6px 12px;\n  border-radius: 6px;\n  background-color: " +
                             secondaryColor(t).css() + ";\n"),
  rule("button.primary, button.suggested-action",
       "  background-image: none;\n  background-color: " + primary.css() +
           ";\n  border-color: " + primary.css() + ";\n");
  // The pickers' buttons on a ground of their own, with white text in every theme: "Pilih" and
  // "Simpan" on green, "Exit" and "Cari" on blue grey.
  for (const auto& [kelas, ground] : {std::pair{"aksi-hijau", Argb(0xFF2E7D32)}, std::pair{"aksi-abu", Argb(0xFF546E7A)}}) {
    rule(std::string("button.") + kelas,
         "  background-image: none;\n  background-color: " + ground.css() + ";\n  border-color: " + ground.css() + ";\n");
    rule(std::string("button.") + kelas + " label", "  color: #ffffff;\n");
  }
  rule("button.primary label, button.suggested-action label", "  color: " + onPrimary.css() + ";\n");
  // a button that is off looks off: dimmed text, whatever the rules above give it
  rule("button:disabled label, button.primary:disabled label, button.suggested-action:disabled label",
       "  color: " + text.withOpacity(0.38).css() + ";\n");
  rule("checkbutton check:checked, radiobutton radio:checked, switch:checked",
       "  background-image: none;\n  background-color: " + primary.css() + ";\n  border-color: " +
           primary.css() + ";\n");
  return css;
}

Glib::RefPtr<Gtk::CssProvider> providerFor(PaletteTheme which, const std::string& name) {
  static std::array<Glib::RefPtr<Gtk::CssProvider>, 3> providers;
  auto& p = providers[size_t(which)];
  if (!p) {
    p = Gtk::CssProvider::create();
    try {
      p->load_from_data(themeCss(name));
    } catch (const Glib::Error& e) {
      catat::gagal("theme " + name + ": " + e.what());
    }
  }
  return p;
}

}  // namespace

void applyTheme(const std::string& theme) {
  static Glib::RefPtr<Gtk::CssProvider> installed;
  const PaletteTheme which = paletteTheme(theme);
  // Any unknown name looks like green; build that look under its own name.
  const char* canonical = which == PaletteTheme::dark    ? "dark"
                          : which == PaletteTheme::light ? "light"
                                                         : "green";
  auto provider = providerFor(which, canonical);
  auto screen = Gdk::Screen::get_default();
  if (!screen || provider == installed) return;
  if (installed) Gtk::StyleContext::remove_provider_for_screen(screen, installed);
  Gtk::StyleContext::add_provider_for_screen(screen, provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  installed = provider;
  Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() =
      which != PaletteTheme::light;
}
