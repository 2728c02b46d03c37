/*
 * Drives the message and question dialogs over a real opener window with clicks and keys, and
 * checks what they show and which answer comes back. Both calls return while the dialog is still
 * up, so a test finds the window by its title and runs the main loop until the callback has filled
 * a local. The theme is applied before the windows are built.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>

#include "global/color_constants.h"
#include "global/keluarkanpesan_view.h"
#include "global/theme_view.h"
#include "support/ui_harness_view.h"

namespace {

struct Opener : Gtk::Window {
  Gtk::Label content{"Daftar pelanggan"};
  Opener() {
    set_default_size(640, 420);
    add(content);
    show_all();
  }
};

// A button's caption is a GtkLabel as well, which is why "OK" turns up in the expected lists after
// the title and the message.
std::vector<std::string> labelsOf(Gtk::Window& w) {
  std::vector<std::string> texts;
  for (GtkWidget* l : vrtest::find_all(GTK_WIDGET(w.gobj()), {.type = GTK_TYPE_LABEL}))
    texts.push_back(gtk_label_get_text(GTK_LABEL(l)));
  return texts;
}

// A press of the first button on the opener's own window, as the toolkit delivers it while a
// modal dialog is up.
void clickOn(Gtk::Window& w, int x, int y) {
  GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
  // gdk_event_free drops a reference on the event's window, so the event needs one of its own;
  // otherwise the opener's window would lose a reference it still relies on.
  e->button.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
  e->button.x = x;
  e->button.y = y;
  e->button.button = 1;
  e->button.time = GDK_CURRENT_TIME;
  // GTK looks up grabs by the event's device, and an event made by hand has none until it is set
  // here.
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(e);
  gdk_event_free(e);
}

// The dialog window that has just been opened with this title, once it is drawn.
Gtk::Window* shown(const char* title) {
  Gtk::Window* dialog = vrtest::find_window(title);
  // Null stands both for a window that was not found and for one that was not drawn, so callers
  // check a single pointer.
  return dialog && vrtest::wait_until_drawn(*dialog) ? dialog : nullptr;
}

}  // namespace

TEST(ThemeDialog, MessageShowsTitleTextAndFocusedOkThatCompletesTheCall) {
  applyTheme("dark");
  Opener opener;
  ASSERT_TRUE(vrtest::wait_until_drawn(opener));
  bool closed = false;
  keluarkanpesan(opener, "Error", "Koneksi ke server gagal: timeout", [&] { closed = true; });
  Gtk::Window* dialog = shown("Error");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->get_modal());
  EXPECT_EQ(dialog->get_transient_for(), &opener);
  EXPECT_EQ(labelsOf(*dialog), (std::vector<std::string>{"Error", "Koneksi ke server gagal: timeout", "OK"}));
  auto* ok = vrtest::find<Gtk::Button>(*dialog, {.label = "OK"});
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(dialog->get_focus(), ok);
  // The dialog lies on the theme's dialog background, not on the page colour.
  auto png = Gdk::Pixbuf::create_from_file(vrtest::save_png(*dialog, "theme_dialog_error_dark"));
  // Five rows down and five pixels in. Rows may be padded, so the row step is the rowstride and
  // not width times channels.
  const guint8* corner = png->get_pixels() + 5 * png->get_rowstride() + 5 * png->get_n_channels();
  EXPECT_EQ(Argb(0xFF000000u | corner[0] << 16 | corner[1] << 8 | corner[2]), secondaryColor("dark"));
  EXPECT_FALSE(closed);  // the call returned at once; the dialog is still up
  EXPECT_TRUE(vrtest::click(*ok));
  EXPECT_TRUE(vrtest::run_until([&] { return closed; }));
  EXPECT_EQ(vrtest::find_window("Error"), nullptr);
}

TEST(ThemeDialog, EmptyMessageAndEnterAtOnce) {
  applyTheme("light");
  Opener opener;
  ASSERT_TRUE(vrtest::wait_until_drawn(opener));
  bool closed = false;
  keluarkanpesan(opener, "Sukses", "", [&] { closed = true; });
  Gtk::Window* dialog = shown("Sukses");
  ASSERT_NE(dialog, nullptr);
  // An empty message adds no label of its own, so only the title and the caption are left.
  EXPECT_EQ(labelsOf(*dialog), (std::vector<std::string>{"Sukses", "OK"}));
  vrtest::save_png(*dialog, "theme_dialog_sukses_light");
  // The key goes to whatever holds the focus, so this passes only if the dialog focuses its button
  // without help.
  vrtest::send_key(GTK_WIDGET(dialog->get_focus()->gobj()), GDK_KEY_Return);
  EXPECT_TRUE(vrtest::run_until([&] { return closed; }));
}

TEST(ThemeDialog, QuestionAnswers) {
  applyTheme("green");
  struct Case {
    const char* action;
    bool closeOnOutsideClick;
    std::optional<Jawaban> want;  // nullopt: the question stays open
  };
  // "Escape" is paired with false to show that the flag governs only presses outside, and "inside"
  // with true to show that a press on the dialog itself does not count as one.
  const Case cases[] = {
      {"YES", true, Jawaban::yes},     {"NO", true, Jawaban::no},
      {"Return", true, Jawaban::yes},  {"Escape", false, Jawaban::none},
      {"outside", true, Jawaban::none}, {"outside", false, std::nullopt},
      {"inside", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.closeOnOutsideClick ? "" : " (stays on outside click)"));
    Opener opener;
    ASSERT_TRUE(vrtest::wait_until_drawn(opener));
    // Stays empty until the callback runs, which keeps "no answer yet" apart from the answer
    // Jawaban::none.
    std::optional<Jawaban> got;
    keluarkanpertanyaan(opener, "Hapus Data", "Hapus Supplier : S001??",
                        [&](Jawaban j) { got = j; }, c.closeOnOutsideClick);
    Gtk::Window* dialog = shown("Hapus Data");
    ASSERT_NE(dialog, nullptr);
    auto* yes = vrtest::find<Gtk::Button>(*dialog, {.label = "YES"});
    ASSERT_TRUE(yes && dialog->get_focus() == yes);
    const std::string a = c.action;
    if (a == "YES" || a == "NO") vrtest::click(*vrtest::find<Gtk::Button>(*dialog, {.label = a}));
    if (a == "Return") vrtest::send_key(*yes, GDK_KEY_Return);
    if (a == "Escape") vrtest::send_key(*yes, GDK_KEY_Escape);
    if (a == "outside") clickOn(opener, 5, 5);
    if (a == "inside") clickOn(*dialog, 5, 5);
    // The result is not checked, because the cases that stay open are meant to run into the 300 ms
    // limit.
    vrtest::run_until([&] { return got.has_value(); }, std::chrono::milliseconds(300));
    EXPECT_EQ(got, c.want);
    // A question that stayed open is answered with NO here, so that the next round does not find
    // an old window with the same title.
    if (!c.want) {
      EXPECT_NE(vrtest::find_window("Hapus Data"), nullptr);
      vrtest::click(*vrtest::find<Gtk::Button>(*dialog, {.label = "NO"}));
      EXPECT_TRUE(vrtest::run_until([&] { return got.has_value(); }));
    }
    vrtest::pump(std::chrono::milliseconds(20));
    EXPECT_EQ(vrtest::find_window("Hapus Data"), nullptr);
  }
}
