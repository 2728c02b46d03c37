// The layout metrics for a view context: they read the size of the context's window.
#include <gtkmm.h>

#include "global/responsive.h"

namespace {

// The topmost ancestor stands for the window; a widget without a parent is its own toplevel and
// measures itself. The size is that of the last layout, so a metric has to be read again after a
// resize.
Gdk::Rectangle windowSize(const Gtk::Widget& context) {
  const Gtk::Widget* top = const_cast<Gtk::Widget&>(context).get_toplevel();
  return (top ? top : &context)->get_allocation();
}

}  // namespace

// The int height selects the double overload, so this does not call itself.
double defaultPadding(const Gtk::Widget& c) { return defaultPadding(windowSize(c).get_height()); }
double jumlah_border(const Gtk::Widget& c) { return jumlah_border(windowSize(c).get_height()); }
double jumlah_border_supplier(const Gtk::Widget& c) {
  return jumlah_border_supplier(windowSize(c).get_height());
}
double defaultPadding_timepickerrange(const Gtk::Widget& c) {
  return defaultPadding_timepickerrange(windowSize(c).get_width());
}
bool Responsive::isDesktop(const Gtk::Widget& c) { return isDesktop(windowSize(c).get_width()); }
bool Responsive::isTablet(const Gtk::Widget& c) { return isTablet(windowSize(c).get_width()); }
