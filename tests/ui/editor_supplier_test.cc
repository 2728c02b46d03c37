// The supplier and cash-account editors driven as a user would, the rows checked in MariaDB.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "editor_fixture.h"
#include "global/global.h"
#include "screens/datamaster/ModalRoute/tambah_kas_view.h"
#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"

namespace {

using editortest::EditorTest;
using vrtest::query_sql;
using vrtest::query_value;

// Follows a new supplier with an opening payable through to three results: the supplier row, the
// purchase that books the payable, and the entry in the shared list.
TEST_F(EditorTest, NewSupplierWithOpeningPayableSavesOnceOnTwoF8) {
  start("INSERT INTO supplier (kode, nama) VALUES ('S001', 'LAMA');");
  kode_supplier_otomatis = false;
  // The list starts with one entry, so that the checks at the end can tell adding at the front
  // from adding at the back.
  auto list = std::make_shared<std::vector<Supplier>>(1);
  (*list)[0].kode = "S001";
  auto* ed = new TambahSupplier(isi, list, true, -1, std::make_shared<Supplier>(), sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  // The title is the same for a new supplier as for an edit, unlike the customer editor, which has
  // two titles.
  EXPECT_EQ(ed->get_title(), "Edit Supplier");
  // The apostrophe and double quotes must come back from the database exactly as typed, which
  // shows that the save quotes its values correctly.
  ketik(*ed, "Nama Supplier", "CV O'Brien \"Jaya\"");
  ketik(*ed, "Kode Supplier", "S002");
  ketik(*ed, "Alamat Supplier (Baris 1)", "Jl. Kenanga 2");
  ketik(*ed, "Saldo Hutang", "250,000.5");
  ketik(*ed, "Kota", "Sleman");
  vrtest::save_png(*ed, "editor_supplier_new");

  // F8 twice before the reply: one batch.
  vrtest::send_key(entry(*ed, "Kota"), GDK_KEY_F8);
  vrtest::send_key(entry(*ed, "Kota"), GDK_KEY_F8);
  EXPECT_NE(editortest::EditorTest::jawab("Sukses", "NO").find("Tambah data lagi??"), std::string::npos);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  EXPECT_EQ(terkirim, 1);

  // "Saldo Hutang" is stored in the supplier's saldo_piutang column. The typed "250,000.5" loses
  // its comma and gains a second decimal: 250000.50.
  EXPECT_EQ(query_sql("SELECT kode, nama, alamat, kota, saldo_piutang FROM supplier WHERE kode='S002'"),
            (vrtest::Rows{{"S002", "CV O'Brien \"Jaya\"", "Jl. Kenanga 2", "Sleman", "250000.50"}}));
  // The payable is booked as an unpaid purchase coded "has" plus the supplier code. Without a
  // WHERE, a second row from the repeated F8 would fail the comparison.
  EXPECT_EQ(query_sql("SELECT kode, tanggal, supplier, jumlah, jt, operator, lunas, receive, hutang FROM pembelian"),
            (vrtest::Rows{{"hasS002", tanggal_sekarang(), "S002", "250000.50", "-1", "kasir1", "False", "True",
                           "250000.50"}}));
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].kode, "S002");
}

// A refused save must change neither the list nor the form, so that the user can correct the code
// and save again without retyping the rest.
TEST_F(EditorTest, FailedSupplierSaveKeepsFormAndList) {
  start("INSERT INTO supplier (kode, nama) VALUES ('S001', 'LAMA');");
  kode_supplier_otomatis = false;
  auto list = std::make_shared<std::vector<Supplier>>();
  auto* ed = new TambahSupplier(isi, list, true, -1, std::make_shared<Supplier>(), sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  ketik(*ed, "Nama Supplier", "BARU");
  ketik(*ed, "Kode Supplier", "S001");  // taken
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_EQ(jawab("Error", "OK"), "Error|Kode 'S001' sudah ada di tabel supplier; tidak ada yang disimpan|OK|");
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(entry(*ed, "Nama Supplier").get_text(), "BARU");

  // a retry with a free code adds the supplier once
  ketik(*ed, "Kode Supplier", "S009");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  // "YES" keeps the editor open with an empty form for another supplier, which is why the name is
  // expected to be blank below.
  jawab("Sukses", "YES");
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ(entry(*ed, "Nama Supplier").get_text(), "");
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_TRUE(*hasil);  // left as a new form without a save since it was last loaded
  // The seeded S001 and the retried S009; the refused attempt stored nothing.
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM supplier"), "2");
}

TEST_F(EditorTest, SupplierEditUpdatesTheRowOfTheOldCodeOnly) {
  start("INSERT INTO supplier (kode, nama, saldo_piutang) VALUES ('S001', 'LAMA', 300), ('S002', 'LAIN', 0);");
  // The supplier stands at index 1 behind a blank entry, so the test can tell whether the save
  // changed the entry it was given the index of.
  auto list = std::make_shared<std::vector<Supplier>>(2);
  (*list)[1].kode = "S001";
  // A copy, so the name set on it does not reach the list. "BARU" can get into the list entry only
  // through the save.
  auto record = std::make_shared<Supplier>((*list)[1]);
  record->nama = "LAMA";
  record->saldo_piutang = 300;
  auto* ed = new TambahSupplier(isi, list, false, 1, record, sender());
  // The fingerprint of the stored row, needed for the save's check that nobody changed the
  // supplier in the meantime.
  ed->pakai_sidik(peta_sidik(rekam_supplier(), {"S001"}));
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  for (const char* locked : {"Kode Supplier", "Saldo Hutang", "Saldo Deposit Giro"})
    EXPECT_FALSE(entry(*ed, locked).is_sensitive()) << locked;
  EXPECT_EQ(entry(*ed, "Saldo Hutang").get_text(), "300");
  vrtest::save_png(*ed, "editor_supplier_edit");
  ketik(*ed, "Nama Supplier", "BARU");
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  // Both rows are read to show that S002 kept its name and that the locked balance of S001 is
  // still 300.00.
  EXPECT_EQ(query_sql("SELECT kode, nama, saldo_piutang FROM supplier ORDER BY kode"),
            (vrtest::Rows{{"S001", "BARU", "300.00"}, {"S002", "LAIN", "0.00"}}));
  // An edit books no opening purchase, even though the supplier has a balance of 300.
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM pembelian"), "0");
  EXPECT_EQ((*list)[1].nama, "BARU");
}

// Escape or the back arrow on a form the user typed into asks first; "No" keeps what was typed,
// "Yes" leaves with nothing stored. A form nobody touched is left at once.
TEST_F(EditorTest, LeavingATypedFormAsksFirstAndAnUntouchedOneClosesAtOnce) {
  start();
  kode_supplier_otomatis = false;
  auto buka = [&] {
    // buka() is called twice in this test; without the reset, the result of the first form would
    // still be there when the second is checked.
    hasil.reset();
    auto* ed = new TambahSupplier(isi, std::make_shared<std::vector<Supplier>>(), true, -1,
                                  std::make_shared<Supplier>(), sender());
    ed->open(simpan_hasil());
    vrtest::wait_until_drawn(*ed);
    return ed;
  };
  auto* ed = buka();
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_EQ(vrtest::find_window("Confirm"), nullptr);

  ed = buka();
  // One real key press counts as typing. From here on, leaving the form has to ask.
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_B);
  ASSERT_EQ(entry(*ed, "Nama Supplier").get_text(), "B");
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_Escape);
  EXPECT_NE(jawab("Confirm", "No").find("Data yang belum disimpan akan hilang"), std::string::npos);
  // Gives a form that closes by mistake time to do so, before the next line checks that no result
  // has arrived.
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_FALSE(hasil.has_value());
  EXPECT_EQ(entry(*ed, "Nama Supplier").get_text(), "B");

  // The back arrow must ask just as Escape did, since the typed "B" is still unsaved.
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "kembali"}));
  jawab("Confirm", "Yes");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM supplier"), "0");
}

}  // namespace

namespace {

// The supplier form in a 1200 x 700 window: every field, the last one too, shows without
// scrolling, in each theme.
TEST_F(EditorTest, SupplierFormFitsA1200By700WindowWithoutScrolling) {
  start();
  kode_supplier_otomatis = false;
  opener.resize(1200, 700);
  // A GTK resize takes effect later, through the main loop. Measuring before the window really is
  // 1200 x 700 would test the wrong size.
  ASSERT_TRUE(vrtest::run_until([&] { return opener.get_height() == 700 && opener.get_width() == 1200; }));
  const std::string tema_awal = theme;
  for (const char* tema : {"dark", "light", "green"}) {
    theme = tema;
    // Themes can differ in padding and font size, so the form is opened and measured anew under
    // each one.
    applyTheme(tema);
    auto* ed = new TambahSupplier(isi, std::make_shared<std::vector<Supplier>>(), true, -1,
                                  std::make_shared<Supplier>(), sender());
    ed->open(simpan_hasil());
    vrtest::wait_until_drawn(*ed);
    vrtest::pump(std::chrono::milliseconds(50));
    auto* scroll = vrtest::find<Gtk::ScrolledWindow>(*ed);
    ASSERT_NE(scroll, nullptr);
    auto& npwp = entry(*ed, "No. NPWP");
    int x = 0, y = 0;
    // Converts the lower left corner of the last field into the scrolled window's coordinates. A y
    // no greater than that window's height means the whole field is above its bottom edge.
    ASSERT_TRUE(npwp.translate_coordinates(*scroll, 0, npwp.get_allocated_height(), x, y));
    EXPECT_LE(y, scroll->get_allocated_height()) << tema;
    const auto adj = scroll->get_vadjustment();
    // The content's height must not exceed the visible page, so there is nothing to scroll
    // vertically.
    EXPECT_LE(adj->get_upper(), adj->get_page_size()) << tema;
    vrtest::save_png(*ed, std::string("editor_supplier_1200x700_") + tema);
    // Clears the result of the previous theme's form, so that the wait below is for this form to
    // close.
    hasil.reset();
    ed->keluar_form();
    ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  }
  theme = tema_awal;
}

}  // namespace
