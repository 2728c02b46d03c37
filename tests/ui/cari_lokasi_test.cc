// The map picker in a real window against the tile stand-in: where it opens, a tap and "Pilih",
// a known customer's pin, the zoom buttons, and tiles that never come.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <libsoup/soup.h>
#include <osm-gps-map.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "editor_fixture.h"
#include "map/cari_lokasi.h"
#include "map/cari_lokasi_view.h"
#include "support/standin_process.h"
#include "support/test_env.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"
#include "support/ui_harness_view.h"

namespace {

// tiles_standin as a child process on a free port, logging every request.
class TileServer {
 public:
  explicit TileServer(std::vector<std::string> extra = {}) {
    gchar* dir = g_dir_make_tmp("vr-tiles-XXXXXX", nullptr);
    log_ = std::string(dir) + "/tiles.log";
    g_free(dir);
    std::vector<std::string> args = {"--log", log_};
    args.insert(args.end(), extra.begin(), extra.end());
    server_ = std::make_unique<vrtest::StandinProcess>("tiles_standin", args, "port");
  }
  int port() const { return server_->port(); }
  // Reads the file anew on each call, so a caller that polls sees requests as they come in. A line
  // holds the request path, a tab and then the user agent.
  std::vector<std::string> log() const {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Sends the tiles held back by --hold-zoom.
  void lepas() const {
    SoupSession* s = soup_session_new();
    SoupMessage* m = soup_message_new("GET", ("http://127.0.0.1:" + std::to_string(port()) + "/lepas").c_str());
    EXPECT_EQ(soup_session_send_message(s, m), SOUP_STATUS_OK);
    g_object_unref(m);
    g_object_unref(s);
  }

 private:
  std::string log_;
  std::unique_ptr<vrtest::StandinProcess> server_;
};

// The device's location service as the test wants it.
struct Layanan : cari_lokasi::LayananLokasi {
  // Switched off unless a test says otherwise, so by default the picker gets no device position to
  // work with.
  bool enabled = false;
  cari_lokasi::Izin izin = cari_lokasi::Izin::whileInUse;
  std::optional<LatLng> posisi;
  void serviceEnabled(std::function<void(bool, bool)> done) override {
    // The answer comes from an idle callback and not from inside the call. The flag is read when
    // that callback runs, so a value set in between is the one reported.
    Glib::signal_idle().connect_once([=, this] { done(false, enabled); });
  }
  void requestService() override {}
  void hasPermission(std::function<void(cari_lokasi::Izin)> done) override {
    Glib::signal_idle().connect_once([=, this] { done(izin); });
  }
  void getLocation(std::function<void(std::optional<LatLng>)> done) override {
    Glib::signal_idle().connect_once([=, this] { done(posisi); });
  }
};

// The tile stand-in as the map's server, and the device's location service of the test, for
// as long as it lives.
struct PetaUji {
  std::unique_ptr<TileServer> tiles;
  std::shared_ptr<Layanan> layanan = std::make_shared<Layanan>();
  // Filled in before the constructor body replaces the global, so it holds the address that the
  // destructor puts back.
  std::string saved_url = cari_lokasi::map_tile_url;
  explicit PetaUji(std::vector<std::string> extra = {}) : tiles(std::make_unique<TileServer>(std::move(extra))) {
    cari_lokasi::map_tile_url = "http://127.0.0.1:" + std::to_string(tiles->port()) + "/{z}/{x}/{y}.png";
    cari_lokasi::set_layanan_lokasi(layanan);
  }
  ~PetaUji() {
    cari_lokasi::map_tile_url = saved_url;
    cari_lokasi::set_layanan_lokasi(nullptr);
  }
};

// A click on the map as a user makes it: press and release at one place.
void ketuk(CariLokasi& c, int x, int y) {
  for (GdkEventType t : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* e = gdk_event_new(t);
    // Freeing the event drops a reference on its window. The extra reference taken here pays for
    // that; without it each tap would take one away from the map's own window.
    e->button.window = GDK_WINDOW(g_object_ref(c.map_widget().get_window()->gobj()));
    e->button.x = x;
    e->button.y = y;
    e->button.button = 1;
    e->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // The event is handed straight to the map widget, so x and y are pixels within the map and the
    // real pointer does not matter.
    gtk_widget_event(GTK_WIDGET(c.map()), e);
    gdk_event_free(e);
  }
}

Lokasi lokasi(const std::string& nama, double lat, double lng) {
  Lokasi l;
  l.nama = nama;
  l.lokasi = LatLng{lat, lng};
  return l;
}

class CariLokasiTest : public ::testing::Test {
 protected:
  std::unique_ptr<PetaUji> peta;
  // Borrowed from peta, which owns the server; valid only after start().
  TileServer* tiles = nullptr;
  std::shared_ptr<Layanan> layanan;
  Gtk::Window opener;
  Gtk::Label isi{"editor"};
  // The picker works on this very list: a tap adds an entry to it and a chosen customer is marked
  // in it, and that is how the tests see the picker's state.
  std::vector<Lokasi> list = {lokasi("Budi", -6.2, 106.8), lokasi("Ani", -6.1, 106.9)};
  // The outer optional says that the picker has answered, the inner one whether it returned a
  // point.
  std::optional<std::optional<LatLng>> hasil;

  void start(std::vector<std::string> extra = {}) {
    peta = std::make_unique<PetaUji>(std::move(extra));
    tiles = peta->tiles.get();
    layanan = peta->layanan;
    ASSERT_GT(tiles->port(), 0);
    opener.set_default_size(1000, 700);
    opener.add(isi);
    opener.show_all();
    vrtest::wait_until_drawn(opener);
  }
  CariLokasi* buka(const std::string& koordinat) {
    auto* c = new CariLokasi(isi, koordinat, list);
    c->open([this](std::optional<LatLng> p) { hasil = p; });
    vrtest::wait_until_drawn(*c);
    return c;
  }
  // Waits for a request in the log, not for a picture, so it also works for zooms whose tiles fail
  // or never arrive. The slash after the zoom keeps "1" from matching "/14/". The pump afterwards
  // gives tiles that do arrive time to be drawn.
  static void tunggu_tile(const TileServer& t, const std::string& zoom) {
    EXPECT_TRUE(vrtest::run_until([&] {
      for (const auto& l : t.log())
        if (l.rfind("/" + zoom + "/", 0) == 0) return true;
      return false;
    })) << "no tile of zoom " << zoom;
    vrtest::pump(std::chrono::milliseconds(300));
  }
  // The map keeps its position as floats. Near 106.8 neighbouring floats lie about 0.0000076
  // apart, so callers compare with a tolerance of 1e-5 instead of for equality.
  static std::tuple<float, float, int> tampilan(CariLokasi& c) {
    float lat = 0, lng = 0;
    int zoom = 0;
    g_object_get(c.map(), "latitude", &lat, "longitude", &lng, "zoom", &zoom, nullptr);
    return {lat, lng, zoom};
  }
  // Whether the window shows a clearly red pixel within 14 pixels of the point (map coordinates).
  static bool merah_di(CariLokasi& c, std::pair<int, int> p) {
    int mx = 0, my = 0;
    // The picture shows the whole window while the pin's place is given within the map, so the
    // map's offset in the window is added.
    c.map_widget().translate_coordinates(c, 0, 0, mx, my);
    const std::string png = vrtest::save_png(c, "map_picker_pin");
    auto pix = Gdk::Pixbuf::create_from_file(png);
    for (int y = p.second + my - 14; y <= p.second + my + 14; ++y)
      for (int x = p.first + mx - 14; x <= p.first + mx + 14; ++x) {
        // A pin near or beyond the edge has part of its square outside the picture; those pixels
        // are skipped, and a pin wholly outside gives false.
        if (x < 0 || y < 0 || x >= pix->get_width() || y >= pix->get_height()) continue;
        // Rows may be padded and pixels may have three or four bytes, so the address goes by
        // rowstride and channel count.
        const guint8* px = pix->get_pixels() + y * pix->get_rowstride() + x * pix->get_n_channels();
        // All three channels are needed: white (255, 255, 255) passes the red test but fails on
        // green and blue.
        if (px[0] > 200 && px[1] < 90 && px[2] < 90) return true;
      }
    return false;
  }
};

TEST_F(CariLokasiTest, OpensAtTheCentreThenATapAndPilihReturnThePoint) {
  start();
  // With no coordinates, no selected entry and the location service off, the picker falls back to
  // its fixed centre at zoom 8.
  auto* c = buka("");
  auto [lat, lng, zoom] = tampilan(*c);
  EXPECT_NEAR(lat, -6.1756999, 1e-5);
  EXPECT_NEAR(lng, 106.8269576, 1e-5);
  EXPECT_EQ(zoom, 8);
  tunggu_tile(*tiles, "8");
  const auto log = tiles->log();
  ASSERT_FALSE(log.empty());
  // the map component's name and ours
  EXPECT_EQ(log.front().substr(log.front().find('\t') + 1), "libosmgpsmap/1.2.0 " + cari_lokasi::map_user_agent);
  vrtest::save_png(*c, "map_picker");

  // "Pilih" with nothing chosen leaves the picker open
  vrtest::click(*vrtest::find<Gtk::Button>(*c, {.label = "Pilih"}));
  // Gives an unwanted answer time to arrive before its absence is checked.
  vrtest::pump(std::chrono::milliseconds(200));
  EXPECT_FALSE(hasil.has_value());

  // the zoom buttons step one level and back
  vrtest::click(*vrtest::find<Gtk::Button>(*c, {.tooltip = "Zoom in"}));
  EXPECT_EQ(std::get<2>(tampilan(*c)), 9);
  vrtest::click(*vrtest::find<Gtk::Button>(*c, {.tooltip = "Zoom out"}));
  EXPECT_EQ(std::get<2>(tampilan(*c)), 8);

  // Off the centre on purpose, so a picker that returned the map's centre instead of the tapped
  // point would fail.
  const int x = c->map_widget().get_allocated_width() / 2 + 40, y = c->map_widget().get_allocated_height() / 2 + 30;
  OsmGpsMapPoint pt;
  // The expected point is worked out by the map's own conversion before the tap, while the view is
  // certainly the one being tapped.
  osm_gps_map_convert_screen_to_geographic(c->map(), x, y, &pt);
  float tlat = 0, tlng = 0;
  osm_gps_map_point_get_degrees(&pt, &tlat, &tlng);
  ketuk(*c, x, y);
  // The tap adds a third, unnamed and selected entry after the two customers.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list.back().selected);
  EXPECT_EQ(list.back().nama, "");
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_TRUE(merah_di(*c, *c->letak_pin(list.back())));
  vrtest::click(*vrtest::find<Gtk::Button>(*c, {.label = "Pilih"}));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(hasil->has_value());
  EXPECT_NEAR((*hasil)->latitude, tlat, 1e-6);
  EXPECT_NEAR((*hasil)->longitude, tlng, 1e-6);
}

TEST_F(CariLokasiTest, AKnownCustomersPinTurnsRedAndEscapeReturnsNothing) {
  start();
  layanan->enabled = true;
  // A device position far from the given coordinates. The view must still show -6.2, 106.8 below,
  // so coordinates passed in win over the device.
  layanan->posisi = LatLng{-7.0, 110.0};
  auto* c = buka("-6.2,106.8");
  // The marking is awaited rather than expected at once. It falls on Budi because the coordinates
  // passed in equal his.
  ASSERT_TRUE(vrtest::run_until([&] { return list[0].selected; }));
  EXPECT_FALSE(list[1].selected);
  auto [lat, lng, zoom] = tampilan(*c);
  EXPECT_NEAR(lat, -6.2, 1e-5);
  EXPECT_NEAR(lng, 106.8, 1e-5);
  EXPECT_EQ(zoom, 14);
  tunggu_tile(*tiles, "14");
  EXPECT_TRUE(merah_di(*c, *c->letak_pin(list[0])));
  // At zoom 14 a degree of longitude is 256 * 16384 / 360, about 11651 pixels, so Ani's pin lies
  // some 1165 pixels east of Budi's and cannot pick up his red.
  EXPECT_FALSE(merah_di(*c, *c->letak_pin(list[1])));
  vrtest::send_key(*c, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(hasil->has_value());

  // opened again on the same list, it starts at the chosen point, zoom 18; "Pilih" returns it
  layanan->enabled = false;
  // Without this the wait below would be satisfied by the first picker's answer.
  hasil.reset();
  auto* lagi = buka("");
  EXPECT_EQ(std::get<2>(tampilan(*lagi)), 18);
  vrtest::click(*vrtest::find<Gtk::Button>(*lagi, {.label = "Pilih"}));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(hasil->has_value());
  // Compared exactly: the point comes back as the double stored in the list and has not passed
  // through the map's floats.
  EXPECT_EQ((*hasil)->latitude, -6.2);
}

TEST_F(CariLokasiTest, TilesThatFailOrNeverComeLeaveGreyAndTheWindowResponds) {
  start({"--fail-zoom", "9", "--silent-zoom", "10"});
  auto* c = buka("");
  tunggu_tile(*tiles, "8");
  // One step goes to the zoom whose tiles fail, the next to the zoom whose tiles are never
  // answered; the same window has to cope with both in turn.
  for (int z : {9, 10}) {
    vrtest::click(*vrtest::find<Gtk::Button>(*c, {.tooltip = "Zoom in"}));
    EXPECT_EQ(std::get<2>(tampilan(*c)), z);
    tunggu_tile(*tiles, std::to_string(z));
    int frames = 0;
    // Counts frames to show that the main loop still paints while tiles are outstanding. The
    // callback refers to a local of this round, so it is removed before the round ends.
    const guint tick = c->add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) { return ++frames, true; });
    c->queue_draw();
    EXPECT_TRUE(vrtest::run_until([&] { return frames > 0; }));
    c->remove_tick_callback(tick);
  }
  vrtest::save_png(*c, "map_picker_missing_tiles");
  vrtest::click(*vrtest::find<Gtk::Button>(*c, {.label = "Exit"}));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(hasil->has_value());
}

// Tiles that arrive after the picker has gone come back to a map widget that is still whole, which
// is freed once the last of them is in.
TEST_F(CariLokasiTest, TilesArrivingAfterThePickerClosedFindTheMapWhole) {
  start({"--hold-zoom", "8"});
  auto* c = buka("");
  tunggu_tile(*tiles, "8");
  // Both pointers are weak: GObject sets them to null when the object goes, which lets the test
  // see the window and the map disappear separately without keeping either alive.
  GObject* jendela = G_OBJECT(c->gobj());
  GObject* peta_widget = G_OBJECT(c->map());
  g_object_add_weak_pointer(jendela, reinterpret_cast<gpointer*>(&jendela));
  g_object_add_weak_pointer(peta_widget, reinterpret_cast<gpointer*>(&peta_widget));
  vrtest::send_key(*c, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return jendela == nullptr; }));
  EXPECT_FALSE(hasil->has_value());
  ASSERT_NE(peta_widget, nullptr) << "the map was freed with its tiles still on their way";
  // The held tiles now arrive for a map whose window is gone, and once they are in, the map must
  // go too.
  tiles->lepas();
  EXPECT_TRUE(vrtest::run_until([&] { return peta_widget == nullptr; }));
  // Reached with a live map only if the wait above failed. The registration must then be removed,
  // since it points at a local variable.
  if (peta_widget) g_object_remove_weak_pointer(peta_widget, reinterpret_cast<gpointer*>(&peta_widget));
}

// The customer editor's pin: a tap and "Pilih" fill "Koordinat Lokasi", and the save stores it.
class EditorPin : public editortest::EditorTest {};

TEST_F(EditorPin, AChosenPointIsSavedWithTheCustomer) {
  PetaUji peta;
  start();
  auto list = std::make_shared<std::vector<Pelanggan>>();
  auto* ed = new TambahPelanggan(isi, "MASTER_PELANGGAN", {}, true, std::make_shared<Pelanggan>(), -1, list, {}, {},
                                 {}, {}, {}, {lokasi("Budi", -6.2, 106.8)}, sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  auto& koordinat = entry(*ed, "Koordinat Lokasi");
  // Has the same effect as a click on the icon at the end of the entry, which opens the picker.
  g_signal_emit_by_name(koordinat.gobj(), "icon-release", GTK_ENTRY_ICON_SECONDARY, nullptr);
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Cari Lokasi")) != nullptr; }));
  auto* cari = dynamic_cast<CariLokasi*>(w);
  ASSERT_NE(cari, nullptr);
  vrtest::wait_until_drawn(*cari);
  ketuk(*cari, 200, 150);
  vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.label = "Pilih"}));
  ASSERT_TRUE(vrtest::run_until([&] { return !koordinat.get_text().empty(); }));
  const std::string teks = koordinat.get_text();
  // Exactly one comma means latitude and longitude with decimal points; decimal commas would make
  // it three.
  EXPECT_EQ(std::count(teks.begin(), teks.end(), ','), 1) << teks;

  ketik(*ed, "Kode / ID Pelanggan", "P77");
  ketik(*ed, "Nama Pelanggan", "Citra");
  vrtest::send_key(entry(*ed, "Nama Pelanggan"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "NO").find("Penyimpanan data sukses"), std::string::npos);
  // The database must hold the very text the entry showed, with no rounding or reformatting on the
  // way.
  EXPECT_EQ(vrtest::query_value("select lokasi from pelanggan where kode='P77'"), teks);
}

}  // namespace
