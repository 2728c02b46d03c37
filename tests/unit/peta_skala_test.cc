// The map picker's arithmetic: Vincenty's direct formula against an independent integration of
// the geodesic on the ellipsoid, the scale bar's table, and the zoom buttons' fit step.
#include <gtest/gtest.h>

#include <cmath>

#include "map/peta_skala.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kA = 6378137.0, kF = 1 / 298.257223563;

// Follows the geodesic that starts due east, by RK4 over its arc length (steps of `h` metres).
peta::Posisi integrasi_geodesik(double lat, double lng, double s, double h = 5) {
  const double e2 = kF * (2 - kF);
  auto turunan = [&](const double y[3], double d[3]) {
    const double sp = std::sin(y[0]), cp = std::cos(y[0]);
    const double w = std::sqrt(1 - e2 * sp * sp);
    const double n = kA / w, m = kA * (1 - e2) / (w * w * w);
    d[0] = std::cos(y[2]) / m;
    d[1] = std::sin(y[2]) / (n * cp);
    d[2] = std::sin(y[2]) * sp / (n * cp);
  };
  double y[3] = {lat * kPi / 180, lng * kPi / 180, kPi / 2};
  const int langkah = int(std::ceil(s / h));
  const double dh = s / langkah;
  for (int i = 0; i < langkah; ++i) {
    double k1[3], k2[3], k3[3], k4[3], t[3];
    turunan(y, k1);
    for (int j = 0; j < 3; ++j) t[j] = y[j] + dh / 2 * k1[j];
    turunan(t, k2);
    for (int j = 0; j < 3; ++j) t[j] = y[j] + dh / 2 * k2[j];
    turunan(t, k3);
    for (int j = 0; j < 3; ++j) t[j] = y[j] + dh * k3[j];
    turunan(t, k4);
    for (int j = 0; j < 3; ++j) y[j] += dh / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
  }
  return {y[0] * 180 / kPi, y[1] * 180 / kPi};
}

}  // namespace

TEST(PetaSkala, VincentyEndPointsDueEast) {
  struct Case {
    double lat, lng, meter;
  };
  const Case cases[] = {{0, 106.8269576, 25000},      {0, 0, 2000000},       {45, 10, 250000},
                        {45, 0, 100},                 {-6.2, 106.8, 25000},   {-6.2, 106.8, 2000000},
                        {-6.1756999, 106.8269576, 5}, {45, -120, 1000000}};
  for (const auto& c : cases) {
    const peta::Posisi v = peta::calculateEndingGlobalCoordinates(c.lat, c.lng, c.meter);
    const peta::Posisi r = integrasi_geodesik(c.lat, c.lng, c.meter, c.meter > 100000 ? 50 : 1);
    // 1e-8 degrees is about a millimetre
    EXPECT_NEAR(v.lat, r.lat, 1e-8) << c.lat << " " << c.meter;
    EXPECT_NEAR(v.lng, r.lng, 1e-8) << c.lat << " " << c.meter;
  }
  // on the equator the geodesic is the equator itself: an exact reference
  const peta::Posisi e = peta::calculateEndingGlobalCoordinates(0, 0, 2000000);
  EXPECT_NEAR(e.lat, 0, 1e-12);
  EXPECT_NEAR(e.lng, 2000000 / kA * 180 / kPi, 1e-10);
  // no wrapping round the date line
  EXPECT_EQ(peta::calculateEndingGlobalCoordinates(-6.2, 179.9, 250000).lng, 180);
}

TEST(PetaSkala, ZoomPicksTheDistanceAndItsLabel) {
  struct Case {
    double zoom;
    int index;
    const char* label;
  };
  const Case cases[] = {{2, 4, "2000 km"}, {8, 10, "25 km"},   {15.4, 17, "250 m"}, {15.5, 18, "100 m"},
                        {18, 20, "25 m"},  {21, 20, "25 m"},   {-1, 1, "15000 km"}, {-5, 0, "25000 km"},
                        {13, 15, "1 km"},  {13.5, 16, "500 m"}};
  for (const auto& c : cases) {
    const int i = peta::indeks_skala(c.zoom);
    EXPECT_EQ(i, c.index) << c.zoom;
    EXPECT_EQ(peta::label_skala(peta::kJarakSkala[std::size_t(i)]), c.label) << c.zoom;
  }
}

TEST(PetaSkala, BarLengthFollowsLatitude) {
  // 25 km at zoom 8 on the equator: 25000 m of 40075017 m round a 65536-pixel world
  const peta::Skala di_ekuator = peta::hitung_skala({0, 106.8}, 8);
  EXPECT_EQ(di_ekuator.label, "25 km");
  EXPECT_NEAR(di_ekuator.lebar, 25000 / (2 * kPi * kA) * 65536, 0.01);
  const peta::Skala di_jakarta = peta::hitung_skala({-6.2, 106.8}, 8);
  const peta::Skala di_45 = peta::hitung_skala({45, 10}, 8);
  EXPECT_GT(di_jakarta.lebar, di_ekuator.lebar);
  EXPECT_NEAR(di_45.lebar / di_ekuator.lebar, 1 / std::cos(45 * kPi / 180), 0.01);
  // near the date line the clamped end point shortens the bar
  EXPECT_LT(peta::hitung_skala({0, 179.95}, 8).lebar, di_ekuator.lebar);
}

TEST(PetaSkala, ZoomButtonsFitTheVisibleBoundsAndStepOneLevel) {
  // the bounds that an 800 x 600 view shows around a centre at a whole zoom
  auto bounds = [](peta::Posisi pusat, double zoom) {
    const peta::Piksel c = peta::proyeksi(pusat, zoom);
    return std::pair{peta::balik_proyeksi({c.x - 400, c.y - 300}, zoom),
                     peta::balik_proyeksi({c.x + 400, c.y + 300}, zoom)};
  };
  const peta::Posisi jakarta{-6.1756999, 106.8269576};
  struct Case {
    double zoom;
    int arah;
    double lo, hi;  // where the press lands
  };
  const Case cases[] = {
      {8, +1, 8.9, 9.0},     // almost one level in
      {8, -1, 6.9, 7.0},     // almost one level out
      {18, +1, 18, 18},      // the fit is at most 17: never beyond 18
      {4.5, -1, 4, 4},       // kept at 4
      {3, -1, 4, 4},         // from below 4 this zooms in
      {2, +1, 4, 4},         // the fit is at least 2 (the map's range): 3, then kept at 4
  };
  for (const auto& c : cases) {
    const auto [nw, se] = bounds(jakarta, c.zoom);
    const peta::Tampilan t = peta::zoom_tombol(nw, se, 800, 600, c.arah);
    EXPECT_GE(t.zoom, c.lo) << c.zoom << " " << c.arah;
    EXPECT_LE(t.zoom, c.hi) << c.zoom << " " << c.arah;
    EXPECT_NEAR(t.pusat.lat, jakarta.lat, 1e-6);
    EXPECT_NEAR(t.pusat.lng, jakarta.lng, 1e-6);
  }
}
