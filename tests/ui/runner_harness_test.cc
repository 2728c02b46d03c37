// The window-test harness itself: what every other window test relies on.
#include "support/ui_harness_view.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

TEST(Harness, FindsTypesClicksAndSendsKeysLikeAUser) {
  Gtk::Window window;
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
  Gtk::Entry entry;
  entry.set_name("kode");
  Gtk::Button save("Simpan"), locked("Hapus");
  locked.set_sensitive(false);
  box.add(entry);
  box.add(save);
  box.add(locked);
  window.add(box);
  window.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(window));

  int saves = 0, activations = 0, escapes = 0;
  save.signal_clicked().connect([&] { ++saves; });
  entry.signal_activate().connect([&] { ++activations; });
  // Connected with `false`, the handler runs before the window's own. For Escape the count is
  // raised and, being non-zero, returns true, which ends the handling; other keys give false and
  // travel on to the entry.
  window.signal_key_press_event().connect(
      [&](GdkEventKey* e) { return e->keyval == GDK_KEY_Escape && ++escapes; }, false);

  auto* found = vrtest::find<Gtk::Entry>(window, {.name = "kode"});
  ASSERT_EQ(found, &entry);
  EXPECT_EQ(vrtest::find<Gtk::Button>(window, {.label = "Simpan"}), &save);
  EXPECT_EQ(vrtest::find<Gtk::Button>(window, {.label = "Batal"}), nullptr);

  ASSERT_TRUE(vrtest::type_text(*found, "A0"));
  // A second call must add to the text, not replace it: "A0" and "01" make "A001".
  ASSERT_TRUE(vrtest::type_text(*found, "01"));
  EXPECT_EQ(entry.get_text(), "A001");

  EXPECT_TRUE(vrtest::send_key(entry, GDK_KEY_Return));
  EXPECT_EQ(activations, 1);
  vrtest::send_key(entry, GDK_KEY_Escape);
  EXPECT_EQ(escapes, 1);

  EXPECT_TRUE(vrtest::click(save));
  EXPECT_FALSE(vrtest::click(locked));  // an insensitive button cannot be clicked
  EXPECT_EQ(saves, 1);

  EXPECT_FALSE(vrtest::save_png(window, "harness").empty());
}

// A GTK CRITICAL or WARNING during a window test fails that test.
TEST(Harness, AGtkCriticalOrWarningFailsTheTest) {
  // The macro passes when the statement causes exactly one non-fatal failure containing the given
  // text, so the failure expected here does not fail this test itself.
  EXPECT_NONFATAL_FAILURE(gtk_widget_show(nullptr), "CRITICAL Gtk: gtk_widget_show: assertion");
  // No log domain is set here, hence the blank before the colon.
  EXPECT_NONFATAL_FAILURE(g_warning("eine Warnung"), "WARNING : eine Warnung");
}
