// Layout metrics that follow the window size, in logical pixels. Each takes the height or width of
// the window, or any widget of it (the view context; those overloads are defined with the views).
#pragma once

namespace Gtk {
class Widget;
}

// Outer margin and inner padding of list, report and editor panels (a maximised screen uses 0).
double defaultPadding(double windowHeight);
double defaultPadding(const Gtk::Widget& context);

// Margin between the window edges and the large modal pickers and editors: the box is placed that
// far from the left and top edges and is narrower and lower than the window by twice that amount.
// Writes "tinggi_layar = <height>" to standard output.
double jumlah_border(double windowHeight);
double jumlah_border(const Gtk::Widget& context);

// The same kind of margin for the smaller editors (supplier, cash account, cost type, ...).
// Writes the height to standard output.
double jumlah_border_supplier(double windowHeight);
double jumlah_border_supplier(const Gtk::Widget& context);

// Left and right margin of the date-range picker card.
double defaultPadding_timepickerrange(double windowWidth);
double defaultPadding_timepickerrange(const Gtk::Widget& context);

// Width classes of the home screen's layout.
struct Responsive {
  static bool isDesktop(double windowWidth);  // 1100 and wider
  static bool isTablet(double windowWidth);   // 850 up to below 1100
  static bool isDesktop(const Gtk::Widget& context);
  static bool isTablet(const Gtk::Widget& context);
};
