#pragma once
// The month calendar of the date-range picker, without widgets: the 42-day grid of a month, which
// days react to a tap, how a tap changes the selected period and how each day cell is marked.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace vr {

using Day = std::chrono::sys_days;
using OptionalDay = std::optional<Day>;

// Today in local time.
Day today_local();

// The 42 days shown for a month: from the Monday on or before its 1st.
std::array<Day, 42> month_grid(std::chrono::year_month month);

// English names as the calendar shows them: "Mon", "September, 2024", "Mon, 05 Feb".
std::string weekday_short(Day day);
std::string month_title(std::chrono::year_month month);
std::string header_day(const OptionalDay& day);  // "--/-- " when missing

class CustomCalendarState {
 public:
  using Changed = std::function<void(Day start, Day end)>;

  CustomCalendarState(Day minDate, Day maxDate, OptionalDay start, OptionalDay end, Changed changed,
                      Day today = today_local());

  std::chrono::year_month month() const { return month_; }
  const std::array<Day, 42>& days() const { return days_; }
  void previous_month();
  void next_month();

  const OptionalDay& start() const { return start_; }
  const OptionalDay& end() const { return end_; }
  Day today() const { return today_; }

  // Days of the month shown between the minimum and maximum day react to a tap.
  bool reacts(Day day) const;
  // A tap on a day; returns whether it reacted. Calls the change action when a full period is set.
  bool tap(Day day);

  // How a cell is drawn.
  bool in_month(Day day) const;
  bool is_end_point(Day day) const;  // the start or end day
  bool on_band(Day day) const;       // inside a complete period, both ends included
  bool band_rounded_left(Day day) const;
  bool band_rounded_right(Day day) const;

 private:
  void rebuild();

  Day min_, max_, today_;
  OptionalDay start_, end_;
  Changed changed_;
  std::chrono::year_month month_;
  std::array<Day, 42> days_{};
};

}  // namespace vr
