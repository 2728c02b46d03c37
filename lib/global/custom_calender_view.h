#pragma once
// The month calendar widget of the date-range picker: title row with the month arrows, weekday
// row and six rows of day cells. Each cell is a button named "day-YYYY-MM-DD".
#include <gtkmm.h>

#include <memory>
#include <vector>

#include "global/custom_calender.h"

namespace vr {

class CustomCalendar : public Gtk::Box {
 public:
  CustomCalendar(Day minDate, Day maxDate, OptionalDay start, OptionalDay end,
                 CustomCalendarState::Changed changed, Day today = today_local());
  ~CustomCalendar() override;

  const CustomCalendarState& state() const { return state_; }
  // After every tap that a day took: the period may now be one day (a start without an end).
  sigc::signal<void()>& signal_tap() { return tap_; }

 private:
  class DayCell;
  void refresh();

  CustomCalendarState state_;
  sigc::signal<void()> tap_;
  Gtk::Box title_row_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button previous_{"<"};
  Gtk::Button next_{">"};
  Gtk::Label title_;
  Gtk::Grid weekdays_;
  Gtk::Grid grid_;
  std::vector<Gtk::Label*> weekday_labels_;
  std::vector<std::unique_ptr<DayCell>> cells_;
};

}  // namespace vr
