/*
 * Pins the breakpoints of the responsive layout functions by calling them with sizes just below,
 * on and just above each step, and checks the trace that two of them print to stdout when tracing
 * is on.
 */
#include <gtest/gtest.h>

#include "core/catat.h"
#include "global/responsive.h"

TEST(Responsive, DefaultPaddingBands) {
  const std::pair<double, double> cases[] = {{642.9, 12}, {643, 13}, {700, 13}, {700.5, 16}};
  for (auto [h, want] : cases) EXPECT_EQ(defaultPadding(h), want) << h;
}

TEST(Responsive, JumlahBorderBandsIncludeTheirUpperBound) {
  const std::pair<double, double> cases[] = {
      {642, 14},      {643, 28},    {700, 28},     {701, 112.0 / 3}, {750, 112.0 / 3},
      {750.5, 61.6},  {880, 112},   {880.1, 123.2}, {966, 162.4},   {999, 168},
      {1030, 196},    {1031, 224},
  };
  // the height asked for is a line of the trace only: quiet by default, "tinggi_layar = 642" with it
  for (bool jejak : {false, true}) {
    catat::set_jejak_aktif(jejak);
    testing::internal::CaptureStdout();
    // Compared with a tolerance of a few last digits, since 112.0 / 3 has no exact double.
    for (auto [h, want] : cases) EXPECT_DOUBLE_EQ(jumlah_border(h), want) << h;
    std::string out = testing::internal::GetCapturedStdout();
    // Without a newline find gives npos and substr keeps the whole output, so the quiet pass must
    // print nothing at all.
    EXPECT_EQ(out.substr(0, out.find('\n')), jejak ? "tinggi_layar = 642" : "");
  }
  // The last pass leaves the trace on; the flag outlives this test.
  catat::set_jejak_aktif(false);
}

TEST(Responsive, JumlahBorderSupplierBands) {
  const std::pair<double, double> cases[] = {
      {589.9, 78.4}, {590, 100.8}, {641.9, 100.8}, {642, 112}, {670, 112}, {670.1, 128.8}};
  catat::set_jejak_aktif(true);
  testing::internal::CaptureStdout();
  for (auto [h, want] : cases) EXPECT_DOUBLE_EQ(jumlah_border_supplier(h), want) << h;
  // Six characters cover just the first case's line, so 589.9 must stay first.
  EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 6), "589.9\n");
  catat::set_jejak_aktif(false);
}

TEST(Responsive, DatePickerMarginNarrowWindowsGetTheWideValue) {
  const std::pair<double, double> cases[] = {
      {834, 500}, {835, 250}, {899, 250}, {900, 300}, {1111, 350}, {1112, 400}, {1337, 450}, {1338, 500}};
  for (auto [w, want] : cases) EXPECT_EQ(defaultPadding_timepickerrange(w), want) << w;
}

TEST(Responsive, WidthClasses) {
  // 849 is neither class, and 1100 leaves tablet as it enters desktop.
  struct { double w; bool desktop, tablet; } cases[] = {
      {849, false, false}, {850, false, true}, {1099, false, true}, {1100, true, false}};
  for (auto c : cases) {
    EXPECT_EQ(Responsive::isDesktop(c.w), c.desktop) << c.w;
    EXPECT_EQ(Responsive::isTablet(c.w), c.tablet) << c.w;
  }
}
