#include "map/cari_lokasi_view.h"

#include <osm-gps-map.h>

#include <cmath>
#include <set>

#include "core/catat.h"
#include "global/color_constants.h"
#include "global/gaya_view.h"
#include "global/responsive.h"
#include "map/cari_lokasi.h"
#include "map/peta_skala.h"

namespace {

constexpr Argb kMerah = 0xFFF44336;
constexpr Argb kOranyeAksen = 0xFFFFAB40;
constexpr Argb kDeepOrangeAksen = 0xFFFF6E40;
constexpr Argb kBiru = 0xFF2196F3;

void warna(const Cairo::RefPtr<Cairo::Context>& cr, Argb c) {
  cr->set_source_rgba(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
}

// The marker: a 300 x 80 box centred on the position, the name above a pin icon of size 40.
GdkPixbuf* gambar_marker(Gtk::Widget& w, const Lokasi& l) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 300, 80);
  auto cr = Cairo::Context::create(surface);
  auto nama = w.create_pango_layout(l.nama);
  Pango::FontDescription font("Ubuntu");
  font.set_absolute_size(12 * PANGO_SCALE);
  font.set_weight(Pango::WEIGHT_BOLD);
  nama->set_font_description(font);
  nama->set_width(300 * PANGO_SCALE);
  nama->set_alignment(Pango::ALIGN_CENTER);
  nama->set_ellipsize(Pango::ELLIPSIZE_END);
  int nw = 0, nh = 0;
  nama->get_pixel_size(nw, nh);
  auto pin = w.create_pango_layout("");
  char buf[8] = {};
  g_unichar_to_utf8(0xE55F, buf);  // the icon font's location pin
  pin->set_text(buf);
  Pango::FontDescription ikon("Material Icons");
  ikon.set_absolute_size(40 * PANGO_SCALE);
  pin->set_font_description(ikon);
  int pw = 0, ph = 0;
  pin->get_pixel_size(pw, ph);
  const double atas = (80 - nh - ph) / 2.0;
  warna(cr, kDeepOrangeAksen);
  cr->move_to(0, atas);
  nama->show_in_cairo_context(cr);
  warna(cr, l.selected ? kMerah : kOranyeAksen);
  cr->move_to((300 - pw) / 2.0, atas + nh);
  pin->show_in_cairo_context(cr);
  surface->flush();
  return gdk_pixbuf_get_from_surface(surface->cobj(), 0, 0, 300, 80);
}

// The map widget warns on the terminal for every tile that does not come (the map shows grey
// there). Its messages become plain diagnostic lines, each text once per run.
void pesan_peta(const gchar*, GLogLevelFlags, const gchar* pesan, gpointer) {
  static std::set<std::string> sudah;
  if (sudah.insert(pesan ? pesan : "").second) catat::gagal(std::string("Peta: ") + (pesan ? pesan : ""));
}

int antrean_tile(OsmGpsMap* map) {
  int antre = 0;
  g_object_get(map, "tiles-queued", &antre, nullptr);
  return antre;
}

void hancurkan_peta(OsmGpsMap* map) {
  gtk_widget_destroy(GTK_WIDGET(map));
  g_object_unref(map);
}

void antrean_berubah(GObject* o, GParamSpec*, gpointer) {
  auto* map = OSM_GPS_MAP(o);
  if (antrean_tile(map) > 0) return;
  g_signal_handlers_disconnect_by_func(map, reinterpret_cast<gpointer>(antrean_berubah), nullptr);
  // the widget is still inside its own download callback here
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE, [](gpointer m) { return hancurkan_peta(OSM_GPS_MAP(m)), G_SOURCE_REMOVE; }, map,
      nullptr);
}

// Frees a map widget that has left its window once its tile downloads have all called back. A
// download the widget called off still calls back, and only when its answer or the end of its
// connection arrives: a widget freed before that is written to after it is gone. Takes over the
// caller's reference.
void hancurkan_setelah_unduhan(OsmGpsMap* map) {
  if (antrean_tile(map) == 0) return hancurkan_peta(map);
  g_signal_connect(map, "notify::tiles-queued", G_CALLBACK(antrean_berubah), nullptr);
}

}  // namespace

CariLokasi::CariLokasi(Gtk::Widget& context, std::string koordinat, std::vector<Lokasi>& lokasi)
    : ModalDialogRoute(context), koordinat_(std::move(koordinat)), lokasi_(lokasi) {
  set_title("Cari Lokasi");
  int lebar = 1000, tinggi = 700, x = 0, y = 0;
  if (auto* parent = get_transient_for()) {
    parent->get_size(lebar, tinggi);
    parent->get_position(x, y);
  }
  const int tepi = int(jumlah_border(double(tinggi)));
  set_default_size(lebar - 2 * tepi, tinggi - 2 * tepi);
  move(x + tepi, y + tepi);

  // A source id the widget does not know makes it take the tile address as given (its own ids
  // bring their own addresses). The widget puts its name before our User-Agent text.
  const std::string repo = cari_lokasi::repo_uri(cari_lokasi::tile_url());
  map_ = OSM_GPS_MAP(g_object_new(OSM_TYPE_GPS_MAP, "map-source", 100, "repo-uri", repo.c_str(), "user-agent",
                                  cari_lokasi::map_user_agent.c_str(), "tile-cache", OSM_GPS_MAP_CACHE_DISABLED,
                                  "min-zoom", 2, "max-zoom", 18, nullptr));
  // the widget sets a handler of its own for its messages as it is made; ours comes after it
  static guint pesan_id = 0;
  if (pesan_id) g_log_remove_handler("OsmGpsMap", pesan_id);
  pesan_id = g_log_set_handler("OsmGpsMap", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), pesan_peta, nullptr);
  map_widget_ = Glib::wrap(GTK_WIDGET(map_));
  map_widget_->set_hexpand(true);
  map_widget_->set_vexpand(true);
  const cari_lokasi::Awal awal = cari_lokasi::pusat_awal(lokasi_);
  osm_gps_map_set_center_and_zoom(map_, float(awal.pusat.latitude), float(awal.pusat.longitude), awal.zoom);

  // a tap is a press and a release at the same place; a drag moves the map
  press_id_ = g_signal_connect(map_, "button-press-event", G_CALLBACK(on_tekan), this);
  release_id_ = g_signal_connect(map_, "button-release-event", G_CALLBACK(on_lepas), this);
  changed_id_ = g_signal_connect(map_, "changed", G_CALLBACK(on_berubah), this);

  exit_.set_label("Exit");
  exit_.set_image_from_icon_name("application-exit-symbolic");
  exit_.set_always_show_image(true);
  exit_.get_style_context()->add_class("aksi-keluar");
  exit_.signal_clicked().connect([this] { close(false); });
  petunjuk_.set_text("KLIK ATAU TANDAI PETA UNTUK MENENTUKAN LOKASI");
  petunjuk_.set_hexpand(true);
  pilih_.set_label("Pilih");
  pilih_.set_image_from_icon_name("object-select-symbolic");
  pilih_.set_always_show_image(true);
  pilih_.get_style_context()->add_class("aksi-pilih");
  pilih_.signal_clicked().connect([this] { pilih(); });
  atas_.set_spacing(10);
  atas_.set_border_width(8);
  atas_.pack_start(exit_, false, false);
  atas_.pack_start(petunjuk_, true, true);
  atas_.pack_start(pilih_, false, false);

  skala_.set_size_request(360, 44);
  skala_.set_halign(Gtk::ALIGN_START);
  skala_.set_valign(Gtk::ALIGN_START);
  skala_.set_can_focus(false);
  skala_.signal_draw().connect(sigc::mem_fun(*this, &CariLokasi::gambar_skala));
  // the scale bar lets taps through to the map
  skala_.signal_realize().connect([this] {
    if (auto w = skala_.get_window()) w->set_pass_through(true);
  });

  for (auto [b, ikon, tip, arah] : {std::tuple{&zoom_in_, 0xE8FFu, "Zoom in", 1}, {&zoom_out_, 0xE900u, "Zoom out", -1}}) {
    b->add(*::ikon("Material Icons", ikon, 18, white()));
    b->set_tooltip_text(tip);
    b->set_can_focus(false);
    b->get_style_context()->add_class("peta-zoom");
    b->signal_clicked().connect([this, arah = arah] { zoom_tombol(arah); });
  }
  zoom_in_.set_margin_start(10);
  zoom_in_.set_margin_top(10);
  zoom_in_.set_margin_end(10);
  zoom_out_.set_margin_start(10);
  zoom_out_.set_margin_top(10);
  zoom_out_.set_margin_end(10);
  zoom_out_.set_margin_bottom(10);
  zoom_box_.pack_start(zoom_in_, false, false);
  zoom_box_.pack_start(zoom_out_, false, false);
  zoom_box_.set_halign(Gtk::ALIGN_END);
  zoom_box_.set_valign(Gtk::ALIGN_END);

  overlay_.add(*map_widget_);
  overlay_.add_overlay(skala_);
  overlay_.add_overlay(zoom_box_);
  overlay_.set_overlay_pass_through(skala_, true);
  panel_.pack_start(atas_, false, false);
  panel_.pack_start(overlay_, true, true);
  add(panel_);
  pasang_pin();
  // Tiles still on their way are called off as the picker goes: the widget retries a tile that
  // failed on a message that has already ended, which its HTTP library reports as a fault.
  signal_hide().connect([this] { osm_gps_map_download_cancel_all(map_); });

  cari_lokasi::langkah_lokasi(
      cari_lokasi::layanan_lokasi(), koordinat_, [w = std::weak_ptr<bool>(hidup_)] { return !w.expired(); },
      lifetime_.guard([this](LatLng p, int zoom) { pindah(p, zoom); }),
      lifetime_.guard([this](const std::string& k) { getlok(k); }));
}

gboolean CariLokasi::on_tekan(GtkWidget*, GdkEventButton* e, gpointer self) {
  auto* c = static_cast<CariLokasi*>(self);
  c->tekan_x_ = e->x;
  c->tekan_y_ = e->y;
  return FALSE;
}

gboolean CariLokasi::on_lepas(GtkWidget*, GdkEventButton* e, gpointer self) {
  auto* c = static_cast<CariLokasi*>(self);
  if (e->button == 1 && std::hypot(e->x - c->tekan_x_, e->y - c->tekan_y_) < 5) {
    OsmGpsMapPoint pt;
    osm_gps_map_convert_screen_to_geographic(c->map_, int(e->x), int(e->y), &pt);
    float lat = 0, lng = 0;
    osm_gps_map_point_get_degrees(&pt, &lat, &lng);
    c->_handleTap(LatLng{lat, lng});
  }
  return FALSE;
}

void CariLokasi::on_berubah(OsmGpsMap*, gpointer self) { static_cast<CariLokasi*>(self)->skala_.queue_draw(); }

CariLokasi::~CariLokasi() {
  hidup_.reset();
  for (gulong id : {changed_id_, press_id_, release_id_})
    if (id) g_signal_handler_disconnect(map_, id);
  // the map leaves the window, which goes now, and lives on until its downloads are back
  g_object_ref(map_);
  gtk_container_remove(GTK_CONTAINER(overlay_.gobj()), GTK_WIDGET(map_));
  osm_gps_map_download_cancel_all(map_);
  hancurkan_setelah_unduhan(map_);
}

void CariLokasi::open(std::function<void(std::optional<LatLng>)> onResult) {
  onResult_ = std::move(onResult);
  ModalDialogRoute::open([this](bool dipilih) {
    auto done = std::move(onResult_);
    if (done) done(dipilih ? hasil_ : std::nullopt);
  });
}

void CariLokasi::pasang_pin() {
  osm_gps_map_image_remove_all(map_);
  for (const auto& l : lokasi_) {
    if (!l.lokasi) continue;  // a stored text that is no position gets no pin
    GdkPixbuf* pix = gambar_marker(*this, l);
    osm_gps_map_image_add_with_alignment(map_, float(l.lokasi->latitude), float(l.lokasi->longitude), pix, 0.5, 0.5);
    g_object_unref(pix);
  }
}

void CariLokasi::pindah(LatLng p, int zoom) {
  osm_gps_map_set_center_and_zoom(map_, float(p.latitude), float(p.longitude), zoom);
}

void CariLokasi::getlok(const std::string& koordinat) {
  for (const LatLng& p : cari_lokasi::getlok(lokasi_, koordinat)) pindah(p, 14);
  pasang_pin();
}

void CariLokasi::_handleTap(LatLng posisi) {
  cari_lokasi::handle_tap(lokasi_, posisi);
  pasang_pin();
}

void CariLokasi::pilih() {
  hasil_ = cari_lokasi::pilihan(lokasi_);
  if (hasil_) close(true);
}

std::optional<std::pair<int, int>> CariLokasi::letak_pin(const Lokasi& l) const {
  if (!l.lokasi) return std::nullopt;
  OsmGpsMapPoint* pt = osm_gps_map_point_new_degrees(float(l.lokasi->latitude), float(l.lokasi->longitude));
  int x = 0, y = 0;
  osm_gps_map_convert_geographic_to_screen(map_, pt, &x, &y);
  osm_gps_map_point_free(pt);
  return std::pair{x, y + 12};  // the icon sits below the name, a little under the box's middle
}

bool CariLokasi::on_key_release_event(GdkEventKey* e) {
  if (e->keyval == GDK_KEY_Escape) {
    close(false);
    return true;
  }
  return ModalDialogRoute::on_key_release_event(e);
}

void CariLokasi::zoom_tombol(int arah) {
  OsmGpsMapPoint nw, se;
  osm_gps_map_get_bbox(map_, &nw, &se);
  float lat1 = 0, lng1 = 0, lat2 = 0, lng2 = 0;
  osm_gps_map_point_get_degrees(&nw, &lat1, &lng1);
  osm_gps_map_point_get_degrees(&se, &lat2, &lng2);
  const peta::Tampilan t = peta::zoom_tombol({lat1, lng1}, {lat2, lng2}, map_widget_->get_allocated_width(),
                                             map_widget_->get_allocated_height(), arah);
  // the map shows whole zoom levels only
  osm_gps_map_set_center_and_zoom(map_, float(t.pusat.lat), float(t.pusat.lng), int(std::lround(t.zoom)));
}

bool CariLokasi::gambar_skala(const Cairo::RefPtr<Cairo::Context>& cr) {
  float lat = 0, lng = 0;
  int zoom = 0;
  g_object_get(map_, "latitude", &lat, "longitude", &lng, "zoom", &zoom, nullptr);
  const peta::Skala s = peta::hitung_skala({lat, lng}, zoom);
  const double w = s.lebar;
  auto layout = create_pango_layout(s.label);
  Pango::FontDescription font("Ubuntu");
  font.set_absolute_size(12 * PANGO_SCALE);
  layout->set_font_description(font);
  int lw = 0, lh = 0;
  layout->get_pixel_size(lw, lh);
  warna(cr, kBiru);
  cr->move_to(w / 2 - lw / 2.0 + 12, 10);
  layout->show_in_cairo_context(cr);
  const double y0 = 10 + lh;
  cr->set_line_width(2);
  cr->set_line_cap(Cairo::LINE_CAP_SQUARE);
  cr->move_to(12, y0);
  cr->line_to(12, y0 + 4);
  cr->move_to(w / 2 + 12 - 1, y0 + 2);
  cr->line_to(w / 2 + 12 - 1, y0 + 4);
  cr->move_to(12 + w, y0);
  cr->line_to(12 + w, y0 + 4);
  cr->move_to(12, y0 + 4);
  cr->line_to(12 + w, y0 + 4);
  cr->stroke();
  return true;
}
