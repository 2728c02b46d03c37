#pragma once
// The window tests that look at screens in each theme, the test's parameter ("dark", "light",
// "green"): over a fresh test database through the relay (mode "mysql5"), with the bundle's fonts,
// the relay's access code, no branch chosen and the lists not maximised, in a 1200 x 700 window.
// The theme and the access code are put back afterwards.
//
//   class X : public vrtest::UjiTema {  void SetUp() override { hak = true; mulai(kSeed); }  };
//   INSTANTIATE_TEST_SUITE_P(EachTheme, X, vrtest::semua_tema(), vrtest::nama_tema);
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <chrono>
#include <string>

#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "support/kontras_view.h"
#include "support/mode_guard.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace vrtest {

class UjiTema : public relaytest::RelayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api, saved_theme = ::theme;
  Gtk::Window win;

  // The relay over a database holding `seed`, and the test's theme.
  void mulai(const std::string& seed) {
    registerBundleFonts(source_dir() + "/assets");
    kode_api = relaytest::kApi;
    kode_cabang = "";
    globaltheme().maximized = false;
    start(vr::relay::Variant::Mysql5, seed);
    pakai_tema(GetParam());
    win.set_default_size(1200, 700);
  }
  void TearDown() override {
    if (win.get_child()) win.remove();
    win.hide();
    pump(std::chrono::milliseconds(50));
    pakai_tema(saved_theme);
    kode_api = saved_api;
    RelayTest::TearDown();
  }
};

inline auto semua_tema() { return ::testing::Values("dark", "light", "green"); }
inline std::string nama_tema(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

}  // namespace vrtest
