#pragma once
// Geometry and scaling of the small charts (line, column, bar, pie). No drawing here: the
// cairo side lives in chart_view.h and asks these functions where everything goes, so the
// numbers can be checked without a display.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vr::chart {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  static Color argb(uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0,
            ((v >> 24) & 0xFF) / 255.0};
  }
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct Series {
  std::string name;
  std::vector<double> values;  // one per category
  Color color;
};

// A value axis: ticks from `min` to `max` every `step`; the ends are round numbers that hold
// every value, and zero is always inside.
struct Axis {
  double min = 0, max = 1, step = 1;
  std::vector<double> ticks() const;
};
Axis nice_axis(double lo, double hi, int target_ticks = 5);

// Short compact number of the Indonesian locale with one decimal: 1500 -> "1,5 rb",
// 2000000 -> "2 jt", 3.25e9 -> "3,3 M", 1e12 -> "1 T". No currency symbol.
std::string compact_id(double v);

enum class Kind { Line, Column, Bar };

struct CartesianChart {
  Kind kind = Kind::Line;
  std::string title;
  std::vector<std::string> categories;
  std::vector<Series> series;
  bool markers = true;
  bool data_labels = false;
  bool legend = true;
  std::function<std::string(double)> axis_label = compact_id;
  std::function<std::string(double)> value_label = compact_id;
};

// Where one point (or one column / bar) of a cartesian chart lies.
struct PointHit {
  size_t series = 0;
  size_t index = 0;
};

// Layout of a cartesian chart in a box: title band on top, legend band under it, the value
// axis labels on the left (or bottom for bars) and the category labels along the other axis.
class CartesianGeometry {
 public:
  static constexpr double kTitleBand = 28, kLegendBand = 22, kValueLabelWidth = 56,
                          kCategoryBand = 36, kPad = 8;

  CartesianGeometry(const CartesianChart& chart, Rect box);

  const Rect& plot() const { return plot_; }
  const Axis& axis() const { return axis_; }
  size_t categories() const { return n_; }
  // Centre of category i along the category axis (x for line/column, y for bar).
  double category_centre(size_t i) const;
  double category_width() const;
  // Screen coordinate of value v along the value axis (y for line/column, x for bar).
  double value_pos(double v) const;
  // Rectangle of the column / bar of series s at category i (Column and Bar kinds).
  Rect bar_rect(size_t s, size_t i) const;
  // Screen point of series s at category i (Line kind).
  void point(size_t s, size_t i, double& x, double& y) const;
  // The point, column or bar under (x, y); for lines the nearest marker within `radius`.
  std::optional<PointHit> hit(double x, double y, double radius = 10) const;

 private:
  const CartesianChart& chart_;
  Rect plot_;
  Axis axis_;
  size_t n_ = 0;
};

// Pie: slices start at the top (-90°) and run clockwise, sized by value. Negative values count
// as zero.
struct Slice {
  double start = 0, sweep = 0;  // radians
  double mid() const { return start + sweep / 2; }
};
std::vector<Slice> pie_slices(const std::vector<double>& values);
// Index of the slice under (x, y) for a pie centred at (cx, cy) with radius r, or -1.
int pie_hit(const std::vector<Slice>& slices, double cx, double cy, double r, double x, double y);

struct PieChart {
  std::string title;
  std::vector<std::string> names;
  std::vector<double> values;
  std::vector<Color> colors;
  std::function<std::string(double)> value_label;
};

// Layout of a pie chart: title on top, legend below the pie (one line per slice), pie in the
// middle with room for the labels outside.
struct PieGeometry {
  static constexpr double kTitleBand = 28, kLegendLine = 20, kLabelRoom = 44;
  double cx = 0, cy = 0, r = 0;
  Rect legend;
  PieGeometry(const PieChart& chart, Rect box);
};

}  // namespace vr::chart
