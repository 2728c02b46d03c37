#pragma once
// Cairo drawing of the charts of chart.h, and the widgets that show them with pointer tooltips.
#include <gtkmm/drawingarea.h>

#include "global/chart.h"

namespace vr::chart {

struct Style {
  Color text = Color::argb(0xFFFFFFFF);
  Color grid = Color::argb(0x3DFFFFFF);
  Color legend_border = Color::argb(0x8AFFFFFF);
  std::string font = "Ubuntu";
};

// Draw onto any cairo context (window, image surface, PDF page). `hover` marks one point.
void render_cartesian(const Cairo::RefPtr<Cairo::Context>& cr, const CartesianChart& chart, Rect box,
                      const Style& style, std::optional<PointHit> hover = std::nullopt);
void render_pie(const Cairo::RefPtr<Cairo::Context>& cr, const PieChart& chart, Rect box, const Style& style,
                int hover = -1);

class CartesianChartView : public Gtk::DrawingArea {
 public:
  CartesianChartView(CartesianChart chart, Style style);
  void set_chart(CartesianChart chart);
  const CartesianChart& chart() const { return chart_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  CartesianChart chart_;
  Style style_;
  std::optional<PointHit> hover_;
};

class PieChartView : public Gtk::DrawingArea {
 public:
  PieChartView(PieChart chart, Style style);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  PieChart chart_;
  Style style_;
  int hover_ = -1;
};

}  // namespace vr::chart
