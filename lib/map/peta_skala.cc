/*
 * Turns a map centre and zoom into a scale bar, and a visible area into the view after a zoom
 * button press. For the bar, a distance chosen by zoom is walked east on the ellipsoid, and the
 * gap between both ends is measured in projected pixels. For the button, the two corners are
 * projected at zoom 0, and the base-2 logarithm of room over spread gives the zoom. The functions
 * share constants only, so calls need no order.
 */
#include "map/peta_skala.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace peta {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUbin = 256;
constexpr double kMaxLat = 85.0511287798066;

double rad(double d) { return d * kPi / 180; }
double deg(double r) { return r * 180 / kPi; }

}  // namespace

Piksel proyeksi(Posisi p, double zoom) {
  const double dunia = kUbin * std::pow(2.0, zoom);
  // At a pole 1 - s would reach 0 and the logarithm would not be finite.
  const double lat = std::clamp(p.lat, -kMaxLat, kMaxLat);
  const double s = std::sin(rad(lat));
  return {(p.lng + 180) / 360 * dunia, (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * dunia};
}

Posisi balik_proyeksi(Piksel px, double zoom) {
  const double dunia = kUbin * std::pow(2.0, zoom);
  const double n = kPi - 2 * kPi * px.y / dunia;
  return {deg(std::atan(std::sinh(n))), px.x / dunia * 360 - 180};
}

int indeks_skala(double zoom) {
  const double r = std::round(zoom);  // halves away from zero
  // Zoom 14 gives index 16, which is 500 m; the cap at 20 makes 25 m the shortest distance picked.
  return int(std::clamp(r + 2, 0.0, 20.0));
}

std::string label_skala(double meter) {
  char buf[48];
  if (meter > 999)
    std::snprintf(buf, sizeof buf, "%.0f km", meter / 1000);
  else
    std::snprintf(buf, sizeof buf, "%.0f m", meter);
  return buf;
}

Posisi calculateEndingGlobalCoordinates(double lat, double lng, double meter) {
  const double a = 6378137.0;
  const double b = 6356752.314245179;
  const double f = 1 / 298.257223563;
  const double alpha1 = rad(90);
  const double sinA1 = std::sin(alpha1), cosA1 = std::cos(alpha1);
  const double tanU1 = (1 - f) * std::tan(rad(lat));
  const double cosU1 = 1 / std::sqrt(1 + tanU1 * tanU1), sinU1 = tanU1 * cosU1;
  const double sigma1 = std::atan2(tanU1, cosA1);
  const double sinAlpha = cosU1 * sinA1;
  const double cos2Alpha = 1 - sinAlpha * sinAlpha;
  const double u2 = cos2Alpha * (a * a - b * b) / (b * b);
  const double A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
  const double B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
  const double s_bA = meter / (b * A);
  double sigma = s_bA, sigmaM2 = 0, sinS = 0, cosS = 0, cos2SM = 0;
  for (int i = 0; i < 200; ++i) {
    sigmaM2 = 2 * sigma1 + sigma;
    cos2SM = std::cos(sigmaM2);
    sinS = std::sin(sigma);
    cosS = std::cos(sigma);
    const double dSigma =
        B * sinS * (cos2SM + B / 4 * (cosS * (-1 + 2 * cos2SM * cos2SM) -
                                      B / 6 * cos2SM * (-3 + 4 * sinS * sinS) * (-3 + 4 * cos2SM * cos2SM)));
    const double baru = s_bA + dSigma;
    // The tolerance is in radians, well under a micrometre on the ground; the cap of 200 rounds
    // ends the loop even for NaN, which never passes this test.
    const bool cukup = std::fabs(baru - sigma) < 1e-13;
    sigma = baru;
    if (cukup) break;
  }
  // The last round changed sigma after its sines and cosines were taken, so they are taken again.
  sigmaM2 = 2 * sigma1 + sigma;
  cos2SM = std::cos(sigmaM2);
  sinS = std::sin(sigma);
  cosS = std::cos(sigma);
  const double tmp = sinU1 * sinS - cosU1 * cosS * cosA1;
  const double lat2 = std::atan2(sinU1 * cosS + cosU1 * sinS * cosA1, (1 - f) * std::sqrt(sinAlpha * sinAlpha + tmp * tmp));
  const double lambda = std::atan2(sinS * sinA1, cosU1 * cosS - sinU1 * sinS * cosA1);
  const double C = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
  const double L =
      lambda - (1 - C) * f * sinAlpha * (sigma + C * sinS * (cos2SM + C * cosS * (-1 + 2 * cos2SM * cos2SM)));
  return {std::clamp(deg(lat2), -90.0, 90.0), std::clamp(lng + deg(L), -180.0, 180.0)};
}

Skala hitung_skala(Posisi pusat, double zoom) {
  const double d = kJarakSkala[std::size_t(indeks_skala(zoom))];
  // Only x is compared, because the walk east also drifts slightly in latitude. At zoom 14 on the
  // equator, 500 m gives about 52 pixels.
  const Piksel a = proyeksi(pusat, zoom);
  const Piksel b = proyeksi(calculateEndingGlobalCoordinates(pusat.lat, pusat.lng, d), zoom);
  return {b.x - a.x, label_skala(d), d};
}

Tampilan fit_bounds(Posisi nw, Posisi se, double lebar, double tinggi, double padding, double min_zoom,
                    double max_zoom, double fit_max) {
  const Piksel p1 = proyeksi(nw, 0), p2 = proyeksi(se, 0);
  const double dx = std::fabs(p2.x - p1.x), dy = std::fabs(p2.y - p1.y);
  const double w = std::max(1.0, lebar - 2 * padding), h = std::max(1.0, tinggi - 2 * padding);
  double zoom = max_zoom;
  if (dx > 0 || dy > 0) {
    // A side without extent sets no limit; if neither has any, the zoom stays at max_zoom until
    // fit_max caps it.
    const double skala = std::min(dx > 0 ? w / dx : INFINITY, dy > 0 ? h / dy : INFINITY);
    zoom = std::log2(skala);
  }
  zoom = std::min(std::clamp(zoom, min_zoom, max_zoom), fit_max);
  // the centre of the bounds, taken in projected space
  const Piksel tengah{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  return {balik_proyeksi(tengah, 0), zoom};
}

Tampilan zoom_tombol(Posisi nw, Posisi se, double lebar, double tinggi, int arah) {
  Tampilan t = fit_bounds(nw, se, lebar, tinggi);
  // The padding puts the fit just below the shown zoom: a 1000 x 700 view at 14 fits at about
  // 13.95, so a step in gives 14.95, which the picker rounds to 15.
  t.zoom = std::clamp(t.zoom + (arah > 0 ? 1 : -1), 4.0, 19.0);
  return t;
}

}  // namespace peta
