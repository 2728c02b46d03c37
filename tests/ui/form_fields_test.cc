// The shared form fields in the master-data editors, clicked and typed into as a user would.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <regex>

#include "editor_fixture.h"
#include "global/color_constants.h"
#include "global/global.h"
#include "screens/datamaster/ModalRoute/tambah_biaya_view.h"
#include "screens/datamaster/ModalRoute/tambah_kas_view.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"
#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"

namespace {

using editortest::EditorTest;

void klik_di(Gtk::Widget& w, int x, int y) { ASSERT_TRUE(vrtest::click_at(w, x, y)); }

Gtk::Calendar* kalender() {
  for (auto* w : Gtk::Window::list_toplevels())
    if (auto* c = vrtest::find<Gtk::Calendar>(*w)) return c;
  return nullptr;
}

// Clicks on a field's caption and on the rim of its input box focus the input (a date field
// opens its picker, a drop-down its choices), whatever the kind of field.
TEST_F(EditorTest, EveryInputTakesClicksOnItsWholeBox) {
  start();
  kode_pelanggan_otomatis = false;
  Grouphrgpelanggan g;
  g.kode = "1";
  g.nama = "GROSIR";
  g.jenis = "PELANGGAN";
  auto* ed = new TambahPelanggan(isi, "MASTER_PELANGGAN", {g}, true, std::make_shared<Pelanggan>(), -1,
                                 std::make_shared<std::vector<Pelanggan>>(), {}, {}, {}, {}, {}, {}, sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  auto& telp = entry(*ed, "Telp");

  enum Tempat { caption, pinggir };
  for (const char* nama : {"Nama Pelanggan", "Max Piutang", "Provinsi", "Instansi", "Tgl Join"}) {
    for (Tempat t : {caption, pinggir}) {
      SCOPED_TRACE(std::string(nama) + (t == caption ? " caption" : " rim"));
      auto& e = entry(*ed, nama);
      auto* kotak = e.get_parent();
      ASSERT_NE(kotak, nullptr);
      telp.grab_focus();
      if (t == caption)
        klik_di(*kotak, 4, 3);  // on the caption above the input
      else
        klik_di(e, e.get_allocated_width() / 2, 1);  // the top edge of the input's box
      if (std::string(nama) == "Tgl Join") {
        ASSERT_TRUE(vrtest::run_until([] { return kalender() != nullptr; }));
        vrtest::send_key(*kalender(), GDK_KEY_Escape);
        ASSERT_TRUE(vrtest::run_until([] { return kalender() == nullptr; }));
      } else {
        EXPECT_TRUE(vrtest::run_until([&] { return e.is_focus(); }, std::chrono::milliseconds(500)));
      }
    }
  }

  // the drop-down opens its choices from a click on its caption
  auto* group = vrtest::find<Gtk::ComboBoxText>(*ed, {.name = "Group Harga Jual"});
  ASSERT_NE(group, nullptr);
  klik_di(*group->get_parent(), 4, 3);
  EXPECT_TRUE(vrtest::run_until([&] { return group->property_popup_shown().get_value(); }));
  group->popdown();

  // the tax switch flips from a click on its caption
  auto* pajak = vrtest::find<Gtk::Switch>(*ed, {.name = "Pelanggan Kena Pajak"});
  ASSERT_NE(pajak, nullptr);
  auto* caption_pajak = vrtest::find<Gtk::Label>(*pajak->get_parent(), {.label = "Pelanggan Kena Pajak"});
  ASSERT_NE(caption_pajak, nullptr);
  klik_di(*caption_pajak, 4, 4);
  EXPECT_TRUE(pajak->get_active());
  vrtest::save_png(*ed, "form_fields_whole_box");
  ed->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
}

// A lookup text takes the list's spelling on leaving; a text in no list turns red, or blue where new
// values are allowed, and back to the normal colour once it names an entry.
TEST_F(EditorTest, LookupTextsAreColouredByWhetherTheyNameAnEntry) {
  start();
  kode_pelanggan_otomatis = true;  // the form fills in after it is shown
  Provinsi p;
  p.kode = "34";
  p.nama = "DI Yogyakarta";
  auto* ed = new TambahPelanggan(isi, "MASTER_PELANGGAN", {}, true, std::make_shared<Pelanggan>(), -1,
                                 std::make_shared<std::vector<Pelanggan>>(), {p}, {}, {}, {}, {"DINAS PENDIDIKAN"},
                                 {}, sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  ASSERT_TRUE(vrtest::run_until([&] { return !entry(*ed, "Kode / ID Pelanggan").get_text().empty(); }));
  const std::string normal = entry(*ed, "Telp").get_style_context()->get_color().to_string();
  const std::string merah = Gdk::RGBA(Red().css()).to_string(), biru = "rgb(33,150,243)";
  struct Kasus {
    const char* field;
    const char* ketik;
    const char* teks;  // after leaving
    std::string warna;
  };
  for (const auto& k : {Kasus{"Provinsi", "di yogyakarta", "DI Yogyakarta", normal},
                        Kasus{"Provinsi", "Antah", "Antah", merah},
                        Kasus{"Instansi", "Koperasi Maju", "Koperasi Maju", biru},
                        Kasus{"Instansi", "dinas pendidikan", "DINAS PENDIDIKAN", normal},
                        Kasus{"Sales", "Budi", "Budi", biru}}) {
    SCOPED_TRACE(std::string(k.field) + " " + k.ketik);
    ketik(*ed, k.field, k.ketik);
    entry(*ed, "Telp").grab_focus();
    EXPECT_EQ(entry(*ed, k.field).get_text(), k.teks);
    auto warna = [&] { return entry(*ed, k.field).get_style_context()->get_color().to_string(); };
    vrtest::run_until([&] { return warna() == k.warna; }, std::chrono::milliseconds(300));
    EXPECT_EQ(warna(), k.warna);
  }
  vrtest::save_png(*ed, "form_fields_lookup_colours");
  ed->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
}

// An open suggestion list does not swallow the click on another field: the list closes, that
// field takes the focus and the keys typed next.
TEST_F(EditorTest, AClickOnAnotherFieldClosesTheSuggestionsAndTakesTheKeys) {
  start();
  Provinsi a, b;
  a.kode = "34", a.nama = "DI Yogyakarta";
  b.kode = "31", b.nama = "DKI Jakarta";
  auto* ed = new TambahPelanggan(isi, "MASTER_PELANGGAN", {}, true, std::make_shared<Pelanggan>(), -1,
                                 std::make_shared<std::vector<Pelanggan>>(), {a, b}, {}, {}, {}, {}, {}, sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  auto& provinsi = entry(*ed, "Provinsi");
  auto& kode = entry(*ed, "Kode / ID Pelanggan");
  auto* caption = vrtest::find<Gtk::Label>(*ed, {.label = "Kode / ID Pelanggan"});
  ASSERT_NE(caption, nullptr);
  auto daftar_terbuka = [&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w->get_mapped() && gtk_window_get_attached_to(w->gobj()) == GTK_WIDGET(provinsi.gobj())) return true;
    return false;
  };
  // the click lands on the other field's input, or on its caption above it
  for (Gtk::Widget* klik : {static_cast<Gtk::Widget*>(&kode), static_cast<Gtk::Widget*>(caption)}) {
    SCOPED_TRACE(klik == caption ? "caption" : "input");
    kode.set_text("");
    provinsi.set_text("");
    // typed on the keyboard, through the toolkit's own event path: the list opens for a key that
    // comes from a device, not for text put in by a program
    provinsi.grab_focus();
    for (auto type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* e = gdk_event_new(type);
      e->key.window = GDK_WINDOW(g_object_ref(ed->get_window()->gobj()));
      e->key.time = GDK_CURRENT_TIME;
      e->key.keyval = GDK_KEY_D;
      GdkKeymapKey* keys = nullptr;
      gint n = 0;
      if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), GDK_KEY_D, &keys, &n) && n > 0)
        e->key.hardware_keycode = guint16(keys[0].keycode);
      g_free(keys);
      gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_main_do_event(e);
      gdk_event_free(e);
    }
    ASSERT_TRUE(vrtest::run_until(daftar_terbuka));
    ASSERT_TRUE(vrtest::click_at(*klik, 3, 3));
    EXPECT_FALSE(daftar_terbuka());
    EXPECT_TRUE(kode.has_focus());
    // the keys that follow, as the keyboard gives them to the focused field
    for (guint k : {GDK_KEY_P, GDK_KEY_7}) vrtest::send_key(*ed, k);
    EXPECT_EQ(kode.get_text(), "P7");
    EXPECT_EQ(provinsi.get_text(), "D");
  }
  ed->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
}

// Every editor's number fields drop letters as they are typed and read and show numbers the
// shop's way: with Indonesian separators "1.250,5" is one thousand two hundred and fifty and a half;
// with the others it is refused, never stored as another number.
TEST_F(EditorTest, NumberFieldsDropLettersAndFollowTheNumberFormat) {
  start("INSERT INTO supplier (kode, nama, saldo_piutang) VALUES ('S1', 'LAMA', 1250.5);");
  kode_supplier_otomatis = kode_pelanggan_otomatis = false;
  struct Indonesia {
    bool saved = indonesian_number_format;
    Indonesia() { indonesian_number_format = true; }
    ~Indonesia() { indonesian_number_format = saved; }
  } indonesia;

  struct Kasus {
    std::function<FloatingEditor*()> buka;
    const char* kode;  // the code field, filled with "X1"
    const char* angka;
    const char* query;  // the saved number
  };
  auto* self = this;
  const Kasus kasus[] = {
      {[self] {
         return new TambahSupplier(self->isi, std::make_shared<std::vector<Supplier>>(), true, -1,
                                   std::make_shared<Supplier>(), self->sender());
       },
       "Kode Supplier", "Saldo Hutang", "SELECT saldo_piutang FROM supplier WHERE kode='X1'"},
      {[self] {
         return new TambahKas(self->isi, std::make_shared<std::vector<Kas>>(), true, -1, std::make_shared<Kas>(),
                              self->sender());
       },
       "Kode Kas", "Jumlah Saldo", "SELECT saldo FROM kas WHERE kode='X1'"},
      {[self] {
         return new TambahBiaya(self->isi, std::make_shared<std::vector<Biaya>>(), true, -1,
                                std::make_shared<Biaya>(), self->sender());
       },
       "Kode Biaya", "Budget Bulanan", "SELECT saldo FROM biaya WHERE kode='X1'"},
      {[self] {
         return new TambahPelanggan(self->isi, "PENJUALAN", {}, true, std::make_shared<Pelanggan>(), -1,
                                    std::make_shared<std::vector<Pelanggan>>(), {}, {}, {}, {}, {}, {},
                                    self->sender());
       },
       "Kode / ID Pelanggan", "Max Piutang", "SELECT max_piutang FROM pelanggan WHERE kode='X1'"},
  };
  // with the switch clear (the MySQL modes) the same text is written the other way round: the
  // field turns red, the save names it and stores nothing
  for (bool id : {true, false}) {
    indonesian_number_format = id;
    for (const auto& k : kasus) {
      SCOPED_TRACE(std::string(k.angka) + (id ? " (id)" : " (us)"));
      hasil.reset();
      auto* ed = k.buka();
      ed->open(simpan_hasil());
      vrtest::wait_until_drawn(*ed);
      ketik(*ed, k.kode, id ? "X1" : "X2");
      if (auto* nama = vrtest::find<Gtk::Entry>(*ed, {.name = "Nama Pelanggan"})) vrtest::type_text(*nama, "N");
      ketik(*ed, k.angka, "1.2a50,5 Rp");
      EXPECT_EQ(entry(*ed, k.angka).get_text(), "1.250,5");
      EXPECT_EQ(entry(*ed, k.angka).get_style_context()->has_class("error"), !id);
      if (!id && std::string(k.kode) == "Kode Biaya") vrtest::save_png(*ed, "form_fields_angka_ditolak");
      vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
      if (id) {
        // the sale form's customer editor answers with "OK", the others offer another record
        jawab("Sukses", std::string(k.kode) == "Kode / ID Pelanggan" ? "OK" : "NO");
      } else {
        EXPECT_NE(jawab("Error", "OK").find(std::string(k.angka) + " salah tulis"), std::string::npos);
        ed->keluar_form();
      }
      ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
      EXPECT_EQ(vrtest::query_value(std::regex_replace(k.query, std::regex("'X1'"), id ? "'X1'" : "'X2'")),
                id ? "1250.50" : "");
    }
  }
  indonesian_number_format = true;

  // an edit shows the stored number the same way
  auto record = std::make_shared<Supplier>();
  record->kode = "S1";
  record->saldo_piutang = 1250.5;
  auto* ed = new TambahSupplier(isi, std::make_shared<std::vector<Supplier>>(1), false, 0, record, sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  EXPECT_EQ(entry(*ed, "Saldo Hutang").get_text(), "1.250,5");
  hasil.reset();
  ed->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
}

}  // namespace
