#include <gtest/gtest.h>

#include <cmath>

#include "global/chart.h"

using namespace vr::chart;

TEST(Chart, CompactIndonesianNumbers) {
  struct Case { double v; const char* want; } cases[] = {
      {0, "0"},          {950, "950"},        {1000, "1 rb"},      {1500, "1,5 rb"},
      {999949, "999,9 rb"}, {999960, "1 jt"}, {2345678, "2,3 jt"}, {-2500000, "-2,5 jt"},
      {3.26e9, "3,3 M"}, {1e12, "1 T"},       {12.34, "12,3"},
  };
  for (const auto& c : cases) EXPECT_EQ(compact_id(c.v), c.want) << c.v;
}

TEST(Chart, AxisHoldsEveryValueWithRoundTicksAndZero) {
  struct Case { double lo, hi; } cases[] = {{0, 0}, {0, 7}, {0, 123456789}, {-30, 95}, {-5e6, -1e6}, {0.2, 0.9}};
  for (const auto& c : cases) {
    Axis a = nice_axis(c.lo, c.hi, 5);
    EXPECT_LE(a.min, std::min(c.lo, 0.0)) << c.lo << ".." << c.hi;
    EXPECT_GE(a.max, std::max(c.hi, 0.0)) << c.lo << ".." << c.hi;
    auto t = a.ticks();
    ASSERT_GE(t.size(), 2u);
    EXPECT_LE(t.size(), 12u);
    EXPECT_NE(std::find(t.begin(), t.end(), 0.0), t.end()) << "zero line missing";
    double mant = a.step / std::pow(10, std::floor(std::log10(a.step)));
    EXPECT_TRUE(std::fabs(mant - 1) < 1e-9 || std::fabs(mant - 2) < 1e-9 || std::fabs(mant - 2.5) < 1e-9 ||
                std::fabs(mant - 5) < 1e-9) << a.step;
  }
}

TEST(Chart, LinePointsScaleAndHitTest) {
  CartesianChart c;
  c.categories = {"a", "b", "c", "d"};
  c.series = {{"S", {0, 10, 20, 40}, {}}, {"T", {40, 0, 0, 0}, {}}};
  CartesianGeometry g(c, {0, 0, 400, 300});
  double x0, y0, x3, y3, xz, yz;
  g.point(0, 0, x0, y0);
  g.point(0, 3, x3, y3);
  g.point(1, 0, xz, yz);
  EXPECT_LT(x0, x3);
  EXPECT_NEAR(y0, g.value_pos(0), 1e-9);
  EXPECT_LT(y3, y0);  // larger values higher up
  EXPECT_NEAR(yz, y3, 1e-9);
  EXPECT_TRUE(g.plot().contains(x0, y0) && g.plot().contains(x3, y3));
  auto h = g.hit(x3 + 3, y3 - 3);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->series, 0u);
  EXPECT_EQ(h->index, 3u);
  EXPECT_FALSE(g.hit(x3 + 40, y3 + 40));
}

TEST(Chart, ColumnsGrowFromZeroBothWays) {
  CartesianChart c;
  c.kind = Kind::Column;
  c.categories = {"a", "b"};
  c.series = {{"S", {50, -25}, {}}};
  CartesianGeometry g(c, {0, 0, 300, 200});
  Rect up = g.bar_rect(0, 0), down = g.bar_rect(0, 1);
  EXPECT_NEAR(up.y + up.h, g.value_pos(0), 1e-9);
  EXPECT_NEAR(down.y, g.value_pos(0), 1e-9);
  EXPECT_NEAR(up.h, 2 * down.h, 1e-6);
  auto h = g.hit(down.x + 1, down.y + 1);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->index, 1u);
}

TEST(Chart, PieSlicesCoverCircleAndHit) {
  auto s = pie_slices({1, 0, 3, -2});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NEAR(s[0].sweep + s[2].sweep, 2 * M_PI, 1e-9);
  EXPECT_EQ(s[1].sweep, 0);
  EXPECT_EQ(s[3].sweep, 0);
  EXPECT_NEAR(s[0].start, -M_PI / 2, 1e-9);
  // first quarter clockwise from the top is slice 0; the left half is slice 2
  EXPECT_EQ(pie_hit(s, 100, 100, 50, 120, 70), 0);
  EXPECT_EQ(pie_hit(s, 100, 100, 50, 70, 100), 2);
  EXPECT_EQ(pie_hit(s, 100, 100, 50, 200, 100), -1);
  EXPECT_TRUE(pie_slices({}).empty());
  EXPECT_EQ(pie_hit(pie_slices({0, 0}), 0, 0, 10, 1, 1), -1);
}
