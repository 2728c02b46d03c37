#include "support/teks_terpotong_view.h"

#include <gtkmm.h>

#include "support/ui_harness_view.h"

namespace vrtest {
namespace {

// Whether the label is out of sight: not drawn, turned on its side, or inside something that
// shows nothing of it (a closed revealer, a notebook page or stack child not shown, a container
// given no room).
bool tak_terlihat(GtkWidget* label) {
  if (!gtk_widget_is_drawable(label) || gtk_label_get_angle(GTK_LABEL(label)) != 0) return true;
  for (GtkWidget* w = label; w; w = gtk_widget_get_parent(w)) {
    if (!gtk_widget_get_mapped(w) || !gtk_widget_get_child_visible(w)) return true;
    if (gtk_widget_get_allocated_width(w) <= 1 || gtk_widget_get_allocated_height(w) <= 1) return true;
    if (GTK_IS_REVEALER(w) && !gtk_revealer_get_child_revealed(GTK_REVEALER(w))) return true;
  }
  return false;
}

// How far a scrolled window (or viewport) around the label cuts it sideways: "" when it shows the
// label whole, or does not show it at all.
std::string sisi_terpotong(GtkWidget* label) {
  const int w = gtk_widget_get_allocated_width(label);
  for (GtkWidget* a = gtk_widget_get_parent(label); a; a = gtk_widget_get_parent(a)) {
    if (GTK_IS_TREE_VIEW(a)) return "";  // a header of a grid that scrolls sideways by design
    if (!GTK_IS_SCROLLED_WINDOW(a) && !GTK_IS_VIEWPORT(a)) continue;
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(label, a, 0, 0, &x, &y)) return "";
    const int lebar = gtk_widget_get_allocated_width(a);
    if (x + w <= 0 || x >= lebar) return "";
    if (x < 0) return "cut at its start";
    if (x + w > lebar) return "cut at its end";
  }
  return "";
}

std::string ruang(int perlu, int ada) { return " (needs " + std::to_string(perlu) + " px, has " + std::to_string(ada) + ")"; }

// Whether the label's tooltip shows its whole text.
bool tooltip_utuh(GtkWidget* label, const std::string& teks) {
  for (GtkWidget* w = label; w && !GTK_IS_WINDOW(w); w = gtk_widget_get_parent(w)) {
    gchar* tip = gtk_widget_get_tooltip_text(w);
    const bool utuh = tip && std::string(tip).find(teks) != std::string::npos;
    g_free(tip);
    if (utuh) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> teks_terpotong(Gtk::Window& window) {
  std::vector<std::string> out;
  for (GtkWidget* w : find_all(GTK_WIDGET(window.gobj()), {.type = GTK_TYPE_LABEL})) {
    const std::string teks = gtk_label_get_text(GTK_LABEL(w));
    if (teks.empty() || tak_terlihat(w)) continue;
    const int lebar = gtk_widget_get_allocated_width(w), tinggi = gtk_widget_get_allocated_height(w);
    // the text's own width: the label's natural width less its margins
    int min = 0, alami = 0;
    gtk_widget_get_preferred_width(w, &min, &alami);
    alami -= gtk_widget_get_margin_start(w) + gtk_widget_get_margin_end(w);
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(w));
    int lw = 0, lh = 0;
    pango_layout_get_pixel_size(layout, &lw, &lh);
    const bool bungkus = gtk_label_get_line_wrap(GTK_LABEL(w));
    std::string how;
    if (pango_layout_is_ellipsized(layout)) {
      if (!tooltip_utuh(w, teks)) how = "ends in an ellipsis" + ruang(alami, lebar);
    } else if (!bungkus && std::max(lw, alami) > lebar + 1) {
      how = "wider than its room" + ruang(std::max(lw, alami), lebar);
    } else if (lh > tinggi + 1) {
      how = "lower than its lines" + ruang(lh, tinggi);
    } else {
      how = sisi_terpotong(w);
    }
    std::string tampil = teks.substr(0, 40);
    for (char& c : tampil)
      if (c == '\n') c = ' ';
    if (!how.empty()) out.push_back("\"" + tampil + "\" " + how);
  }
  return out;
}

}  // namespace vrtest
