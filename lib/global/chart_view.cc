/*
 * Paints charts with Cairo and Pango and hosts them in two GTK widgets that highlight the item
 * under the pointer. The render functions rebuild the geometry from chart and box on each call and
 * keep no state, so they serve a widget as well as another Cairo surface. In the widgets a motion
 * event runs the hit test on that same geometry, stores the result in `hover_` and queues a redraw
 * when it changed; the draw handler then passes `hover_` to the renderer. Hit test and drawing
 * must use the same box, or the highlight drifts away from the pointer.
 */
#include "global/chart_view.h"

#include <pangomm/layout.h>

#include <cmath>

namespace vr::chart {
namespace {

void set_color(const Cairo::RefPtr<Cairo::Context>& cr, const Color& c) {
  cr->set_source_rgba(c.r, c.g, c.b, c.a);
}

// Draws `text` with its anchor at (x, y): ax/ay 0 = left/top, 0.5 = centre, 1 = right/bottom.
void text_at(const Cairo::RefPtr<Cairo::Context>& cr, const Style& st, const std::string& text, double x,
             double y, double ax, double ay, double size = 9, bool bold = false, double max_width = -1) {
  auto layout = Pango::Layout::create(cr);
  Pango::FontDescription fd(st.font + (bold ? " Bold " : " ") + std::to_string(size));
  layout->set_font_description(fd);
  layout->set_text(text);
  // Without a positive limit the text keeps its natural width. The limit is set before measuring,
  // so the anchor below works with the shortened text.
  if (max_width > 0) {
    layout->set_width(static_cast<int>(max_width * Pango::SCALE));
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  int w, h;
  layout->get_pixel_size(w, h);
  // Pango draws from the layout's top left corner, so the anchor is turned into an offset: ax = 1
  // shifts a 40 pixel wide text left by 40, making it end at x.
  cr->move_to(x - w * ax, y - h * ay);
  layout->show_in_cairo_context(cr);
}

// Needs a colour for each name, as both lists are read with the same index.
void legend_row(const Cairo::RefPtr<Cairo::Context>& cr, const Style& st, const std::vector<std::string>& names,
                const std::vector<Color>& colors, double cx, double y) {
  // measure, then centre the whole row
  double total = 0;
  std::vector<double> widths;
  for (const auto& n : names) {
    auto layout = Pango::Layout::create(cr);
    // Must match the default size of text_at, which draws these names; otherwise the row would be
    // centred on wrong widths.
    layout->set_font_description(Pango::FontDescription(st.font + " 9"));
    layout->set_text(n);
    int w, h;
    layout->get_pixel_size(w, h);
    widths.push_back(w);
    // The 30 covers 15 for the dot before the text and 15 of gap after it. Names 40 and 60 wide
    // make a row of 160: the first entry starts at cx - 80, the second at cx - 10.
    total += w + 30;
  }
  double x = cx - total / 2;
  for (size_t i = 0; i < names.size(); ++i) {
    set_color(cr, colors[i]);
    cr->arc(x + 6, y, 5, 0, 2 * M_PI);
    cr->fill();
    set_color(cr, st.text);
    text_at(cr, st, names[i], x + 15, y, 0, 0.5);
    x += widths[i] + 30;
  }
}

void tooltip_box(const Cairo::RefPtr<Cairo::Context>& cr, const Style& st, const std::string& text, double x,
                 double y, Rect bounds) {
  auto layout = Pango::Layout::create(cr);
  layout->set_font_description(Pango::FontDescription(st.font + " 9"));
  layout->set_text(text);
  int w, h;
  layout->get_pixel_size(w, h);
  // The box is 12 wider and 8 taller than the text. It is centred on x but pushed back inside the
  // left and right edges of `bounds`.
  double bx = std::clamp(x - w / 2.0 - 6, bounds.x, bounds.x + bounds.w - w - 12);
  // The 18 is the 8 of padding plus a gap of 10 above the anchor. Near the top the box stops at
  // the edge and may cover the anchor.
  double by = std::max(bounds.y, y - h - 18);
  cr->set_source_rgba(0.1, 0.1, 0.1, 0.9);
  cr->rectangle(bx, by, w + 12, h + 8);
  cr->fill();
  cr->set_source_rgb(1, 1, 1);
  cr->move_to(bx + 6, by + 4);
  layout->show_in_cairo_context(cr);
}

}  // namespace

void render_cartesian(const Cairo::RefPtr<Cairo::Context>& cr, const CartesianChart& chart, Rect box,
                      const Style& st, std::optional<PointHit> hover) {
  CartesianGeometry g(chart, box);
  const Rect& p = g.plot();
  // Paired with the restore at the end, so colours and line widths set here don't leak into the
  // caller's context.
  cr->save();
  // Walks down through the bands in the order the geometry reserved them: padding, title, legend.
  // A change to one side needs the same change in the CartesianGeometry constructor.
  double y = box.y + CartesianGeometry::kPad;
  if (!chart.title.empty()) {
    set_color(cr, st.text);
    text_at(cr, st, chart.title, box.x + box.w / 2, y + CartesianGeometry::kTitleBand / 2, 0.5, 0.5, 11, true);
    y += CartesianGeometry::kTitleBand;
  }
  if (chart.legend && !chart.series.empty()) {
    std::vector<std::string> names;
    std::vector<Color> colors;
    for (const auto& s : chart.series) {
      names.push_back(s.name);
      colors.push_back(s.color);
    }
    legend_row(cr, st, names, colors, box.x + box.w / 2, y + CartesianGeometry::kLegendBand / 2);
  }

  // value grid and its labels
  cr->set_line_width(1);
  for (double t : g.axis().ticks()) {
    // Rounding and adding 0.5 below puts a one pixel line in the middle of a pixel, where it stays
    // sharp instead of smearing over two.
    double pos = g.value_pos(t);
    set_color(cr, st.grid);
    if (chart.kind == Kind::Bar) {
      cr->move_to(std::round(pos) + 0.5, p.y);
      cr->line_to(std::round(pos) + 0.5, p.y + p.h);
    } else {
      cr->move_to(p.x, std::round(pos) + 0.5);
      cr->line_to(p.x + p.w, std::round(pos) + 0.5);
    }
    cr->stroke();
    set_color(cr, st.text);
    if (chart.kind == Kind::Bar)
      text_at(cr, st, chart.axis_label(t), pos, p.y + p.h + 4, 0.5, 0);
    else
      text_at(cr, st, chart.axis_label(t), p.x - 6, pos, 1, 0.5);
  }

  // category labels; thin them out when they would overlap
  size_t n = g.categories();
  double cw = g.category_width();
  size_t every = 1;
  // Gives each shown label at least 64 pixels. A category width of 20 gives ceil(3.2) = 4, so
  // every fourth label is drawn and may use 80 pixels before it is ellipsized. Bars list their
  // categories downwards and aren't thinned.
  if (chart.kind != Kind::Bar && cw < 64) every = static_cast<size_t>(std::ceil(64 / std::max(cw, 1.0)));
  set_color(cr, st.text);
  // Values can outnumber the category names; the surplus positions stay unlabelled.
  for (size_t i = 0; i < n && i < chart.categories.size(); i += every) {
    if (chart.kind == Kind::Bar)
      text_at(cr, st, chart.categories[i], p.x - 6, g.category_centre(i), 1, 0.5, 9, false,
              CartesianGeometry::kValueLabelWidth * 1.5);
    else
      text_at(cr, st, chart.categories[i], g.category_centre(i), p.y + p.h + 6, 0.5, 0, 8.5, false, cw * every);
  }

  // Series are painted in order, so later ones cover earlier ones where they meet.
  for (size_t s = 0; s < chart.series.size(); ++s) {
    const auto& ser = chart.series[s];
    set_color(cr, ser.color);
    if (chart.kind == Kind::Line) {
      cr->set_line_width(2);
      // A non-finite value does not break the line: point() puts it at zero.
      for (size_t i = 0; i < ser.values.size(); ++i) {
        double x, yy;
        g.point(s, i, x, yy);
        if (i == 0) cr->move_to(x, yy);
        else cr->line_to(x, yy);
      }
      // Stroking also clears the path, so the markers that follow start from a fresh one.
      cr->stroke();
      if (chart.markers)
        for (size_t i = 0; i < ser.values.size(); ++i) {
          double x, yy;
          g.point(s, i, x, yy);
          bool hot = hover && hover->series == s && hover->index == i;
          cr->arc(x, yy, hot ? 5.5 : 3.5, 0, 2 * M_PI);
          cr->fill();
        }
    } else {
      for (size_t i = 0; i < ser.values.size(); ++i) {
        Rect r = g.bar_rect(s, i);
        cr->rectangle(r.x, r.y, r.w, r.h);
        cr->fill();
      }
    }
    if (chart.data_labels) {
      set_color(cr, st.text);
      for (size_t i = 0; i < ser.values.size(); ++i) {
        if (chart.kind == Kind::Bar) {
          Rect r = g.bar_rect(s, i);
          text_at(cr, st, chart.value_label(ser.values[i]), r.x + r.w + 4, r.y + r.h / 2, 0, 0.5, 8);
        } else {
          double x, yy;
          g.point(s, i, x, yy);
          text_at(cr, st, chart.value_label(ser.values[i]), x, yy - 5, 0.5, 1, 7.5);
        }
      }
      set_color(cr, ser.color);
    }
  }

  // A hover that doesn't match the present data is ignored, since the indices come from the
  // caller.
  if (hover && hover->series < chart.series.size() && hover->index < chart.series[hover->series].values.size()) {
    const auto& ser = chart.series[hover->series];
    std::string cat = hover->index < chart.categories.size() ? chart.categories[hover->index] : "";
    double x, yy;
    g.point(hover->series, hover->index, x, yy);
    // For columns and bars the tooltip hangs over the middle of the rectangle's top edge instead
    // of the data point.
    if (chart.kind != Kind::Line) {
      Rect r = g.bar_rect(hover->series, hover->index);
      x = r.x + r.w / 2;
      yy = r.y;
    }
    tooltip_box(cr, st, cat + "\n" + ser.name + " : " + chart.value_label(ser.values[hover->index]), x, yy, box);
  }
  cr->restore();
}

void render_pie(const Cairo::RefPtr<Cairo::Context>& cr, const PieChart& chart, Rect box, const Style& st,
                int hover) {
  PieGeometry g(chart, box);
  auto slices = pie_slices(chart.values);
  cr->save();
  if (!chart.title.empty()) {
    set_color(cr, st.text);
    text_at(cr, st, chart.title, box.x + box.w / 2, box.y + PieGeometry::kTitleBand / 2, 0.5, 0.5, 11, true);
  }
  // A pie chart's label function is empty by default, and calling an empty std::function throws,
  // so compact_id steps in.
  auto label = chart.value_label ? chart.value_label : compact_id;
  for (size_t i = 0; i < slices.size(); ++i) {
    // Slices without sweep get neither wedge nor label, but `i` still advances and colours stay
    // matched to their values.
    if (slices[i].sweep <= 0) continue;
    set_color(cr, i < chart.colors.size() ? chart.colors[i] : Color{});
    // The hovered slice grows by 6 pixels; its leader line and label keep to the normal radius and
    // don't jump.
    double r = g.r + (static_cast<int>(i) == hover ? 6 : 0);
    // Starting at the centre makes arc() add the first straight edge; close_path adds the second.
    cr->move_to(g.cx, g.cy);
    cr->arc(g.cx, g.cy, r, slices[i].start, slices[i].start + slices[i].sweep);
    cr->close_path();
    cr->fill();
    // label outside the slice with a short leader line
    double m = slices[i].mid();
    double x1 = g.cx + std::cos(m) * g.r, y1 = g.cy + std::sin(m) * g.r;
    double x2 = g.cx + std::cos(m) * (g.r + 14), y2 = g.cy + std::sin(m) * (g.r + 14);
    cr->set_line_width(1);
    cr->move_to(x1, y1);
    cr->line_to(x2, y2);
    cr->stroke();
    set_color(cr, st.text);
    // Labels grow away from the pie: on the right half they start at the leader line, on the left
    // half they end there.
    text_at(cr, st, label(chart.values[i]), x2 + (std::cos(m) >= 0 ? 3 : -3), y2, std::cos(m) >= 0 ? 0 : 1, 0.5);
  }
  if (!chart.names.empty()) {
    set_color(cr, st.legend_border);
    cr->set_line_width(2);
    cr->rectangle(g.legend.x, g.legend.y, g.legend.w, g.legend.h);
    cr->stroke();
    for (size_t i = 0; i < chart.names.size(); ++i) {
      // Entries start 6 below the frame's top, half of the 12 that PieGeometry adds to the legend
      // height. The first dot thus sits at 6 + 10 = 16.
      double yy = g.legend.y + 6 + PieGeometry::kLegendLine * (i + 0.5);
      set_color(cr, i < chart.colors.size() ? chart.colors[i] : Color{});
      cr->arc(g.legend.x + 14, yy, 5, 0, 2 * M_PI);
      cr->fill();
      set_color(cr, st.text);
      text_at(cr, st, chart.names[i], g.legend.x + 26, yy, 0, 0.5, 9, false, g.legend.w - 34);
    }
  }
  if (hover >= 0 && hover < static_cast<int>(chart.values.size())) {
    // There is one slice per value, so the bound checked on `values` covers `slices` too. The
    // tooltip points halfway out along the slice's middle angle.
    double m = slices[hover].mid();
    tooltip_box(cr, st, chart.names[hover] + " : " + label(chart.values[hover]), g.cx + std::cos(m) * g.r / 2,
                g.cy + std::sin(m) * g.r / 2, box);
  }
  cr->restore();
}

// The handlers capture `this` and work on the members. Pointer events must be requested
// explicitly, because a drawing area doesn't receive them by default.
CartesianChartView::CartesianChartView(CartesianChart chart, Style style)
    : chart_(std::move(chart)), style_(std::move(style)) {
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK);
  signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    // Rebuilt for each event from the current allocation, so a resize or a new chart needs no
    // cache to be invalidated.
    CartesianGeometry g(chart_, {0, 0, double(get_allocated_width()), double(get_allocated_height())});
    auto h = g.hit(e->x, e->y, 14);
    // The index comparison runs only when both old and new hit exist, which makes reading `hover_`
    // there valid. Motion within the same item causes no redraw.
    bool changed = h.has_value() != hover_.has_value() ||
                   (h && (h->series != hover_->series || h->index != hover_->index));
    hover_ = h;
    if (changed) queue_draw();
    // Returning false lets other handlers see the event as well.
    return false;
  });
  signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    if (hover_) {
      hover_.reset();
      queue_draw();
    }
    return false;
  });
}

void CartesianChartView::set_chart(CartesianChart chart) {
  chart_ = std::move(chart);
  // The old hover indexes the replaced data, so it is dropped; the next pointer motion finds a new
  // one.
  hover_.reset();
  queue_draw();
}

bool CartesianChartView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  render_cartesian(cr, chart_, {0, 0, double(get_allocated_width()), double(get_allocated_height())}, style_,
                   hover_);
  return true;
}

PieChartView::PieChartView(PieChart chart, Style style) : chart_(std::move(chart)), style_(std::move(style)) {
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK);
  signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    PieGeometry g(chart_, {0, 0, double(get_allocated_width()), double(get_allocated_height())});
    // Tests against the normal radius, so the extra 6 pixel rim of an enlarged slice doesn't count
    // as a hit.
    int h = pie_hit(pie_slices(chart_.values), g.cx, g.cy, g.r, e->x, e->y);
    if (h != hover_) {
      hover_ = h;
      queue_draw();
    }
    return false;
  });
  signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    if (hover_ >= 0) {
      hover_ = -1;
      queue_draw();
    }
    return false;
  });
}

bool PieChartView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  render_pie(cr, chart_, {0, 0, double(get_allocated_width()), double(get_allocated_height())}, style_, hover_);
  return true;
}

}  // namespace vr::chart
