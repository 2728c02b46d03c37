// Layout metrics that follow the window size, in logical pixels. Views pass the height or width
// of their window (responsive_view.h has overloads that take any widget of the window).
#pragma once

// Outer margin and inner padding of list, report and editor panels (a maximised screen uses 0).
double defaultPadding(double windowHeight);

// Margin between the window edges and the large modal pickers and editors: the box is placed that
// far from the left and top edges and is narrower and lower than the window by twice that amount.
// Writes "tinggi_layar = <height>" to standard output.
double jumlah_border(double windowHeight);

// The same kind of margin for the smaller editors (supplier, cash account, cost type, ...).
// Writes the height to standard output.
double jumlah_border_supplier(double windowHeight);

// Left and right margin of the date-range picker card.
double defaultPadding_timepickerrange(double windowWidth);

// Width classes of the home screen's layout.
struct Responsive {
  static bool isDesktop(double windowWidth);  // 1100 and wider
  static bool isTablet(double windowWidth);   // 850 up to below 1100
};
