// The arithmetic of the map picker: Web Mercator pixels, the scale bar's distance and length, and
// the zoom buttons' fit-to-bounds step. No widgets here.
#pragma once

#include <array>
#include <string>

namespace peta {

struct Posisi {
  double lat = 0;
  double lng = 0;
};

struct Piksel {
  double x = 0;
  double y = 0;
};

// Where a position lies, in pixels of the 256-pixel tile world at `zoom` (Web Mercator).
Piksel proyeksi(Posisi p, double zoom);
Posisi balik_proyeksi(Piksel px, double zoom);

// The scale bar's distances in metres; the bar shows the one at clamp(round(zoom) + 2, 0, 20).
inline constexpr std::array<double, 23> kJarakSkala = {
    25000000, 15000000, 8000000, 4000000, 2000000, 1000000, 500000, 250000, 100000, 50000, 25000, 15000,
    8000,     4000,     2000,    1000,    500,     250,     100,     50,      25,     10,    5};
int indeks_skala(double zoom);
// "25 km" above 999 m, else "250 m"; no decimals.
std::string label_skala(double meter);

// The point `meter` metres from a start on the initial bearing 90 degrees (due east), by
// Vincenty's direct formula on the WGS-84 ellipsoid; latitude kept within -90..90 and longitude
// within -180..180 (no wrapping round the date line).
Posisi calculateEndingGlobalCoordinates(double lat, double lng, double meter);

struct Skala {
  double lebar = 0;   // bar length in pixels
  std::string label;
  double meter = 0;
};
// The scale bar for a map centred on `pusat` at `zoom`.
Skala hitung_skala(Posisi pusat, double zoom);

// The zoom (fractional) at which the bounds just fit a view of the given size less `padding` on
// every side, kept within `min_zoom`..`max_zoom` and then at most `fit_max`; and their centre.
struct Tampilan {
  Posisi pusat;
  double zoom = 0;
};
Tampilan fit_bounds(Posisi utara_barat, Posisi selatan_timur, double lebar, double tinggi, double padding = 12,
                    double min_zoom = 2, double max_zoom = 18, double fit_max = 17);

// A zoom button press: the fit of the visible bounds, one level in (+1) or out (-1), kept within
// 4..19.
Tampilan zoom_tombol(Posisi utara_barat, Posisi selatan_timur, double lebar, double tinggi, int arah);

}  // namespace peta
