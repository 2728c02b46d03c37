/*
 * Measures readability from rendered pixels: drawn_contrast grabs a widget's area from its
 * toplevel's window, takes the commonest colour as the ground and returns the highest contrast
 * ratio a pixel has against it. teks_kurang_kontras runs that over the window's labels, entries
 * and icon buttons and lists those below their limit. The window has to be drawn before measuring,
 * since pixels still showing an old theme would be measured as they are; pakai_tema therefore lets
 * time pass after a switch.
 */
#include "support/kontras_view.h"

#include <gtkmm.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "global/theme_view.h"
#include "support/ui_harness_view.h"

namespace vrtest {
namespace {

// Undoes the sRGB gamma of one channel, as relative luminance needs: 10 (0.0392) still falls on
// the straight part, 11 (0.0431) on the power curve.
double linear(int c) {
  const double v = c / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(const guint8* p) { return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]); }
// Symmetric in its arguments, so light on dark measures like dark on light; white on black gives
// 1.05 / 0.05 = 21.
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The widget lies whole inside what each scrolled window around it shows.
bool in_view(GtkWidget* w) {
  const int wd = gtk_widget_get_allocated_width(w), ht = gtk_widget_get_allocated_height(w);
  // Goes on past the first scrolled window, since a nested one can show the widget whole while an
  // outer one cuts it off.
  for (GtkWidget* a = gtk_widget_get_parent(w); a; a = gtk_widget_get_parent(a)) {
    if (!GTK_IS_SCROLLED_WINDOW(a) && !GTK_IS_VIEWPORT(a)) continue;
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(w, a, 0, 0, &x, &y)) return false;
    if (x < 0 || y < 0 || x + wd > gtk_widget_get_allocated_width(a) || y + ht > gtk_widget_get_allocated_height(a))
      return false;
  }
  return true;
}

bool shown(GtkWidget* w) {
  return gtk_widget_is_drawable(w) && gtk_widget_is_sensitive(w) && gtk_widget_get_allocated_width(w) > 4 &&
         gtk_widget_get_allocated_height(w) > 4 && gtk_widget_get_opacity(w) > 0.99 && in_view(w);
}

}  // namespace

double drawn_contrast(Gtk::Widget& widget, int inset) {
  auto* top = widget.get_toplevel();
  int x = 0, y = 0;
  if (!widget.translate_coordinates(*top, inset, inset, x, y)) return 0;
  const int w = widget.get_allocated_width() - 2 * inset, h = widget.get_allocated_height() - 2 * inset;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > top->get_allocated_width() || y + h > top->get_allocated_height())
    return 0;
  auto shot = Gdk::Pixbuf::create(top->get_window(), x, y, w, h);
  if (!shot) return 0;
  // Rows may be padded, so a row starts at r * stride, not at r * w * n.
  const int n = shot->get_n_channels(), stride = shot->get_rowstride();
  const guint8* px = shot->get_pixels();
  std::map<uint32_t, int> count;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const guint8* p = px + r * stride + c * n;
      ++count[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
    }
  uint32_t bg = 0;
  int most = 0;
  for (auto [colour, k] : count)
    if (k > most) most = k, bg = colour;
  const guint8 bg_px[3] = {guint8(bg >> 16), guint8(bg >> 8), guint8(bg)};
  const double bg_lum = luminance(bg_px);
  double best = 1;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) best = std::max(best, ratio(bg_lum, luminance(px + r * stride + c * n)));
  return best;
}

std::vector<std::string> teks_kurang_kontras(Gtk::Window& window, double minimum, double minimum_isi) {
  std::vector<std::string> out;
  auto periksa = [&](GtkWidget* w, const std::string& kind, const std::string& text, int inset) {
    if (text.empty() || !shown(w)) return;
    const double r = drawn_contrast(*Glib::wrap(w), inset);
    // 0 means the area could not be measured, so it is passed over instead of being listed as the
    // worst contrast.
    if (r == 0 || r >= (kind == "entry" ? minimum_isi : minimum)) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, " %.2f", r);
    out.push_back(kind + " \"" + text.substr(0, 40) + "\"" + buf);
  };
  for (GtkWidget* l : find_all(GTK_WIDGET(window.gobj()), {.type = GTK_TYPE_LABEL}))
    periksa(l, "label", gtk_label_get_text(GTK_LABEL(l)), 0);
  // an entry's text, inside its frame
  for (GtkWidget* e : find_all(GTK_WIDGET(window.gobj()), {.type = GTK_TYPE_ENTRY}))
    periksa(e, "entry", gtk_entry_get_text(GTK_ENTRY(e)), 4);
  for (GtkWidget* b : find_all(GTK_WIDGET(window.gobj()), {.type = GTK_TYPE_BUTTON})) {
    gchar* tip = gtk_widget_get_tooltip_text(b);
    const std::string t = tip ? tip : "";
    g_free(tip);
    if (!t.empty() && !gtk_button_get_label(GTK_BUTTON(b))) periksa(b, "icon", t, 0);
  }
  return out;
}

void pakai_tema(const std::string& name) {
  ::theme = name;
  applyTheme(name);
  globaltheme().notifyListeners();
  pump(std::chrono::milliseconds(200));
}

}  // namespace vrtest
