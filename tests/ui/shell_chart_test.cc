// The charts drawn onto image surfaces: the PNGs land in the artifact folder for a look, and a
// few pixels are checked where the geometry says the marks are.
#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <pangomm/init.h>

#include <cmath>

#include "global/chart_view.h"
#include "support/test_env.h"

using namespace vr::chart;

namespace {

Color pixel(const Cairo::RefPtr<Cairo::ImageSurface>& s, double x, double y) {
  // Cairo may still hold drawing back, so the surface is flushed before its bytes are read. Rows
  // are stepped by the stride, which can be wider than four bytes a pixel, and fractions of a
  // coordinate are cut off.
  s->flush();
  const unsigned char* p = s->get_data() + int(y) * s->get_stride() + int(x) * 4;  // BGRA, premultiplied
  return {p[2] / 255.0, p[1] / 255.0, p[0] / 255.0, p[3] / 255.0};
}

bool near(const Color& a, const Color& b) {
  // Allows a difference of up to 12 of 255 steps in each channel, for rounding and blending. Alpha
  // is not compared.
  return std::fabs(a.r - b.r) < 0.05 && std::fabs(a.g - b.g) < 0.05 && std::fabs(a.b - b.b) < 0.05;
}

const Color kPurple = Color::argb(0xFF9C27B0), kOrange = Color::argb(0xFFFF5722), kBlue = Color::argb(0xFF2196F3);

class ShellChart : public ::testing::Test {
 protected:
  // No Gtk application runs here to set up pangomm, so it is done once before the first test.
  static void SetUpTestSuite() { Pango::init(); }
};

}  // namespace

TEST_F(ShellChart, LineAndColumnChartsDrawTheirMarks) {
  for (Kind kind : {Kind::Line, Kind::Column, Kind::Bar}) {
    CartesianChart c;
    c.kind = kind;
    c.title = "2 Tahun Terakhir";
    c.data_labels = true;
    for (int m = 1; m <= 12; ++m) c.categories.push_back("Bulan " + std::to_string(m));
    c.series.push_back({"Penjualan", {}, kBlue});
    c.series.push_back({"Pengeluaran", {}, kOrange});
    for (int m = 1; m <= 12; ++m) {
      // Sales climb from 1.5 million to 18 million. Expenses are 4 million in months 3, 6, 9 and
      // 12 and zero otherwise, so the checks on them below use index 2 (month 3) and index 8
      // (month 9), where there is a mark of some size.
      c.series[0].values.push_back(1.5e6 * m);
      c.series[1].values.push_back(m % 3 == 0 ? 4e6 : 0);
    }
    Rect box{0, 0, 900, 380};
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 900, 380);
    auto cr = Cairo::Context::create(surface);
    // An opaque ground unlike the series colours: a missing mark fails the check, and
    // premultiplied values equal the plain ones.
    cr->set_source_rgb(0.16, 0.16, 0.16);
    cr->paint();
    // Built from the same chart and box as the drawing, so its positions are those of the marks;
    // the chart must not change in between.
    CartesianGeometry g(c, box);
    render_cartesian(cr, c, box, Style{}, PointHit{0, 5});
    const char* name = kind == Kind::Line ? "line" : kind == Kind::Column ? "column" : "bar";
    surface->write_to_png(vrtest::artifacts_dir() + "/chart_" + std::string(name) + ".png");
    if (kind == Kind::Line) {
      double x, y;
      g.point(0, 11, x, y);
      EXPECT_TRUE(near(pixel(surface, x, y), kBlue)) << "marker of the last sales point";
      g.point(1, 2, x, y);
      EXPECT_TRUE(near(pixel(surface, x, y), kOrange));
    } else {
      Rect r = g.bar_rect(0, 11);
      // The middle of the rectangle is probed, away from edges that blend with the ground, so the
      // same check serves upright and lying bars.
      EXPECT_TRUE(near(pixel(surface, r.x + r.w / 2, r.y + r.h / 2), kBlue)) << name;
      r = g.bar_rect(1, 8);
      EXPECT_TRUE(near(pixel(surface, r.x + r.w / 2, r.y + r.h / 2), kOrange)) << name;
    }
  }
}

TEST_F(ShellChart, PieDrawsSlicesInTheirColours) {
  PieChart p;
  p.title = "Top 5 Barang By Penjualan";
  p.names = {"Kopi Bubuk 250g", "Gula Pasir 1kg", "Teh Celup"};
  p.values = {60, 30, 10};
  p.colors = {kPurple, kOrange, kBlue};
  Rect box{0, 0, 420, 420};
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 420, 420);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgb(0.16, 0.16, 0.16);
  cr->paint();
  render_pie(cr, p, box, Style{});
  surface->write_to_png(vrtest::artifacts_dir() + "/chart_pie.png");
  PieGeometry g(p, box);
  auto slices = pie_slices(p.values);
  // Keeps the probe meaningful: with a radius of 40 it sits 24 pixels from the centre, where the
  // 10 percent slice is still about 15 pixels wide.
  ASSERT_GT(g.r, 40);
  for (size_t i = 0; i < slices.size(); ++i) {
    // Half way through the slice's angle and at 0.6 of the radius, the probe is clear of the
    // borders to both neighbours.
    double m = slices[i].mid();
    EXPECT_TRUE(near(pixel(surface, g.cx + std::cos(m) * g.r * 0.6, g.cy + std::sin(m) * g.r * 0.6), p.colors[i]))
        << p.names[i];
  }
  EXPECT_GT(g.legend.y, g.cy + g.r) << "legend stands below the pie";
}
