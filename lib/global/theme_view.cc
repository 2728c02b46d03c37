#include "global/theme_view.h"

#include <gtkmm.h>

#include <array>
#include <memory>

#include "core/catat.h"
#include "global/color_constants.h"
#include "global/globalchangenotifier.h"

namespace {

constexpr const char* kFontFamily = "Ubuntu, Cantarell, \"DejaVu Sans\", sans-serif";

// The shadow of a material surface lifted by `elevation` (approximation in CSS terms).
std::string elevationShadow(double elevation, Argb colour) {
  const double y = elevation / 2, blur = elevation * 1.5;
  return "0 " + std::to_string(int(y)) + "px " + std::to_string(int(blur)) + "px " +
         colour.withOpacity(0.35).css();
}

// The looks of single screens and shared widgets, after the general rules so that they win where
// both say something of the same widget.
template <class Rule>
void screenCss(const std::string& t, Rule rule) {
  const bool light = paletteTheme(t) == PaletteTheme::light;
  const std::string white = "#ffffff";
  const Argb errorRed(0xFFC62828), warnRed(0xFFE53935), okGreen(0xFF43A047), blue(0xFF2196F3),
      deepOrange(0xFFFF5722);

  // A panel or page on the card colour (themeCardColor), without the frame of "card".
  rule(".latar-kartu, window.background.latar-kartu", "  background-color: " + themeCardColor(t).css() + ";\n");
  rule(".latar-kartu.bulat-6", "  border-radius: 6px;\n");

  // Date range picker: a white card in every theme.
  rule(".range-card", "  background-color: #ffffff;\n  border-radius: 12px;\n  color: #000000;\n");
  rule(".range-card label", "  color: #000000;\n");
  rule(".range-caption", "  color: rgba(0,0,0,0.54);\n");
  rule(".range-apply", "  background-image: none;\n  background-color: " + greenColor(t).css() +
                           ";\n  color: #ffffff;\n  border-radius: 0 0 12px 0;\n");
  rule(".range-apply label", "  color: #ffffff;\n");
  rule(".range-card button", "  min-height: 48px;\n");

  // Data grid: its busy veil, its error line and the page buttons under it.
  rule(".datagrid-loading", "  background-color: rgba(0,0,0,0.45);\n");
  rule(".datagrid-error", "  background-color: #d32f2f;\n  border-radius: 10px;\n");
  rule(".datagrid-error label", "  color: #ffffff;\n");
  rule(".datagrid-summary", "  padding: 8px 16px;\n");
  rule(".datagrid-page", "  border-radius: 9999px;\n  min-width: 32px;\n  min-height: 32px;\n  padding: 0;\n"
                         "  background: none;\n  border: none;\n  box-shadow: none;\n  color: " +
                             std::string(light ? "rgba(0,0,0,0.54)" : white) + ";\n");
  rule(".datagrid-page-current", "  background: " + (light ? deepOrange : Argb(0xFFF44336)).css() +
                                     ";\n  color: #ffffff;\n");

  // Cells of the document grids (sale, purchase, payments), and the form fields.
  rule(".vr-sel", "  border: 1px solid rgba(255,152,0,0.8);\n  border-radius: 0;\n  padding: 0 6px;\n");
  rule(".vr-sel-ppn", "  border-color: rgba(128,128,128,0.25);\n");
  rule("entry.vr-sel-edit", "  border: 1px solid " + blue.css() + ";\n  border-radius: 0;\n");
  rule("entry.vr-sel-edit:focus", "  border-color: " + deepOrange.css() + ";\n");
  // a cell or a field whose text is refused
  rule("entry.vr-sel-salah, entry.vr-sel-salah:focus, entry.error, entry.error:focus",
       "  border-color: " + warnRed.css() + ";\n  background-color: rgba(229,57,53,0.18);\n");
  rule(".vr-grid-kepala", "  font-weight: bold;\n  padding: 0 6px;\n");
  rule(".vr-input-baris", "  border: 1px solid " + blue.css() + ";\n  border-radius: 0;\n");
  // the mark at the start of a line: stock short, from the warehouse, from the shop
  rule("label.tanda-kurang", "  color: " + warnRed.css() + ";\n");
  rule("label.tanda-gudang", "  color: #78909c;\n");
  rule("label.tanda-cukup, label.tanda-toko", "  color: " + okGreen.css() + ";\n");
  rule("button.tanda-kurang label", "  color: " + warnRed.css() + ";\n");
  rule("button.tanda-cukup label", "  color: " + okGreen.css() + ";\n");
  rule(".latar-kurang", "  background-color: " + warnRed.css() + ";\n  padding: 4px 8px;\n");
  rule(".latar-cukup", "  background-color: " + okGreen.css() + ";\n  padding: 4px 8px;\n");
  // the blinking warning of the sale form
  rule("label.kedip-peringatan", "  color: #f44336;\n");

  // A message that something failed, on red.
  rule(".pesan-galat", "  background-color: " + errorRed.css() + ";\n  color: #ffffff;\n  padding: 16px;\n"
                       "  border-radius: 6px;\n");
  rule(".pesan-galat.rapat", "  padding: 8px;\n  border-radius: 0;\n");
  // The chosen shipping rate of the sale form.
  rule("button.tarif-terpilih", "  background-image: none;\n  background-color: #1e88e5;\n  color: #ffffff;\n"
                                "  text-shadow: none;\n");
  rule("button.tarif-terpilih label", "  color: #ffffff;\n");

  // Pill buttons: the settings' choices, the item kind switch, the units of the price card, the
  // confirm and cancel pair of the search panels.
  rule("button.pil", "  background: #616161;\n  border-color: #616161;\n");
  rule("button.pil.bulat", "  border-radius: 16px;\n");
  rule("button.pil.aktif", "  background: " + warnRed.css() + ";\n  border-color: " + warnRed.css() + ";\n");
  rule("button.pil label", "  color: #ffffff;\n");
  rule("button.pil.aktif label", "  font-weight: bold;\n");
  rule("button.pil-jenis", "  border-radius: 20px;\n  color: #ffffff;\n  background-image: none;\n"
                           "  background-color: rgba(128,128,128,0.5);\n");
  rule("button.pil-jenis.aktif", "  background-color: " + aksi_hijau().css() + ";\n");
  rule("button.pil-satuan", "  background-image: none;\n  color: #ffffff;\n  background-color: #757575;\n");
  rule("button.pil-satuan.aktif", "  background-color: #d32f2f;\n");
  rule("button.pil-setuju, button.pil-batal", "  color: #ffffff;\n  border-radius: 9999px;\n  padding: 6px 18px;\n"
                                              "  border: none;\n  box-shadow: none;\n");
  rule("button.pil-setuju", "  background: " + blue.css() + ";\n");
  rule("button.pil-batal", "  background: #f44336;\n");

  // Map picker: the zoom buttons.
  rule("button.peta-zoom", "  background-image: none;\n  background-color: " + greenColor(t).css() +
                               ";\n  border-radius: 20px;\n  min-width: 32px;\n  min-height: 32px;\n  padding: 2px;\n");

  // Item editor: the delete badge of a photo, a photo's frame, a field holding a new value.
  rule("button.lencana-hapus", "  background-color: " + warnRed.css() +
                                   ";\n  border-radius: 12px;\n  padding: 0;\n  min-width: 22px;\n  min-height: 22px;\n");
  rule("button.foto", "  background-image: none;\n  background-color: transparent;\n");
  rule("button.foto.terisi", "  background-color: #ffffff;\n" +
                                 std::string(light ? "  border: 2px solid #333333;\n" : ""));
  rule("entry.isian-baru", "  color: " + blue.css() + ";\n");

  // The caption above a form field (global/form/isian_view.h).
  rule("label.isian-caption", "  color: " + white70(t).css() + ";\n");

  // A list's subtitle beside its title.
  rule("label.subjudul", "  color: " + deepOrange.css() + ";\n");
  // Settings: the chosen entry of the account menu, the tab shown.
  rule("button.menu-akun-terpilih",
       "  background-color: " + std::string(light ? "rgba(0,0,0,0.6)" : "#0277bd") + ";\n");
  rule("button.tab-setting", "  border-bottom: 0;\n");
  rule("button.tab-setting.aktif", "  border-bottom: 3px solid " + deepOrange.css() + ";\n");
  // The receipt code editor keeps its dark scheme's text colour in every theme.
  rule("textview.editor-kode", "  font-family: \"Source Code Pro\", monospace;\n  font-size: 10pt;\n");
  rule("textview.editor-kode text", "  color: #d3d7cf;\n");

  // Home screen side menu: the chosen entry and the entries of an opened group.
  rule(".menu-terpilih", "  background-color: " + std::string(light ? "#ff5722" : "#607d8b") + ";\n");
  rule(".menu-anak", "  background-color: " +
                         (light ? Argb(0xFFE0E0E0) : paletteTheme(t) == PaletteTheme::dark ? Argb(0xFF424242)
                                                                                              : secondaryColor2(t))
                             .css() + ";\n");
  // The hint beside a side menu button.
  rule("window.petunjuk-menu, window.background.petunjuk-menu", "  background-color: rgba(0,0,0,0.8);\n");
  rule("window.petunjuk-menu label", "  color: #ffffff;\n");
  // About page: the product's name on its badge.
  rule(".lencana-produk", "  background-color: " + (light ? Argb(0xFFFFC107) : secondaryColor(t)).css() +
                              ";\n  border-radius: 40px;\n");

  // Login: the connection cards, their tags and the form's panel.
  rule(".kartu-mode", "  background-color: " + black(t).css() +
                          ";\n  border: 1px solid rgba(158,158,158,0.3);\n  border-radius: 8px;\n");
  rule(".kartu-mode.terpilih", "  background-color: " + (light ? Argb(0xFFF0F4C3) : secondaryColor(t)).css() +
                                   ";\n  border: 2px solid #4caf50;\n");
  rule(".tag-mode", "  background-color: rgba(158,158,158,0.25);\n  border-radius: 4px;\n");
  rule(".tag-mode.online", "  background-color: #4caf50;\n");
  rule(".tag-mode.lokal", "  background-color: #1e88e5;\n");
  rule(".panel-login", "  background-color: " + (light ? Argb(0xFFFFFFFF) : secondaryColor(t)).css() +
                           ";\n  border-radius: 6px;\n");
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
  // The line that reports an active search under a list.
  rule(".search-result", "  padding: 6px 12px;\n  border-radius: 6px;\n  background-color: " +
                             secondaryColor(t).css() + ";\n"),
  rule("button.primary, button.suggested-action",
       "  background-image: none;\n  background-color: " + primary.css() +
           ";\n  border-color: " + primary.css() + ";\n");
  // The pickers' buttons on a ground of their own, with white text in every theme: "Pilih" and
  // "Simpan" on green, "Exit" and "Cari" on blue grey.
  for (const auto& [kelas, ground] : {std::pair{"aksi-hijau", aksi_hijau()}, std::pair{"aksi-abu", Argb(0xFF546E7A)},
                                      std::pair{"aksi-teal", aksen_teal()}, std::pair{"aksi-keluar", Argb(0xFF607D8B)},
                                      std::pair{"aksi-pilih", Argb(0xFF4CAF50)}}) {
    rule(std::string("button.") + kelas,
         "  background-image: none;\n  background-color: " + ground.css() + ";\n  border-color: " + ground.css() + ";\n");
    rule(std::string("button.") + kelas + " label", "  color: #ffffff;\n");
  }
  rule("button.primary label, button.suggested-action label", "  color: " + onPrimary.css() + ";\n");
  rule("checkbutton check:checked, radiobutton radio:checked, switch:checked",
       "  background-image: none;\n  background-color: " + primary.css() + ";\n  border-color: " +
           primary.css() + ";\n");
  screenCss(t, rule);
  // A control that is off looks off: its caption faded, whatever colour the rules above or its
  // markup give it (a menu entry, a check box, a pill, a button on a ground of its own, an icon).
  rule("label:disabled", "  opacity: 0.4;\n");
  // a toolbar button the user may not use looks so
  rule("button:disabled label.toolbar-icon:disabled",
       "  color: " + color_text_menu(t).withOpacity(0.2).css() + ";\n  opacity: 1;\n");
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

Argb aksi_hijau() { return 0xFF2E7D32; }
Argb aksen_teal() { return 0xFF00897B; }
Argb kode_tag() { return 0xFF8BC34A; }
Argb kode_petik() { return 0xFFFFEB3B; }
Argb kode_void() { return 0xFFF44336; }
Argb kode_print() { return 0xFF42A5F5; }

void ikuti_tema(Gtk::Widget& layar, std::function<void()> gambar) {
  auto dilihat = std::make_shared<std::string>(currentTheme());
  globaltheme().signal_changed().connect(sigc::track_obj(
      [dilihat, gambar = std::move(gambar)] {
        if (currentTheme() == *dilihat) return;
        *dilihat = currentTheme();
        gambar();
      },
      layar));
}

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
