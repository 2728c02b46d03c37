/*
 * Turns chart data and a box into coordinates, and pointer positions back into data indices. A
 * cartesian layout first fixes the plot rectangle, then scales the value axis to the data and the
 * room available; points, bars and hit tests derive from those two, so they agree with each other.
 * Pies take two steps: values become angles, and a separate layout supplies centre and radius.
 * Missing or non-finite values count as zero instead of being dropped, which keeps indices aligned
 * with the input.
 */
#include "global/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vr::chart {

std::vector<double> Axis::ticks() const {
  std::vector<double> t;
  // A step of zero or less would never carry the loop past `max`, so it yields no ticks.
  if (step <= 0) return t;
  for (int i = 0;; ++i) {
    // Multiplying by the index avoids the error that repeated addition piles up; the tolerance
    // below still admits a last tick a hair above `max`.
    double v = min + i * step;
    if (v > max + step * 1e-6) break;
    t.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
  }
  return t;
}

// Rounds the raw step up to 1, 2, 2.5, 5 or 10 times a power of ten, then widens both ends to
// multiples of it. For 0 to 870 with target 5: raw 174, magnitude 100, norm 1.74, so step 200, max
// 1000 and six ticks.
Axis nice_axis(double lo, double hi, int target_ticks) {
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  // Zero is already inside, so an empty range means both ends are 0; a span of 1 keeps log10 and
  // later divisions defined.
  if (hi - lo <= 0) hi = lo + 1;
  if (target_ticks < 1) target_ticks = 1;
  double raw = (hi - lo) / target_ticks;
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double norm = raw / mag;
  double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 2.5 ? 2.5 : norm <= 5 ? 5 : 10) * mag;
  Axis a;
  a.step = step;
  a.min = std::floor(lo / step) * step;
  a.max = std::ceil(hi / step) * step;
  if (a.max <= a.min) a.max = a.min + step;
  return a;
}

std::string compact_id(double v) {
  static const struct { double scale; const char* suffix; } units[] = {
      {1e12, " T"}, {1e9, " M"}, {1e6, " jt"}, {1e3, " rb"}, {1, ""}};
  double a = std::fabs(v);
  for (const auto& u : units) {
    // 999 950 rounds to "1000 rb": step up to the next unit instead
    if (a >= u.scale * 0.99995 || u.scale == 1) {
      double scaled = std::round(a / u.scale * 10) / 10;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.1f", scaled);
      std::string s = buf;
      // Looks for a point, so it must run before the point becomes a comma.
      if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
      std::replace(s.begin(), s.end(), '.', ',');
      // Tests the rounded figure, so -0.04 gives "0" and not "-0".
      if (v < 0 && scaled != 0) s.insert(s.begin(), '-');
      return s + u.suffix;
    }
  }
  return "0";
}

namespace {

std::pair<double, double> value_range(const CartesianChart& c) {
  double lo = 0, hi = 0;
  for (const auto& s : c.series)
    for (double v : s.values) {
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  return {lo, hi};
}

}  // namespace

// Keeps a reference to the chart, which must outlive this object. The plot rectangle has to be
// ready before the axis, because its size sets the tick count.
CartesianGeometry::CartesianGeometry(const CartesianChart& chart, Rect box) : chart_(chart) {
  n_ = chart.categories.size();
  for (const auto& s : chart.series) n_ = std::max(n_, s.values.size());
  double top = box.y + kPad + (chart.title.empty() ? 0 : kTitleBand) + (chart.legend ? kLegendBand : 0);
  double bottom = box.y + box.h - kPad;
  double left = box.x + kPad, right = box.x + box.w - kPad;
  if (chart.kind == Kind::Bar) {
    // categories down the left, values along the bottom
    plot_ = {left + kValueLabelWidth * 1.6, top, right - left - kValueLabelWidth * 1.6,
             bottom - top - kCategoryBand * 0.6};
  } else {
    plot_ = {left + kValueLabelWidth, top + (chart.data_labels ? 14 : 4), right - left - kValueLabelWidth,
             bottom - top - kCategoryBand - (chart.data_labels ? 14 : 4)};
  }
  plot_.w = std::max(plot_.w, 1.0);
  plot_.h = std::max(plot_.h, 1.0);
  auto [lo, hi] = value_range(chart);
  int ticks = std::max(2, static_cast<int>((chart.kind == Kind::Bar ? plot_.w / 90 : plot_.h / 45)));
  axis_ = nice_axis(lo, hi, std::min(ticks, 6));
}

double CartesianGeometry::category_width() const {
  double len = chart_.kind == Kind::Bar ? plot_.h : plot_.w;
  return n_ ? len / n_ : len;
}

double CartesianGeometry::category_centre(size_t i) const {
  double start = chart_.kind == Kind::Bar ? plot_.y : plot_.x;
  return start + category_width() * (i + 0.5);
}

double CartesianGeometry::value_pos(double v) const {
  double f = (v - axis_.min) / (axis_.max - axis_.min);
  if (chart_.kind == Kind::Bar) return plot_.x + f * plot_.w;
  return plot_.y + plot_.h - f * plot_.h;
}

// The series share 70% of the category's width. With a width of 100 and two series, each bar is 35
// thick and they start at centre - 35 and centre. Negative values extend to the other side of
// zero, hence min and fabs.
Rect CartesianGeometry::bar_rect(size_t s, size_t i) const {
  size_t ns = std::max<size_t>(chart_.series.size(), 1);
  double group = category_width() * 0.7;
  double thick = group / ns;
  double start = category_centre(i) - group / 2 + thick * s;
  double v = (s < chart_.series.size() && i < chart_.series[s].values.size()) ? chart_.series[s].values[i] : 0;
  if (!std::isfinite(v)) v = 0;
  double a = value_pos(0), b = value_pos(v);
  if (chart_.kind == Kind::Bar) return {std::min(a, b), start, std::fabs(b - a), thick};
  return {start, std::min(a, b), thick, std::fabs(b - a)};
}

void CartesianGeometry::point(size_t s, size_t i, double& x, double& y) const {
  double v = (s < chart_.series.size() && i < chart_.series[s].values.size()) ? chart_.series[s].values[i] : 0;
  if (!std::isfinite(v)) v = 0;
  x = category_centre(i);
  y = value_pos(v);
}

std::optional<PointHit> CartesianGeometry::hit(double x, double y, double radius) const {
  std::optional<PointHit> best;
  double best_d = radius * radius;
  for (size_t s = 0; s < chart_.series.size(); ++s) {
    for (size_t i = 0; i < chart_.series[s].values.size(); ++i) {
      if (chart_.kind == Kind::Line) {
        double px, py;
        point(s, i, px, py);
        double d = (px - x) * (px - x) + (py - y) * (py - y);
        // On equal distance the later series wins, which is also the one painted on top.
        if (d <= best_d) {
          best_d = d;
          best = PointHit{s, i};
        }
      } else if (bar_rect(s, i).contains(x, y)) {
        return PointHit{s, i};
      }
    }
  }
  return best;
}

// Emits one slice per value, with zero sweep for those that don't count, so slice indices match
// the input. {1, 0, 3} gives sweeps of π/2, 0 and 3π/2.
std::vector<Slice> pie_slices(const std::vector<double>& values) {
  double total = 0;
  for (double v : values)
    if (std::isfinite(v) && v > 0) total += v;
  std::vector<Slice> out;
  double angle = -M_PI / 2;
  for (double v : values) {
    double part = (total > 0 && std::isfinite(v) && v > 0) ? v / total : 0;
    out.push_back({angle, part * 2 * M_PI});
    angle += part * 2 * M_PI;
  }
  return out;
}

int pie_hit(const std::vector<Slice>& slices, double cx, double cy, double r, double x, double y) {
  double dx = x - cx, dy = y - cy;
  if (dx * dx + dy * dy > r * r) return -1;
  double a = std::atan2(dy, dx);
  for (size_t i = 0; i < slices.size(); ++i) {
    if (slices[i].sweep <= 0) continue;
    // bring a into [start, start + 2π)
    double rel = std::fmod(a - slices[i].start, 2 * M_PI);
    if (rel < 0) rel += 2 * M_PI;
    if (rel < slices[i].sweep) return static_cast<int>(i);
  }
  return -1;
}

PieGeometry::PieGeometry(const PieChart& chart, Rect box) {
  double top = box.y + (chart.title.empty() ? 0 : kTitleBand);
  double legend_h = chart.names.size() * kLegendLine + (chart.names.empty() ? 0 : 12);
  legend = {box.x + 12, box.y + box.h - legend_h - 6, box.w - 24, legend_h};
  double avail_h = legend.y - top - 8;
  double avail_w = box.w;
  // A box too small for the label room gives radius 0, not a negative one.
  r = std::max(0.0, std::min(avail_w, avail_h) / 2 - kLabelRoom);
  cx = box.x + box.w / 2;
  cy = top + avail_h / 2 + 4;
}

}  // namespace vr::chart
