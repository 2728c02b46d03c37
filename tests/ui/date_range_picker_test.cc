// The date-range picker: the month grid, how taps shape the period, and the real dialog driven by
// clicks over a window.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "global/config.h"
#include "global/custom_date_range_picker_view.h"
#include "global/theme_view.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono;
using vr::Day;
using vr::OptionalDay;

// Day numbers past the end of the month roll over into the next one: d(2024, 9, 31) would be 1
// October.
constexpr Day d(int y, unsigned m, unsigned dd) { return sys_days(year(y) / month(m) / day(dd)); }

TEST(DateRangeCalendar, GridStartsOnTheMondayOnOrBeforeTheFirst) {
  // The months are chosen by the weekday of the 1st. A Monday needs no step back, a Sunday needs
  // six: 1 September 2024 minus 6 days is 26 August. For March 2024 the 1st is a Friday, so four
  // days back crosses 29 February and lands on the 26th.
  const struct {
    year_month month;
    Day first_cell;
  } cases[] = {
      {year(2024) / January, d(2024, 1, 1)},     // the 1st is a Monday
      {year(2024) / September, d(2024, 8, 26)},  // the 1st is a Sunday
      {year(2026) / December, d(2026, 11, 30)},
      {year(2024) / March, d(2024, 2, 26)},  // after a leap February
  };
  for (const auto& c : cases) {
    const auto grid = vr::month_grid(c.month);
    EXPECT_EQ(grid.front(), c.first_cell);
    // The grid has six full weeks whatever the month, 42 cells. A 30-day month starting on a
    // Sunday needs the sixth row: 6 leading days and 30 of its own make 36.
    EXPECT_EQ(grid.back(), c.first_cell + days(41));
  }
  EXPECT_EQ(vr::month_title(year(2024) / February), "February, 2024");
  EXPECT_EQ(vr::header_day(d(2024, 2, 5)), "Mon, 05 Feb");
  // The trailing blank belongs to the placeholder; the dialog test below searches for this exact
  // text.
  EXPECT_EQ(vr::header_day(std::nullopt), "--/-- ");
}

TEST(DateRangeCalendar, TapsShapeThePeriod) {
  const struct {
    const char* name;
    OptionalDay start, end;
    std::vector<unsigned> taps;  // days of September 2024
    OptionalDay want_start, want_end;
    // How often the change callback runs. It counts taps that leave both ends set, even when the
    // period stays as it was ("inside"), and not those that leave one end or none.
    int changes;
  } cases[] = {
      {"10 then 3", {}, {}, {10, 3}, d(2024, 9, 3), d(2024, 9, 10), 1},
      {"widen right", d(2024, 9, 3), d(2024, 9, 10), {15}, d(2024, 9, 3), d(2024, 9, 15), 1},
      {"widen left", d(2024, 9, 3), d(2024, 9, 10), {1}, d(2024, 9, 1), d(2024, 9, 10), 1},
      {"inside", d(2024, 9, 3), d(2024, 9, 10), {6}, d(2024, 9, 3), d(2024, 9, 10), 1},
      {"tap the end", d(2024, 9, 3), d(2024, 9, 10), {10}, d(2024, 9, 3), {}, 0},
      {"tap the start", d(2024, 9, 3), d(2024, 9, 10), {3}, d(2024, 9, 10), {}, 0},
      {"same day twice", {}, {}, {7, 7}, {}, {}, 0},
      // The same day and month a year on lies inside the period and leaves it alone.
      {"a year apart", d(2023, 9, 3), d(2024, 9, 20), {3}, d(2023, 9, 3), d(2024, 9, 20), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int changes = 0;
    // The last argument decides the month shown at the start, here September 2024. The limits span
    // three years, so no tap in the table is refused because of them.
    vr::CustomCalendarState cal(d(2023, 1, 1), d(2025, 12, 31), c.start, c.end,
                                [&](Day, Day) { ++changes; }, d(2024, 9, 18));
    // A tap is accepted even when it clears an end or changes nothing; false is kept for days that
    // do not react.
    for (unsigned t : c.taps) EXPECT_TRUE(cal.tap(d(2024, 9, t)));
    EXPECT_EQ(cal.start(), c.want_start);
    EXPECT_EQ(cal.end(), c.want_end);
    EXPECT_EQ(changes, c.changes);
  }
}

TEST(DateRangeCalendar, OnlyDaysOfTheShownMonthWithinTheLimitsReact) {
  vr::CustomCalendarState cal(d(2024, 9, 5), d(2024, 10, 20), {}, {}, {}, d(2024, 9, 18));
  EXPECT_FALSE(cal.tap(d(2024, 8, 31)));  // grey day of the month before
  EXPECT_FALSE(cal.tap(d(2024, 9, 4)));   // before the minimum
  // The minimum itself can be tapped: the limits are inclusive.
  EXPECT_TRUE(cal.tap(d(2024, 9, 5)));
  EXPECT_FALSE(cal.tap(d(2024, 10, 1)));  // grey until October is shown
  // September plus two steps is November. 2 November then belongs to the shown month, so its
  // refusal below can come from the maximum alone and not from being grey.
  cal.next_month();
  cal.next_month();  // the arrows are not limited: November is shown
  EXPECT_EQ(cal.month(), year(2024) / November);
  EXPECT_FALSE(cal.tap(d(2024, 11, 2)));  // after the maximum
  // The refused taps left the one accepted day as it was.
  EXPECT_EQ(cal.start(), d(2024, 9, 5));
  EXPECT_FALSE(cal.end());
}

// Counts which action the picker ran. The actions hold a reference to it, so it has to live as
// long as they can still be called.
struct Outcome {
  int applied = 0, cancelled = 0, all = 0;
  Day start{}, end{};
};

struct Screen {
  explicit Screen(int width = 1100, int height = 720) {
    applyTheme(theme);  // the picker's look (and size of its buttons) comes from the theme, as in the program
    window.set_default_size(width, height);
    window.add(entry);
    window.show_all();
    vrtest::wait_until_drawn(window);
    // The entry takes the focus first, so that a test can see the picker take it away.
    entry.grab_focus();
  }
  // Opens the picker over the entry and waits until it is drawn, since clicks and sizes need a
  // laid-out dialog. The result may be null, so tests assert on it before use.
  vr::CustomDateRangePicker* open(Outcome& out, OptionalDay start = {}, OptionalDay end = {}) {
    auto* p = vr::showCustomDateRangePicker(
        entry, d(2024, 1, 1), d(2027, 12, 31), start, end,
        [&out](Day s, Day e) { ++out.applied, out.start = s, out.end = e; },
        [&out] { ++out.cancelled; }, [&out] { ++out.all; });
    if (p) vrtest::wait_until_drawn(*p);
    return p;
  }
  Gtk::Window window;
  Gtk::Entry entry;
};

Gtk::Label* label_named(Gtk::Widget& root, const std::string& text) {
  return vrtest::find<Gtk::Label>(root, {.label = text});
}

TEST(DateRangePicker, PickSeptemberThirdToTenth) {
  Screen screen;
  Outcome out;
  auto* picker = screen.open(out);
  ASSERT_TRUE(picker);
  EXPECT_FALSE(screen.entry.has_focus());
  // Both ends of the period are empty in the header, so the placeholder appears twice.
  EXPECT_EQ(vrtest::find_all(GTK_WIDGET(picker->gobj()), {.label = "--/-- "}).size(), 2u);

  auto* apply = vrtest::find<Gtk::Button>(*picker, {.label = "Apply"});
  ASSERT_TRUE(apply);
  EXPECT_FALSE(vrtest::click(*apply));  // no period yet: off, and the picker stays open
  vrtest::pump(50ms);
  EXPECT_TRUE(picker->get_visible());

  auto* previous = vrtest::find<Gtk::Button>(*picker, {.label = "<"});
  // The picker opens on today's month, so the test walks back until the title matches. The bound
  // keeps a missing title from looping forever: 40 steps reach September 2024 from January 2028 at
  // the latest.
  for (int i = 0; i < 40 && !label_named(*picker, "September, 2024"); ++i) vrtest::click(*previous);
  ASSERT_TRUE(label_named(*picker, "September, 2024"));
  EXPECT_TRUE(label_named(*picker, "Mon"));
  EXPECT_TRUE(label_named(*picker, "Sun"));
  // Day buttons are named after their full date, so the leading August days of the September grid
  // can be told from September's own.
  const auto cells = vrtest::find_all(GTK_WIDGET(picker->gobj()), {.name = "day-2024-08-26"});
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(vrtest::find_all(GTK_WIDGET(picker->gobj()), {.type = GTK_TYPE_GRID}).size(), 2u);

  // Looks the button up again for each click, so no pointer to a day cell is kept while the grid
  // changes.
  auto day = [&](const char* name) { return vrtest::find<Gtk::Button>(*picker, {.name = name}); };
  // The later day is tapped first: the period must come out in order, and the grey day tapped in
  // between must not disturb the half-made choice.
  vrtest::click(*day("day-2024-09-10"));
  vrtest::click(*day("day-2024-08-30"));  // grey day of August: no reaction
  vrtest::click(*day("day-2024-09-03"));
  EXPECT_TRUE(label_named(*picker, "Tue, 03 Sep"));
  EXPECT_TRUE(label_named(*picker, "Tue, 10 Sep"));
  vrtest::pump(100ms);
  EXPECT_FALSE(vrtest::save_png(*picker, "date_range_picker").empty());

  EXPECT_TRUE(vrtest::click(*apply));
  EXPECT_EQ(out.applied, 1);
  EXPECT_EQ(out.start, d(2024, 9, 3));
  EXPECT_EQ(out.end, d(2024, 9, 10));
  // Counts never go down, so a sum of zero means neither of the other actions ran.
  EXPECT_EQ(out.cancelled + out.all, 0);
  vrtest::pump(50ms);
}

// One day tapped is a period of that day: the header names it twice and Apply hands it over.
TEST(DateRangePicker, OneDayTappedIsAPeriodOfThatDay) {
  Screen screen;
  Outcome out;
  auto* picker = screen.open(out);
  ASSERT_TRUE(picker);
  auto* previous = vrtest::find<Gtk::Button>(*picker, {.label = "<"});
  for (int i = 0; i < 40 && !label_named(*picker, "September, 2024"); ++i) vrtest::click(*previous);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*picker, {.name = "day-2024-09-05"})));
  EXPECT_EQ(vrtest::find_all(GTK_WIDGET(picker->gobj()), {.label = "Thu, 05 Sep"}).size(), 2u);
  EXPECT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*picker, {.label = "Apply"})));
  EXPECT_EQ(out.applied, 1);
  EXPECT_EQ(out.start, d(2024, 9, 5));
  // A single tap on the calendar leaves its end unset; what Apply hands over has the start in both
  // places.
  EXPECT_EQ(out.end, d(2024, 9, 5));
  vrtest::pump(50ms);
}

TEST(DateRangePicker, EachWayOutCallsItsOwnAction) {
  const struct {
    const char* button;  // nullptr: a click on the dimmed area
    // All three ways close the picker; they differ in the action that runs, and the dimmed area
    // runs none.
    int cancelled, all;
  } cases[] = {{"Cancel", 1, 0}, {"Semua", 0, 1}, {nullptr, 0, 0}};
  // One window serves all the cases, so each way out must also leave it fit for opening the next
  // picker.
  Screen screen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "dimmed area");
    Outcome out;
    auto* picker = screen.open(out, d(2025, 1, 2), d(2025, 1, 9));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(label_named(*picker, "Thu, 02 Jan"));
    const year_month_day today(vr::today_local());  // the month of today, not of the period
    EXPECT_TRUE(label_named(*picker, vr::month_title(today.year() / today.month())));
    if (c.button) {
      vrtest::click(*vrtest::find<Gtk::Button>(*picker, {.label = c.button}));
    } else {
      GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
      // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
      press->button.window = GDK_WINDOW(g_object_ref(picker->get_window()->gobj()));
      // Four pixels from the corner, outside the card in the middle.
      press->button.x = press->button.y = 4;
      press->button.button = 1;
      gtk_widget_event(GTK_WIDGET(picker->gobj()), press);
      gdk_event_free(press);
    }
    EXPECT_FALSE(picker->get_visible());
    EXPECT_EQ(out.cancelled, c.cancelled);
    EXPECT_EQ(out.all, c.all);
    EXPECT_EQ(out.applied, 0);
    // Lets the main loop finish what closing left behind while out, which the actions refer to,
    // still exists.
    vrtest::pump(50ms);
  }
}

TEST(DateRangePicker, CardStaysVisibleOnANarrowWindow) {
  // Two margins of 500 on a width of 700 would leave the card 700 - 1000 = -300, so it must keep a
  // usable width of its own.
  Screen screen(700, 720);  // the margin table gives 500 on each side here
  Outcome out;
  auto* picker = screen.open(out);
  ASSERT_TRUE(picker);
  auto* apply = vrtest::find<Gtk::Button>(*picker, {.label = "Apply"});
  const auto a = apply->get_allocation();
  // The size of Apply stands for the card's: squeezed by the margins, the button could not keep
  // its width.
  EXPECT_GT(a.get_width(), 80);
  EXPECT_GE(a.get_height(), 48);
  vrtest::save_png(*picker, "date_range_picker_narrow");
  vrtest::click(*vrtest::find<Gtk::Button>(*picker, {.label = "Cancel"}));
  vrtest::pump(50ms);
}

}  // namespace
