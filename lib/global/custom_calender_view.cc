/*
 * Shows a CustomCalendarState as GTK widgets and passes clicks on to it. The cells keep only their
 * day and read the period from the owner's state while drawing, so a tap needs just a redraw,
 * whereas a change of month goes through refresh() to give each cell a new day. On a tap the
 * state's change action runs first, if the period is complete, and the tap signal follows.
 */
#include "global/custom_calender_view.h"

#include <cstdio>

#include "global/color_constants.h"

namespace vr {
namespace {

using namespace std::chrono;

void set_source(const Cairo::RefPtr<Cairo::Context>& cr, Argb c) {
  // Cairo wants 0 to 1: the colour parts are divided by 255, while the opacity is passed on as it
  // is.
  cr->set_source_rgba(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
}

// A bar from x0 to x1 around cy, each end rounded or square.
void band_path(const Cairo::RefPtr<Cairo::Context>& cr, double x0, double x1, double cy, double r,
               bool round_left, bool round_right) {
  const double top = cy - r, bottom = cy + r;
  // Starts afresh, so that the first arc is not joined by a line to an earlier point.
  cr->begin_new_sub_path();
  if (round_left) {
    // Cairo's angles run clockwise on screen, so this arc goes from the bottom over the left side
    // to the top. The right end continues from top to bottom, with the straight edges added by
    // arc() or line_to() and close_path().
    cr->arc(x0 + r, cy, r, M_PI / 2, 3 * M_PI / 2);
  } else {
    cr->move_to(x0, bottom);
    cr->line_to(x0, top);
  }
  if (round_right) {
    cr->arc(x1 - r, cy, r, -M_PI / 2, M_PI / 2);
  } else {
    cr->line_to(x1, top);
    cr->line_to(x1, bottom);
  }
  cr->close_path();
}

std::string cell_name(Day d) {
  const year_month_day ymd(d);
  char name[32];
  std::snprintf(name, sizeof name, "day-%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return name;
}

}  // namespace

// One day of the grid, drawn entirely by hand; its square follows the column width.
class CustomCalendar::DayCell : public Gtk::Button {
 public:
  explicit DayCell(CustomCalendar& owner) : owner_(owner) {
    set_relief(Gtk::RELIEF_NONE);
    set_size_request(36, 36);
    set_hexpand(true);
  }
  void show_day(Day d) {
    day_ = d;
    set_name(cell_name(d));
    queue_draw();
  }
  Day day() const { return day_; }

 protected:
  // Makes GTK ask for the height that suits a given width, which the method below answers: a
  // column 50 wide gets cells 50 high, and one narrower than 36 still gets 36.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = std::max(36, width);
  }

  // Paints in layers, each over the one before: band, end-point circle, number, today's dot. The
  // button's own drawing is not called, so no theme frame or label appears.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const auto& s = owner_.state_;
    const double w = get_allocated_width(), h = get_allocated_height();
    const double cx = w / 2, cy = h / 2;
    // A cell of 50 by 50 gives 25 - 3 = 22. The margin of 3 leaves room for the shadow, which
    // reaches 1.5 + 23 = 24.5 below the centre.
    const double r = std::max(8.0, std::min(w, h) / 2 - 3);
    const Argb primary = greenColor();

    if (s.on_band(day_)) {
      // The band stops growing at 24, so in cells wider and higher than 54 it is slimmer than the
      // end-point circle.
      const double rr = std::min(24.0, r);
      const bool left = s.band_rounded_left(day_), right = s.band_rounded_right(day_);
      // A square end runs to the cell's edge to meet the band of the next cell; a rounded one
      // stops at the circle's radius. Spacing between the grid's columns would show as gaps.
      band_path(cr, left ? cx - r : 0, right ? cx + r : w, cy, rr, left, right);
      set_source(cr, primary.withOpacity(0.4));
      cr->fill();
    }
    const bool end_point = s.is_end_point(day_);
    if (end_point) {
      set_source(cr, Argb(0xFF9E9E9E).withOpacity(0.5));  // shadow
      cr->arc(cx, cy + 1.5, r + 1, 0, 2 * M_PI);
      cr->fill();
      set_source(cr, Argb(0xFFFFFFFF));  // ring
      cr->arc(cx, cy, r, 0, 2 * M_PI);
      cr->fill();
      set_source(cr, primary);
      cr->arc(cx, cy, r - 2, 0, 2 * M_PI);
      cr->fill();
    }

    const int window_width = get_toplevel() ? get_toplevel()->get_allocated_width() : 0;
    Pango::FontDescription font;
    // An absolute size is in pixels times PANGO_SCALE, so the font resolution doesn't change it.
    font.set_absolute_size((window_width > 360 ? 18 : 16) * PANGO_SCALE);
    if (end_point) font.set_weight(Pango::WEIGHT_BOLD);
    auto layout = create_pango_layout(std::to_string(unsigned(year_month_day(day_).day())));
    layout->set_font_description(font);
    int tw = 0, th = 0;
    layout->get_pixel_size(tw, th);
    set_source(cr, end_point          ? Argb(0xFFFFFFFF)
                   : s.in_month(day_) ? Argb(0xFF000000)
                                      : Argb(0xFF9E9E9E).withOpacity(0.6));
    cr->move_to(cx - tw / 2.0, cy - th / 2.0);
    layout->show_in_cairo_context(cr);

    if (day_ == s.today()) {
      // Strictly between the two ends, where the dot lies on the band and is drawn white.
      const bool inside = s.start() && s.end() && day_ > *s.start() && day_ < *s.end();
      set_source(cr, inside ? Argb(0xFFFFFFFF) : primary);
      cr->arc(cx, std::min(h - 4, cy + r - 4), 3, 0, 2 * M_PI);
      cr->fill();
    }
    return true;
  }

 private:
  CustomCalendar& owner_;
  Day day_{};
};

CustomCalendar::CustomCalendar(Day minDate, Day maxDate, OptionalDay start, OptionalDay end,
                               CustomCalendarState::Changed changed, Day today)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      state_(minDate, maxDate, start, end, std::move(changed), today) {
  for (auto* arrow : {&previous_, &next_}) arrow->set_relief(Gtk::RELIEF_NONE);
  previous_.signal_clicked().connect([this] {
    state_.previous_month();
    refresh();
  });
  next_.signal_clicked().connect([this] {
    state_.next_month();
    refresh();
  });
  title_.set_hexpand(true);
  title_row_.pack_start(previous_, Gtk::PACK_SHRINK);
  title_row_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  title_row_.pack_start(next_, Gtk::PACK_SHRINK);
  pack_start(title_row_, Gtk::PACK_SHRINK);

  weekdays_.set_column_homogeneous(true);
  for (int c = 0; c < 7; ++c) {
    auto* label = Gtk::manage(new Gtk::Label());
    weekday_labels_.push_back(label);
    weekdays_.attach(*label, c, 0);
  }
  pack_start(weekdays_, Gtk::PACK_SHRINK);

  grid_.set_column_homogeneous(true);
  grid_.set_row_homogeneous(true);
  for (int i = 0; i < 42; ++i) {
    // cells_ owns the cells, unlike the weekday labels, which Gtk::manage leaves to their
    // container. The raw pointer in the handler stays valid because the signal belongs to the same
    // cell.
    auto cell = std::make_unique<DayCell>(*this);
    cell->signal_clicked().connect([this, c = cell.get()] {
      if (!state_.tap(c->day())) return;
      // Redraws the whole grid, since one tap can change the band across many cells.
      grid_.queue_draw();
      tap_.emit();
    });
    // Cell 9 goes to column 2 of row 1, the Wednesday of the second week.
    grid_.attach(*cell, i % 7, i / 7);
    cells_.push_back(std::move(cell));
  }
  pack_start(grid_, Gtk::PACK_EXPAND_WIDGET);
  refresh();
}

// Defined here because destroying the unique_ptrs in cells_ needs the complete DayCell, which the
// header only declares.
CustomCalendar::~CustomCalendar() = default;

void CustomCalendar::refresh() {
  title_.set_markup("<b>" + Glib::Markup::escape_text(month_title(state_.month())) + "</b>");
  const auto& days = state_.days();
  // The names come from the grid's first row, so they follow whatever weekday the grid starts
  // with.
  for (int c = 0; c < 7; ++c) weekday_labels_[c]->set_text(weekday_short(days[c]));
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i]->show_day(days[i]);
}

}  // namespace vr
