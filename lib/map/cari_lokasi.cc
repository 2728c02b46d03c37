/*
 * Matches coordinate text against a list of locations, keeps track of the chosen one and finds the
 * device's position over D-Bus. The list functions share no state beyond the caller's vector:
 * getlok and handle_tap set the `selected` marks, and pilihan and pusat_awal read them. The
 * location half is a chain of callbacks: langkah_lokasi asks whether the service is enabled, then
 * for permission, then for a position, and a negative answer ends the chain. The service it is
 * given can come from layanan_lokasi, which builds the GeoClue one on first use unless another was
 * put in its place.
 */
#include "map/cari_lokasi.h"

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/catat.h"
#include "global/async.h"
#include "models/row.h"

namespace cari_lokasi {

namespace {

std::string teks_posisi(const std::optional<LatLng>& p) {
  if (!p) return "null";
  char buf[96];
  std::snprintf(buf, sizeof buf, "LatLng(latitude:%.6f, longitude:%.6f)", p->latitude, p->longitude);
  return buf;
}

}  // namespace

std::vector<LatLng> getlok(std::vector<Lokasi>& list, const std::string& koordinat) {
  std::vector<LatLng> pindah;
  // Cleared before the empty check, so an empty text also removes earlier marks.
  for (auto& l : list) l.selected = false;
  if (koordinat.empty()) return pindah;
  catat::jejak("pindah map sendiri");
  for (auto& l : list) {
    catat::jejak(teks_posisi(l.lokasi));
    const auto koma = koordinat.find(',');
    // The text is the same for every location, so one that cannot be split or parsed ends the loop
    // at the first entry.
    if (koma == std::string::npos) break;
    const auto lat = cells::desimal(koordinat.substr(0, koma));
    const auto lng = cells::desimal(koordinat.substr(koma + 1));
    if (!lat || !lng) break;
    // Plain equality of doubles, with no tolerance: "-6.2,106.8" matches a location at -6.20,
    // 106.80 but not one at -6.2000001. Locations sharing a position are all marked and all
    // returned.
    if (l.lokasi && l.lokasi->latitude == *lat && l.lokasi->longitude == *lng) {
      l.selected = true;
      pindah.push_back(*l.lokasi);
      catat::jejak("pindah map sendiri");
    }
  }
  return pindah;
}

void handle_tap(std::vector<Lokasi>& list, LatLng posisi) {
  // Must come before the push_back: the new entry is selected too and would be erased with the
  // rest. Afterwards exactly one entry is selected, so pilihan returns the tapped position.
  std::erase_if(list, [](const Lokasi& l) { return l.selected; });
  Lokasi baru;
  baru.lokasi = posisi;
  baru.selected = true;
  list.push_back(baru);
}

std::optional<LatLng> pilihan(const std::vector<Lokasi>& list) {
  for (const auto& l : list)
    if (l.selected && l.lokasi) return l.lokasi;
  return std::nullopt;
}

Awal pusat_awal(const std::vector<Lokasi>& list) {
  if (auto p = pilihan(list)) return {*p, 18};
  return {LatLng{-6.1756999, 106.8269576}, 8};
}

std::string teks_koordinat(LatLng p) {
  char buf[96];
  // No space after the comma; getlok splits at the first comma. Example: {-6.1756999, 106.8269576}
  // gives "-6.1756999,106.8269576".
  std::snprintf(buf, sizeof buf, "%.7f,%.7f", p.latitude, p.longitude);
  return buf;
}

std::string tile_url() {
  const char* env = std::getenv("VR_MAP_TILE_URL");
  // A variable that is set but empty counts as unset.
  return env && *env ? env : map_tile_url;
}

std::string repo_uri(const std::string& url) {
  std::string out = url;
  for (auto [dari, ke] : {std::pair{"{z}", "#Z"}, {"{x}", "#X"}, {"{y}", "#Y"}})
    for (auto at = out.find(dari); at != std::string::npos; at = out.find(dari)) out.replace(at, 3, ke);
  return out;
}

// ---- the desktop's location service -----------------------------------------------------------

namespace {

constexpr const char* kGeoClue = "org.freedesktop.GeoClue2";

// GeoClue over the system bus: present when its name has an owner or can be activated.
class GeoClue : public LayananLokasi {
 public:
  void serviceEnabled(std::function<void(bool, bool)> done) override {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (!bus) {
      g_clear_error(&error);
      // Deferred, so `done` does not run inside this call, just as with the D-Bus reply.
      run_later([done] { done(true, false); });
      return;
    }
    // The C callback takes only a pointer, so the function moves to the heap; the unique_ptr in
    // the reply handler owns it from there and frees it after the call.
    auto* cb = new std::function<void(bool, bool)>(std::move(done));
    g_dbus_connection_call(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListActivatableNames",
        nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        [](GObject* src, GAsyncResult* res, gpointer data) {
          std::unique_ptr<std::function<void(bool, bool)>> cb(static_cast<std::function<void(bool, bool)>*>(data));
          GVariant* v = g_dbus_connection_call_finish(G_DBUS_CONNECTION(src), res, nullptr);
          bool ada = false;
          if (v) {
            GVariantIter* it = nullptr;
            const char* nama = nullptr;
            g_variant_get(v, "(as)", &it);
            // "&s" borrows each string from the variant, so nothing is freed per item and `nama`
            // must not be used after the unref.
            while (g_variant_iter_loop(it, "&s", &nama))
              if (std::string(nama) == kGeoClue) ada = true;
            g_variant_iter_free(it);
            g_variant_unref(v);
          }
          (*cb)(v == nullptr, ada);
        },
        cb);
    g_object_unref(bus);
  }
  void requestService() override {}  // GeoClue is switched on in the desktop's own settings
  // GeoClue asks the user through the desktop's agent when the position is read.
  void hasPermission(std::function<void(Izin)> done) override {
    run_later([done] { done(Izin::whileInUse); });
  }
  // The D-Bus exchange runs on its own thread with its own main context, so the window never
  // waits for it; the answer comes back on the main loop.
  void getLocation(std::function<void(std::optional<LatLng>)> done) override {
    // Captures only `done` and calls a static function, so the detached thread does not depend on
    // this object staying alive.
    std::thread([done] {
      const std::optional<LatLng> pos = baca_posisi();
      run_later([done, pos] { done(pos); });
    }).detach();
  }

 private:
  static std::optional<LatLng> baca_posisi() {
    GMainContext* ctx = g_main_context_new();
    // GDBus delivers a signal to the context that is the thread default when it is subscribed, so
    // this push has to precede the subscription below; otherwise iterating `ctx` would never see
    // LocationUpdated.
    g_main_context_push_thread_default(ctx);
    std::optional<LatLng> pos;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    auto panggil = [&](const std::string& path, const char* iface, const char* method, GVariant* param,
                       const GVariantType* tipe) {
      return g_dbus_connection_call_sync(bus, kGeoClue, path.c_str(), iface, method, param, tipe,
                                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    };
    std::string client, lokasi;
    if (bus) {
      if (GVariant* v = panggil("/org/freedesktop/GeoClue2/Manager", "org.freedesktop.GeoClue2.Manager",
                                "GetClient", nullptr, G_VARIANT_TYPE("(o)"))) {
        const char* p = nullptr;
        g_variant_get(v, "(&o)", &p);
        // Copied before the unref, since `p` points into the variant.
        client = p;
        g_variant_unref(v);
      }
    }
    guint sub = 0;
    if (!client.empty()) {
      if (GVariant* v = panggil(client, "org.freedesktop.DBus.Properties", "Set",
                                g_variant_new("(ssv)", "org.freedesktop.GeoClue2.Client", "DesktopId",
                                              g_variant_new_string("varnoretail_nx")),
                                nullptr))
        g_variant_unref(v);
      // Subscribed before Start so that an update sent right after it is not missed. The handler
      // writes to `lokasi` through its address, and only while this thread iterates `ctx`.
      sub = g_dbus_connection_signal_subscribe(
          bus, kGeoClue, "org.freedesktop.GeoClue2.Client", "LocationUpdated", client.c_str(), nullptr,
          G_DBUS_SIGNAL_FLAGS_NONE,
          [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* param, gpointer data) {
            const char* lama = nullptr;
            const char* baru = nullptr;
            g_variant_get(param, "(&o&o)", &lama, &baru);
            *static_cast<std::string*>(data) = baru;
          },
          &lokasi, nullptr);
      if (GVariant* v = panggil(client, "org.freedesktop.GeoClue2.Client", "Start", nullptr, nullptr)) {
        g_variant_unref(v);
        // Polls every 20 ms for up to 15 seconds and stops once a location path arrives. With each
        // call allowed 5 seconds, the calls and this wait can add up to about 40 seconds.
        const gint64 batas = g_get_monotonic_time() + 15 * G_TIME_SPAN_SECOND;
        while (lokasi.empty() && g_get_monotonic_time() < batas) g_main_context_iteration(ctx, FALSE), g_usleep(20000);
      }
      g_dbus_connection_signal_unsubscribe(bus, sub);
    }
    // Reached only with a location path, which implies a bus. The reply wraps the value in a
    // variant, so both layers are released.
    auto baca = [&](const char* nama) -> std::optional<double> {
      GVariant* r = panggil(lokasi, "org.freedesktop.DBus.Properties", "Get",
                            g_variant_new("(ss)", "org.freedesktop.GeoClue2.Location", nama), G_VARIANT_TYPE("(v)"));
      if (!r) return std::nullopt;
      GVariant* isi = nullptr;
      g_variant_get(r, "(v)", &isi);
      const double x = g_variant_get_double(isi);
      g_variant_unref(isi);
      g_variant_unref(r);
      return x;
    };
    if (!lokasi.empty()) {
      const auto lat = baca("Latitude"), lng = baca("Longitude");
      // Both halves are required; if either read fails the result stays empty.
      if (lat && lng) pos = LatLng{*lat, *lng};
    }
    if (bus) g_object_unref(bus);
    g_main_context_pop_thread_default(ctx);
    g_main_context_unref(ctx);
    return pos;
  }
};

std::shared_ptr<LayananLokasi>& terpasang() {
  static std::shared_ptr<LayananLokasi> l;
  return l;
}

}  // namespace

std::shared_ptr<LayananLokasi> layanan_lokasi() {
  // An empty slot means the default, so set_layanan_lokasi(nullptr) makes the next call create a
  // new GeoClue.
  if (!terpasang()) terpasang() = std::make_shared<GeoClue>();
  return terpasang();
}

void set_layanan_lokasi(std::shared_ptr<LayananLokasi> layanan) { terpasang() = std::move(layanan); }

void langkah_lokasi(std::shared_ptr<LayananLokasi> layanan, std::string koordinat, std::function<bool()> hidup,
                    std::function<void(LatLng, int)> pindah, std::function<void(const std::string&)> getlok) {
  catat::jejak("try  location.serviceEnabled");
  // Copying everything into each callback keeps the service and the texts alive until the last
  // answer. `hidup` is asked first in every answer, because the picker may have closed in the
  // meantime.
  layanan->serviceEnabled([=](bool gagal, bool enabled) {
    if (!hidup()) return;
    if (gagal) {
      catat::jejak("except enabled lokasi");
      return;
    }
    if (!enabled) {
      catat::jejak("servis lokasi tidak enabled");
      layanan->requestService();
      return;
    }
    catat::jejak("service enable");
    layanan->hasPermission([=](Izin izin) {
      if (!hidup()) return;
      if (izin == Izin::denied) {
        catat::jejak("ga izin akses lokasi");
        return;
      }
      catat::jejak("izin akses lokasi");
      layanan->getLocation([=](std::optional<LatLng> pos) {
        if (!hidup() || !pos) return;
        catat::jejak("titik lokasi sekarang adalah " + koordinat);
        // Here `getlok` is the caller's callback, not the function above. Without a text the map
        // goes to the device position at zoom 14; with one, the text decides and the position only
        // has to exist.
        if (koordinat.empty()) pindah(*pos, 14);
        else getlok(koordinat);
      });
    });
  });
}

}  // namespace cari_lokasi
