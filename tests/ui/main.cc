// Entry of the window tests: initialises GTK (and the gtkmm wrappers) once for the whole run and
// makes the bundle's fonts available. Each process runs in a temporary folder of its own, removed
// when its tests have run (support/folder_sementara.h).
// The tests need a display; run them under xvfb-run.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "global/fonts.h"
#include "support/folder_sementara.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

#include <cstdio>

int main(int argc, char** argv) {
  vrtest::pakai_folder_sementara();
  testing::InitGoogleTest(&argc, argv);
  // listing the tests (ctest discovers them this way) needs no display
  if (testing::GTEST_FLAG(list_tests)) return vrtest::tutup_folder_sementara(RUN_ALL_TESTS());
  // GTK's settings (a file chooser's, say) stay in memory: no session bus to write them to
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "ui_tests: cannot open a display; run the window tests under xvfb-run\n");
    vrtest::tutup_folder_sementara(2);
    return 2;
  }
  Gtk::Main::init_gtkmm_internals();
  // a GTK, GLib or library warning is a fault of the test that caused it
  vrtest::fail_on_log_warnings();
  // screenshots show the settled look: a check box's tick, for one, fades in over GTK's own
  // animation and would be caught half drawn right after a click
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  // the program's own fonts, so screens look in the PNGs as they do in the program
  registerBundleFonts(vrtest::bundle_dir() + "/assets");
  return vrtest::tutup_folder_sementara(RUN_ALL_TESTS());
}
