#include "core/blinkbutton_view.h"

#include <gtkmm.h>

#include <cmath>

#include "core/font_family.h"

namespace {
constexpr double kHalfPeriodUs = 300'000;  // 0 -> 1 and 1 -> 0 each take 300 ms
}  // namespace

MyBlinkingButton::MyBlinkingButton() {
  const bool entypo = fontFamilyAvailable("Entypo");
  // red through the theme (class "kedip-peringatan")
  get_style_context()->add_class("kedip-peringatan");
  set_markup(entypo ? "<span font_desc=\"Entypo 24px\">\uF115</span>" : "<span font_desc=\"Bold 20px\">\u26A0</span>");
  set_opacity(0);
}

void MyBlinkingButton::on_map() {
  Gtk::Label::on_map();
  if (tick_) return;
  startUs_ = 0;
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (startUs_ == 0) startUs_ = now;
    const double phase = std::fmod(double(now - startUs_), 2 * kHalfPeriodUs) / kHalfPeriodUs;
    set_opacity(phase <= 1 ? phase : 2 - phase);
    return true;
  });
}

void MyBlinkingButton::on_unmap() {
  if (tick_) remove_tick_callback(tick_);
  tick_ = 0;
  Gtk::Label::on_unmap();
}
