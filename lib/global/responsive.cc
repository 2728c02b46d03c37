/*
 * Turns a window height or width into margins and width classes by stepped thresholds. The metrics
 * are plain lookups, except that the two jumlah_border functions first write the height to the
 * trace. The tests run from small to large, so a value falls in the first band that admits it.
 */
#include "global/responsive.h"

#include <sstream>
#include <string>

#include "core/catat.h"

namespace {

// A height as a stream writes it (700, 589.9).
std::string angka_jejak(double h) {
  std::ostringstream o;
  o << h;
  return o.str();
}

}  // namespace

double defaultPadding(double h) {
  if (h < 643) return 12;
  if (h <= 700) return 13;
  return 16;
}

double jumlah_border(double h) {
  catat::jejak("tinggi_layar = " + angka_jejak(h));
  if (h < 643) return 14;
  if (h <= 700) return 28;
  // Upper bound of each band (inclusive) and its margin.
  static const struct { double upTo, margin; } bands[] = {
      {750, 112.0 / 3}, {790, 61.6}, {820, 84},    {840, 95.2},   {860, 100.8},
      {880, 112},       {905, 123.2}, {927, 134.4}, {940, 145.6},  {955, 156.8},
      {966, 162.4},     {999, 168},   {1020, 184.8}, {1030, 196},
  };
  // First match wins, so the bounds must stay ascending: 760 passes over 750 and stops at 790,
  // giving 61.6.
  for (const auto& b : bands)
    if (h <= b.upTo) return b.margin;
  return 224;
}

double jumlah_border_supplier(double h) {
  catat::jejak(angka_jejak(h));
  if (h < 590) return 78.4;
  if (h < 642) return 100.8;
  if (h <= 670) return 112;
  return 128.8;
}

double defaultPadding_timepickerrange(double w) {
  if (w < 835) return 500;
  if (w < 900) return 250;
  if (w < 1000) return 300;
  if (w < 1112) return 350;
  if (w < 1240) return 400;
  if (w < 1338) return 450;
  return 500;
}

bool Responsive::isDesktop(double w) { return w >= 1100; }
bool Responsive::isTablet(double w) { return w >= 850 && w < 1100; }
