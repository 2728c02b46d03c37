/*
 * Works out which days a month page shows and how taps build up a period, using plain dates
 * without times. CustomCalendarState holds the month shown, its grid and the period; the view
 * sends taps to tap() and asks the marking methods how to draw each cell. The month and the period
 * are independent, so a period can be started in one month and finished in another.
 */
#include "global/custom_calender.h"

#include <ctime>
#include <utility>

namespace vr {
namespace {

using namespace std::chrono;

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string two_digits(unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Takes the local calendar date and stores it as a plain day count, so it compares directly with
// the grid's days. tm_year counts from 1900 and tm_mon from 0.
Day today_local() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return sys_days(year(local.tm_year + 1900) / month(unsigned(local.tm_mon + 1)) /
                  day(unsigned(local.tm_mday)));
}

// Six weeks always hold the month, as at most 6 leading and 31 own days make 37. For February 2024
// the 1st is a Thursday: back is (4 + 6) % 7 = 3, so the grid runs from 29 January to 10 March.
std::array<Day, 42> month_grid(year_month ym) {
  const Day first = sys_days(ym / 1);
  const weekday wd(first);
  // Days back to Monday: Monday 0 ... Sunday 6.
  const unsigned back = (wd.c_encoding() + 6) % 7;
  std::array<Day, 42> grid;
  for (unsigned i = 0; i < grid.size(); ++i) grid[i] = first - days(back) + days(i);
  return grid;
}

std::string weekday_short(Day d) { return kWeekdays[weekday(d).c_encoding()]; }

std::string month_title(year_month ym) {
  return std::string(kMonths[unsigned(ym.month()) - 1]) + ", " + std::to_string(int(ym.year()));
}

std::string header_day(const OptionalDay& d) {
  if (!d) return "--/-- ";
  const year_month_day ymd(*d);
  return weekday_short(*d) + ", " + two_digits(unsigned(ymd.day())) + " " +
         std::string(kMonths[unsigned(ymd.month()) - 1]).substr(0, 3);
}

CustomCalendarState::CustomCalendarState(Day minDate, Day maxDate, OptionalDay start, OptionalDay end,
                                         Changed changed, Day today)
    : min_(minDate),
      max_(maxDate),
      today_(today),
      start_(start),
      end_(end),
      changed_(std::move(changed)) {
  // The calendar opens on today's month, even if the given period lies elsewhere.
  const year_month_day t(today);
  month_ = t.year() / t.month();
  rebuild();
}

void CustomCalendarState::rebuild() { days_ = month_grid(month_); }

void CustomCalendarState::previous_month() {
  // Steps over the year's end, from January 2024 to December 2023. The minimum and maximum day
  // don't limit paging, only which days react.
  month_ -= months(1);
  rebuild();
}

void CustomCalendarState::next_month() {
  month_ += months(1);
  rebuild();
}

bool CustomCalendarState::in_month(Day d) const {
  const year_month_day ymd(d);
  return ymd.year() / ymd.month() == month_;
}

bool CustomCalendarState::reacts(Day d) const { return in_month(d) && d >= min_ && d <= max_; }

// With 10 to 15 marked, tapping 20 gives 10 to 20, tapping 5 gives 5 to 15, and tapping 12 changes
// nothing but still calls changed_. Tapping 10 or 15 leaves the other day as a lone start, without
// that call.
bool CustomCalendarState::tap(Day d) {
  if (!reacts(d)) return false;
  if (!start_) {
    start_ = d;
  } else if (d == *start_ || end_) {
    // A tap on an end of the period removes it; a tap inside or outside leaves both here.
    if (d == *start_)
      start_.reset();
    else if (end_ && d == *end_)
      end_.reset();
  } else {
    end_ = d;
  }
  // Keeps a single remaining day in start_, which the next tap relies on.
  if (end_ && !start_) std::swap(start_, end_);
  if (start_ && end_) {
    // Puts the ends in order when the second day tapped is the earlier one. The order has to be
    // right before the tests below widen the period.
    if (!(*end_ > *start_)) std::swap(start_, end_);
    if (d < *start_) start_ = d;
    if (d > *end_) end_ = d;
    if (changed_) changed_(*start_, *end_);
  }
  return true;
}

bool CustomCalendarState::is_end_point(Day d) const {
  return (start_ && d == *start_) || (end_ && d == *end_);
}

bool CustomCalendarState::on_band(Day d) const {
  return start_ && end_ && d >= *start_ && d <= *end_;
}

bool CustomCalendarState::band_rounded_left(Day d) const {
  // A band that goes on into the next week is drawn row by row, so it is also rounded at Monday,
  // the first column, and at Sunday, the last.
  return on_band(d) && (d == *start_ || weekday(d) == Monday);
}

bool CustomCalendarState::band_rounded_right(Day d) const {
  return on_band(d) && (d == *end_ || weekday(d) == Sunday);
}

}  // namespace vr
