// MyBlinkingButton: the red attention icon of the sale form's cart cells. Its opacity runs from 0
// to 1 in 300 ms and back again for as long as it is on screen; the animation stops when it leaves
// the screen and starts again when it comes back. The glyph is code point U+F115 of the Entypo
// icon font; where that font is not available it is a red warning sign.
#pragma once

#include <gtkmm/label.h>

class MyBlinkingButton : public Gtk::Label {
 public:
  MyBlinkingButton();
  bool animating() const { return tick_ != 0; }

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  guint tick_ = 0;
  gint64 startUs_ = 0;
};
