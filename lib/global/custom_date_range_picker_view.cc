/*
 * Shows a dimmed window over its parent with a card holding the period, the calendar and three
 * buttons. The calendar reports each tap, the picker copies the result into its own start_ and
 * end_, and show_header() brings the labels and the Apply button in line with them. The outcome
 * leaves through the apply, cancel or semua action, each followed by close(). The picker's copy
 * can differ from the calendar's state: a lone marked day counts here as a period of one day.
 */
#include "global/custom_date_range_picker_view.h"

#include <algorithm>

#include "global/color_constants.h"
#include "global/responsive.h"

namespace vr {
namespace {

// Narrowest the card gets: the margin table leaves no room on small windows.
constexpr int kMinCardWidth = 340;

// If the table gave 100 for a window 400 wide, only 200 would be left for the card, so the margin
// becomes (400 - 340) / 2 = 30. For a window 320 wide that sum is negative and the margin is 0.
int card_margin(int window_width) {
  const int margin = static_cast<int>(defaultPadding_timepickerrange(window_width));
  if (window_width - 2 * margin >= kMinCardWidth) return margin;
  return std::max(0, (window_width - kMinCardWidth) / 2);
}

}  // namespace

CustomDateRangePicker::CustomDateRangePicker(Gtk::Window& parent, Day minDate, Day maxDate,
                                             OptionalDay start, OptionalDay end, Apply apply,
                                             std::function<void()> cancel,
                                             std::function<void()> semua, Day today)
    : Modal<bool>(parent, false),
      start_(start),
      end_(end),
      apply_(std::move(apply)),
      cancel_(std::move(cancel)),
      semua_(std::move(semua)),
      calendar_(
          minDate, maxDate, start, end,
          [this](Day s, Day e) {
            // Runs only on taps: the calendar's constructor just stores this action, so
            // show_header() is not called before the widgets are set up.
            start_ = s;
            end_ = e;
            show_header();
          },
          today) {
  set_app_paintable(true);
  // The half-transparent background needs a visual with an alpha channel, and it has to be chosen
  // before the window is realized.
  if (auto visual = get_screen()->get_rgba_visual(); visual && get_screen()->is_composited())
    gtk_widget_set_visual(GTK_WIDGET(gobj()), visual->gobj());
  int x = 0, y = 0;
  parent.get_position(x, y);
  const int width = std::max(1, parent.get_allocated_width());
  const int height = std::max(1, parent.get_allocated_height());
  // Placed at the parent's position with the parent's size, so that the dimmed area covers it.
  move(x, y);
  set_default_size(width, height);
  add_events(Gdk::BUTTON_PRESS_MASK);

  const int margin = card_margin(width);
  card_.set_margin_start(margin);
  card_.set_margin_end(margin);
  card_.set_valign(Gtk::ALIGN_CENTER);
  card_.set_visible_window(true);
  card_.get_style_context()->add_class("range-card");
  // Returning true ends the press here. Otherwise one on a free part of the card would go on to
  // the window's on_button_press_event() and close the picker.
  card_.signal_button_press_event().connect([](GdkEventButton*) { return true; });

  for (auto* caption : {&from_caption_, &to_caption_}) {
    caption->get_style_context()->add_class("range-caption");
    caption->set_halign(Gtk::ALIGN_START);
  }
  for (auto* day : {&from_day_, &to_day_}) day->set_halign(Gtk::ALIGN_START);
  from_box_.pack_start(from_caption_, Gtk::PACK_SHRINK);
  from_box_.pack_start(from_day_, Gtk::PACK_SHRINK);
  to_box_.pack_start(to_caption_, Gtk::PACK_SHRINK);
  to_box_.pack_start(to_day_, Gtk::PACK_SHRINK);
  for (auto* half : {&from_box_, &to_box_}) half->set_border_width(12);
  header_.set_homogeneous(false);
  header_.pack_start(from_box_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_start(header_line_, Gtk::PACK_SHRINK);
  header_.pack_start(to_box_, Gtk::PACK_EXPAND_WIDGET);

  buttons_.set_homogeneous(true);
  for (auto* button : {&semua_button_, &cancel_button_, &apply_button_}) {
    button->set_relief(Gtk::RELIEF_NONE);
    buttons_.pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  apply_button_.get_style_context()->add_class("range-apply");
  semua_button_.signal_clicked().connect([this] {
    // The actions may be left empty, and calling an empty std::function would throw. The picker
    // closes with false just as for Cancel, so only this call tells the two apart.
    if (semua_) semua_();
    close(false);
  });
  cancel_button_.signal_clicked().connect([this] {
    if (cancel_) cancel_();
    close(false);
  });
  // one day marked is a period of that day
  calendar_.signal_tap().connect([this] {
    start_ = calendar_.state().start();
    // Only the picker's copy is filled in; the calendar's end stays empty, so its next tap can
    // still complete a longer period.
    end_ = calendar_.state().end() ? calendar_.state().end() : start_;
    show_header();
  });
  apply_button_.signal_clicked().connect([this] {
    // Both days are dereferenced below, so this guard holds even if the button's sensitivity is
    // changed elsewhere.
    if (!start_ || !end_) return;
    if (apply_) apply_(*start_, *end_);
    close(true);
  });

  calendar_.set_border_width(8);
  body_.pack_start(header_, Gtk::PACK_SHRINK);
  body_.pack_start(under_header_, Gtk::PACK_SHRINK);
  body_.pack_start(calendar_, Gtk::PACK_SHRINK);
  body_.pack_start(buttons_, Gtk::PACK_SHRINK);
  card_.add(body_);
  add(card_);
  show_header();
}

// Has to be called after every change of start_ or end_, or the labels and the Apply button no
// longer match what would be applied.
void CustomDateRangePicker::show_header() {
  from_day_.set_markup("<b>" + Glib::Markup::escape_text(header_day(start_)) + "</b>");
  to_day_.set_markup("<b>" + Glib::Markup::escape_text(header_day(end_)) + "</b>");
  apply_button_.set_sensitive(start_ && end_);  // "Apply" does nothing until a period is marked
}

bool CustomDateRangePicker::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The dimmed screen around the card; without a compositor a plain dark grey stands for it.
  cr->set_operator(Cairo::OPERATOR_SOURCE);
  if (get_screen()->is_composited())
    cr->set_source_rgba(0, 0, 0, 0.54);
  else
    cr->set_source_rgb(0.27, 0.27, 0.27);
  cr->paint();
  cr->set_operator(Cairo::OPERATOR_OVER);
  return Gtk::Window::on_draw(cr);
}

// Closes with false like the Cancel button, but without calling cancel_.
bool CustomDateRangePicker::on_button_press_event(GdkEventButton* event) {
  // Presses on the card are taken by the card; what arrives here fell on the dimmed area.
  close(false);
  return true;
}

CustomDateRangePicker* showCustomDateRangePicker(Gtk::Widget& context, Day minDate, Day maxDate,
                                                 OptionalDay start, OptionalDay end,
                                                 CustomDateRangePicker::Apply apply,
                                                 std::function<void()> cancel,
                                                 std::function<void()> semua) {
  auto* parent = dynamic_cast<Gtk::Window*>(context.get_toplevel());
  // A widget that is not inside a window has no usable toplevel. No action is called then, so
  // callers have to expect nullptr.
  if (!parent) return nullptr;
  parent->unset_focus();  // no text field of the screen keeps the keyboard
  auto* picker = new CustomDateRangePicker(*parent, minDate, maxDate, start, end, std::move(apply),
                                           std::move(cancel), std::move(semua));
  picker->open({});
  return picker;
}

}  // namespace vr
