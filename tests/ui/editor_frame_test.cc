// The floating frame of the editors: keys on press or on release, dragging the panel, and a
// click on the customer's picture placeholder.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "editor_fixture.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"
#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"

namespace {

class FrameTest : public editortest::EditorTest {
 protected:
  // A new-customer editor without lookups, open over the opener.
  TambahPelanggan* pelanggan_baru() {
    auto* ed = new TambahPelanggan(isi, "MASTER_PELANGGAN", {}, true, std::make_shared<Pelanggan>(), -1,
                                   std::make_shared<std::vector<Pelanggan>>(), {}, {}, {}, {}, {}, {}, sender());
    ed->open(simpan_hasil());
    vrtest::wait_until_drawn(*ed);
    return ed;
  }
};

// One half of a key stroke, sent to the window as the toolkit would.
void tombol(Gtk::Window& w, GdkEventType type, guint keyval) {
  GdkEvent* e = gdk_event_new(type);
  e->key.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
  e->key.send_event = TRUE;
  e->key.keyval = keyval;
  gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gboolean handled = FALSE;
  g_signal_emit_by_name(w.gobj(), type == GDK_KEY_PRESS ? "key-press-event" : "key-release-event", e, &handled);
  gdk_event_free(e);
}

// A pointer event at a screen position on `w`.
void pointer(Gtk::Widget& w, GdkEventType type, double x_root, double y_root) {
  GdkEvent* e = gdk_event_new(type);
  e->any.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
  e->any.send_event = TRUE;
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  if (type == GDK_MOTION_NOTIFY) {
    e->motion.x_root = x_root;
    e->motion.y_root = y_root;
    e->motion.state = GDK_BUTTON1_MASK;
  } else {
    e->button.x_root = x_root;
    e->button.y_root = y_root;
    e->button.button = 1;
  }
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}

TEST_F(FrameTest, CustomerEditorActsOnKeyReleaseSupplierEditorOnKeyPress) {
  start();
  auto* ed = pelanggan_baru();
  ketik(*ed, "Kode / ID Pelanggan", "P1");
  ketik(*ed, "Nama Pelanggan", "SATU");
  tombol(*ed, GDK_KEY_PRESS, GDK_KEY_F8);
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_EQ(terkirim, 0);  // held down: nothing yet
  tombol(*ed, GDK_KEY_RELEASE, GDK_KEY_F8);
  EXPECT_EQ(terkirim, 1);
  jawab("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));

  hasil.reset();
  auto supplier = std::make_shared<std::vector<Supplier>>();
  auto* sup = new TambahSupplier(isi, supplier, true, -1, std::make_shared<Supplier>(), sender());
  sup->open(simpan_hasil());
  vrtest::wait_until_drawn(*sup);
  tombol(*sup, GDK_KEY_RELEASE, GDK_KEY_Escape);
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(hasil.has_value());
  tombol(*sup, GDK_KEY_PRESS, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_TRUE(*hasil);
}

TEST_F(FrameTest, AnEscapeThatClosesAMessageOrTheDatePickerKeepsTheCustomerForm) {
  start("INSERT INTO pelanggan (kode, nama) VALUES ('P1', 'ADA');");
  auto* ed = pelanggan_baru();
  ketik(*ed, "Kode / ID Pelanggan", "P1");  // taken: the save fails
  ketik(*ed, "Nama Pelanggan", "BELUM DISIMPAN");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  Gtk::Window* error = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (error = vrtest::find_window("Error")) != nullptr; },
                                std::chrono::seconds(10)));
  vrtest::wait_until_drawn(*error);
  tombol(*error, GDK_KEY_PRESS, GDK_KEY_Escape);  // the press closes the message...
  ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Error") == nullptr; }));
  tombol(*ed, GDK_KEY_RELEASE, GDK_KEY_Escape);  // ...and its release reaches the form

  auto kalender = [] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (auto* c = vrtest::find<Gtk::Calendar>(*w)) return c;
    return static_cast<Gtk::Calendar*>(nullptr);
  };
  pointer(entry(*ed, "Tgl Lahir"), GDK_BUTTON_PRESS, 0, 0);
  ASSERT_TRUE(vrtest::run_until([&] { return kalender() != nullptr; }));
  tombol(*ed, GDK_KEY_PRESS, GDK_KEY_Escape);  // cancels the picker
  ASSERT_TRUE(vrtest::run_until([&] { return kalender() == nullptr; }));
  tombol(*ed, GDK_KEY_RELEASE, GDK_KEY_Escape);
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(hasil.has_value());
  EXPECT_EQ(entry(*ed, "Nama Pelanggan").get_text(), "BELUM DISIMPAN");
  EXPECT_EQ(entry(*ed, "Tgl Lahir").get_text(), "");

  tombol(*ed, GDK_KEY_PRESS, GDK_KEY_Escape);  // a whole stroke on the form leaves it
  tombol(*ed, GDK_KEY_RELEASE, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_TRUE(*hasil);
}

TEST_F(FrameTest, PanelFollowsAVerticalDragAndAPictureClickKeepsTheForm) {
  start();
  auto* ed = pelanggan_baru();
  ketik(*ed, "Nama Pelanggan", "BELUM DISIMPAN");
  int ox = 0, oy = 0, x0 = 0, y0 = 0;
  opener.get_position(ox, oy);
  ed->get_position(x0, y0);
  EXPECT_EQ(x0 - ox, 28);  // the margin of a 700-pixel-high window
  EXPECT_EQ(y0 - oy, 28);
  auto* panel = vrtest::find<Gtk::EventBox>(*ed);
  ASSERT_NE(panel, nullptr);

  // a click on the picture placeholder: no drag, and the editor stays open with its entries
  auto* foto = vrtest::find<Gtk::Image>(*ed);
  ASSERT_NE(foto, nullptr);
  int fx = 0, fy = 0;
  foto->translate_coordinates(*ed, 64, 64, fx, fy);
  pointer(*panel, GDK_BUTTON_PRESS, x0 + fx, y0 + fy);
  pointer(*panel, GDK_BUTTON_RELEASE, x0 + fx, y0 + fy);
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(hasil.has_value());
  EXPECT_EQ(entry(*ed, "Nama Pelanggan").get_text(), "BELUM DISIMPAN");
  int x1 = 0, y1 = 0;
  ed->get_position(x1, y1);
  EXPECT_EQ(x1, x0);
  EXPECT_EQ(y1, y0);

  // a vertical drag moves the panel with the pointer, both ways
  pointer(*panel, GDK_BUTTON_PRESS, x0 + 200, y0 + 10);
  pointer(*panel, GDK_MOTION_NOTIFY, x0 + 230, y0 + 60);
  pointer(*panel, GDK_BUTTON_RELEASE, x0 + 230, y0 + 60);
  vrtest::pump(std::chrono::milliseconds(50));
  ed->get_position(x1, y1);
  EXPECT_EQ(x1 - x0, 30);
  EXPECT_EQ(y1 - y0, 50);
  EXPECT_FALSE(hasil.has_value());
}

// A bare editor on the frame, with the maximise button switched on.
struct PanelMaksimal : FloatingEditor {
  explicit PanelMaksimal(Gtk::Widget& opener)
      : FloatingEditor(opener, std::make_unique<EditorChangeNotifier>(), {.bisa_maksimal = true}) {
    set_judul("Panel");
  }
  void simpan() override {}
  void keluar_form() override { close(false); }
};

TEST_F(FrameTest, MaximiseFillsTheWindowAndRestoreGoesBackToTheMargin) {
  start();
  auto* panel = new PanelMaksimal(isi);
  panel->open({});
  vrtest::wait_until_drawn(*panel);
  int ox = 0, oy = 0, x = 0, y = 0;
  opener.get_position(ox, oy);
  auto* tombol = vrtest::find<Gtk::Button>(*panel, {.name = "maksimal"});
  ASSERT_NE(tombol, nullptr);
  EXPECT_FALSE(tombol->get_can_focus());
  vrtest::click(*tombol);
  vrtest::pump(std::chrono::milliseconds(50));
  panel->get_position(x, y);
  EXPECT_EQ(x, ox);
  EXPECT_EQ(y, oy);
  EXPECT_EQ(panel->get_width(), opener.get_width());
  vrtest::click(*tombol);
  vrtest::pump(std::chrono::milliseconds(50));
  panel->get_position(x, y);
  EXPECT_EQ(x - ox, 129);  // jumlah_border_supplier of a 700-pixel-high window, rounded
  EXPECT_EQ(y - oy, 129);
  panel->keluar_form();
}

}  // namespace
