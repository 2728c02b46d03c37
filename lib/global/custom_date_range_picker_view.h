#pragma once
// The date-range picker: a modal card over the dimmed screen with the chosen period in its header,
// the month calendar and the buttons "Semua", "Cancel" and "Apply". One day marked on the calendar
// is a period of that day alone. It returns at once; the
// outcome reaches the opener only through the three actions (its result as a modal,
// global/modal_view.h, is only whether a period was applied).
#include <gtkmm.h>

#include <functional>

#include "global/custom_calender_view.h"
#include "global/modal_view.h"

namespace vr {

class CustomDateRangePicker : public Modal<bool> {
 public:
  using Apply = std::function<void(Day start, Day end)>;

  CustomDateRangePicker(Gtk::Window& parent, Day minDate, Day maxDate, OptionalDay start,
                        OptionalDay end, Apply apply, std::function<void()> cancel,
                        std::function<void()> semua, Day today = today_local());

  const OptionalDay& start() const { return start_; }
  const OptionalDay& end() const { return end_; }
  CustomCalendar& calendar() { return calendar_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;

 private:
  void show_header();

  OptionalDay start_, end_;
  Apply apply_;
  std::function<void()> cancel_, semua_;

  Gtk::EventBox card_;  // swallows taps on the card itself
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box from_box_{Gtk::ORIENTATION_VERTICAL, 2}, to_box_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label from_caption_{"From"}, to_caption_{"To"}, from_day_, to_day_;
  Gtk::Separator header_line_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Separator under_header_{Gtk::ORIENTATION_HORIZONTAL};
  CustomCalendar calendar_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button semua_button_{"Semua"}, cancel_button_{"Cancel"}, apply_button_{"Apply"};
};

// Opens the picker over the window of `context` and returns at once. The picker closes itself
// (and is freed) through one of its buttons or a click on the dimmed area around the card.
CustomDateRangePicker* showCustomDateRangePicker(Gtk::Widget& context, Day minDate, Day maxDate,
                                                 OptionalDay start, OptionalDay end,
                                                 CustomDateRangePicker::Apply apply,
                                                 std::function<void()> cancel,
                                                 std::function<void()> semua);

}  // namespace vr
