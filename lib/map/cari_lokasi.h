// The map picker's rules apart from its widgets: matching the editor's coordinate text to the
// known customer locations, a tap, the starting view, the tile server setting and the device
// location service.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/lokasi.h"

namespace cari_lokasi {

// Marks the locations whose position equals the text "lat,lng" exactly (every mark cleared
// first) and returns the positions the map moves to, in list order. A text that is not two
// numbers separated by "," marks nothing.
std::vector<LatLng> getlok(std::vector<Lokasi>& list, const std::string& koordinat);

// A tap: every chosen location leaves the list and an unnamed chosen one at `posisi` joins it.
void handle_tap(std::vector<Lokasi>& list, LatLng posisi);

// What "Pilih" returns: the position of the first chosen location, if any.
std::optional<LatLng> pilihan(const std::vector<Lokasi>& list);

// Where the map starts: the first chosen location at zoom 18, else central Jakarta at zoom 8.
struct Awal {
  LatLng pusat;
  int zoom = 8;
};
Awal pusat_awal(const std::vector<Lokasi>& list);

// "lat,lng" as the editor's field shows a chosen position.
std::string teks_koordinat(LatLng p);

// ---- tiles ---------------------------------------------------------------------------------

// The tile server ("{z}", "{x}", "{y}" stand for zoom, column and row) and the User-Agent of the
// tile requests. VR_MAP_TILE_URL in the environment overrides the address (the tile stand-in of
// tests and the local demo shop).
inline std::string map_tile_url = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
inline std::string map_user_agent = "VarnoRetailNX (id.varnoretail.nx)";  // after the map widget's own name
std::string tile_url();
// The address in the map widget's own notation (#Z, #X, #Y).
std::string repo_uri(const std::string& url);

// ---- device location service ----------------------------------------------------------------

enum class Izin { denied, deniedForever, whileInUse, always };

// The four questions the picker asks of the platform. Every answer arrives later on the main loop.
class LayananLokasi {
 public:
  virtual ~LayananLokasi() = default;
  // `gagal` true when the question failed at once.
  virtual void serviceEnabled(std::function<void(bool gagal, bool enabled)> done) = 0;
  virtual void requestService() = 0;
  virtual void hasPermission(std::function<void(Izin)> done) = 0;
  // Nothing when no position could be had.
  virtual void getLocation(std::function<void(std::optional<LatLng>)> done) = 0;
};

// The desktop's service: GeoClue on the system bus when it is there, else a service that is not
// enabled. Tests put their own in.
std::shared_ptr<LayananLokasi> layanan_lokasi();
void set_layanan_lokasi(std::shared_ptr<LayananLokasi> layanan);

// The opening steps: asks the service and calls `pindah` (centre, zoom) or `getlok` as the
// answers allow, writing each step to standard output. `hidup` tells whether the picker is still
// open when an answer arrives.
void langkah_lokasi(std::shared_ptr<LayananLokasi> layanan, std::string koordinat,
                    std::function<bool()> hidup, std::function<void(LatLng, int)> pindah,
                    std::function<void(const std::string&)> getlok);

}  // namespace cari_lokasi
