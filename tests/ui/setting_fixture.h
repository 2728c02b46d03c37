#pragma once
// The settings screens in real windows: a shop on the private MariaDB reached in mode "mysql5"
// (or another mode through start()), the theme put back afterwards, and the helpers that find a
// named control, answer a dialog and open a screen in a window of its own.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "../db/gateway_fixture.h"
#include "editor_fixture.h"
#include "global/config.h"
#include "global/theme_view.h"
#include "support/mode_guard.h"
#include "support/ui_harness_view.h"

namespace settingtest {

class SettingUiTest : public gatewaytest::GatewayTest {
 protected:
  vrtest::ModeGuard guard{"mysql5"};
  std::string theme_before = theme;
  ~SettingUiTest() override {
    theme = theme_before;
    applyTheme(theme);
  }
  // The screen goes before the servers it talks to.
  void TearDown() override {
    if (win.get_child()) win.remove();
    win.hide();
    GatewayTest::TearDown();
  }

  // Waits for the dialog titled `title`, returns its texts and presses `button`.
  static std::string jawab(const std::string& title, const std::string& button = "OK") {
    return Dialog::jawab(title, button);
  }
  // Waits for the editor window that holds the input named `input`.
  Gtk::Window& editor(const std::string& input) {
    Gtk::Window* ed = nullptr;
    vrtest::run_until([&] {
      for (auto* w : Gtk::Window::list_toplevels())
        if (w != &win && w->get_visible() && vrtest::find<Gtk::Entry>(*w, {.name = input})) ed = w;
      return ed != nullptr;
    });
    if (!ed) throw std::runtime_error("no editor with " + input);
    vrtest::wait_until_drawn(*ed);
    return *ed;
  }
  // Waits for the control named `name` below `w`.
  template <class T>
  static T& cari(Gtk::Widget& w, const std::string& name) {
    T* x = nullptr;
    vrtest::run_until([&] { return (x = vrtest::find<T>(w, {.name = name})) != nullptr; });
    if (!x) throw std::runtime_error("no widget " + name);
    return *x;
  }
  // Lets the window settle and draw.
  static void tunggu_gambar(Gtk::Window& win) {
    vrtest::run_until([] { return false; }, std::chrono::milliseconds(150));
    vrtest::wait_until_drawn(win);
  }
  // A screen in the test's window, shown.
  template <class Screen, class... Args>
  Screen& buka(Args&&... args) {
    win.set_default_size(1280, 800);
    auto* screen = Gtk::make_managed<Screen>(std::forward<Args>(args)...);
    win.add(*screen);
    win.show_all();
    tunggu_gambar(win);
    return *screen;
  }

  Gtk::Window win;

 private:
  struct Dialog : editortest::EditorTest {
    using editortest::EditorTest::jawab;
  };
};

}  // namespace settingtest
