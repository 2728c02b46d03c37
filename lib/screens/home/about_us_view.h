#pragma once
// The about page over the window: how to reach the maker, with the animated slogan. Its back
// arrow closes it with the result "" (which the opener ignores).
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace rlottie {
class Animation;
}

class AboutUs : public Gtk::EventBox {
 public:
  explicit AboutUs(std::function<void(const std::string&)> onClosed);
  ~AboutUs() override;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Gtk::EventBox panel_;
  Gtk::DrawingArea slogan_;
  std::function<void(const std::string&)> onClosed_;
  std::unique_ptr<rlottie::Animation> anim_;  // anim.json, drawn behind the content
  Cairo::RefPtr<Cairo::ImageSurface> frame_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  sigc::connection ticker_;  // the five-second controller, repeating while shown
};
