// The customer editor driven as a user would; the rows checked in MariaDB.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "editor_fixture.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/sidik.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"

namespace {

using vrtest::query_sql;
using vrtest::query_value;

// The two seeded codes make 00000003 the next automatic code. The first customer's balances, 5000
// and 700, must survive the edit test, and its sales code 'SX' matches no salesperson that buka()
// passes to the editor.
const char* kPelanggan = R"SQL(
INSERT INTO pelanggan (kode, nama, saldo_piutang, saldo_tabungan, sales) VALUES
  ('00000001', 'LAMA', 5000, 700, 'SX'), ('00000002', 'LAMA 2', 0, 0, '');
)SQL";

// The editor is given the fixture's list just as a caller would share its own, so a test can check
// both what was stored in MariaDB and what the save did to the rows held in memory.
class PelangganEditorTest : public editortest::EditorTest {
 protected:
  // Read when the fixture is built, before a test body changes the global. GoogleTest runs
  // TearDown() after a failed ASSERT too, so the setting is put back even when a test stops
  // halfway.
  bool saved_otomatis = kode_pelanggan_otomatis;
  std::shared_ptr<std::vector<Pelanggan>> list = std::make_shared<std::vector<Pelanggan>>();
  void TearDown() override {
    kode_pelanggan_otomatis = saved_otomatis;
    EditorTest::TearDown();
  }
  // Opens the editor with short, fixed lookup lists, whose values later checks rely on. For an
  // edit, index is the record's position in list; a new customer passes -1.
  TambahPelanggan* buka(bool baru, std::shared_ptr<Pelanggan> record, int index,
                        const std::string& mode = "MASTER_PELANGGAN") {
    Grouphrgpelanggan g;
    g.kode = "1";
    g.nama = "GROSIR";
    g.jenis = "PELANGGAN";
    Provinsi p;
    p.kode = "34";
    p.nama = "DI Yogyakarta";
    Kota k;
    k.kode = "3404";
    k.nama = "Sleman";
    // Ties Sleman to province 34. The lookup test counts on this: one city is offered for DI
    // Yogyakarta and none for an unknown province.
    k.kode_provinsi = "34";
    Sales s;
    s.kode = "S1";
    s.nama = "Budi";
    auto* ed = new TambahPelanggan(isi, mode, {g}, baru, std::move(record), index, list, {p}, {k}, {}, {s},
                                   {"DINAS PENDIDIKAN"}, {}, sender());
    ed->open(simpan_hasil());
    vrtest::wait_until_drawn(*ed);
    return ed;
  }
  // Joins the texts of the validation labels, each followed by "|". An empty result means no
  // message, and "Harus diisi|" means exactly that one. The rfind(..., 0) == 0 test matches a
  // prefix, so any text starting with "Wajib" counts.
  static std::string error_teks(Gtk::Window& ed) {
    std::string out;
    for (GtkWidget* l : vrtest::find_all(GTK_WIDGET(ed.gobj()), {.type = GTK_TYPE_LABEL}))
      if (std::string t = gtk_label_get_text(GTK_LABEL(l)); t == "Harus diisi" || t.rfind("Wajib", 0) == 0)
        out += t + "|";
    return out;
  }
};

TEST_F(PelangganEditorTest, NewCustomerWithOpeningBalancesLandsInThreeTables) {
  start(kPelanggan);
  kode_pelanggan_otomatis = true;
  auto* ed = buka(true, std::make_shared<Pelanggan>(), -1);
  // The code is filled in by the editor, not typed, so the test waits for it before going on.
  // After the seeded 00000001 and 00000002 it must be 00000003.
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode / ID Pelanggan").get_text() == "00000003"; }));
  EXPECT_EQ(ed->get_title(), "Tambah Pelanggan");
  ketik(*ed, "Nama Pelanggan", "Toko D'Arc");
  ketik(*ed, "Alamat (Baris 1)", "Jl. Melati 3");
  ketik(*ed, "Provinsi", "Antah Berantah");  // in no list: saved as typed
  ketik(*ed, "Instansi", "dinas pendidikan");  // the list's spelling is saved, no new row
  // A thousands comma is accepted: "150,000" is stored as 150000.00, the same way as the plain
  // "20000" below becomes 20000.00.
  ketik(*ed, "Saldo Piutang", "150,000");
  ketik(*ed, "Saldo Tabungan", "20000");
  ketik(*ed, "Jumlah Point", "1x5");  // letters are dropped
  EXPECT_EQ(entry(*ed, "Jumlah Point").get_text(), "15");
  vrtest::send_key(entry(*ed, "Nama Pelanggan"), GDK_KEY_Tab);
  vrtest::save_png(*ed, "editor_pelanggan_new");

  // Two presses with no wait between them. The count of one batch sent, checked after the dialog,
  // shows that the second press did not start another save.
  vrtest::send_key(entry(*ed, "Telp"), GDK_KEY_F8);
  vrtest::send_key(entry(*ed, "Telp"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "YES").find("Tambah data lagi??"), std::string::npos);
  EXPECT_EQ(terkirim, 1);
  EXPECT_EQ(batch_terakhir.find("alamat2"), std::string::npos);  // the database has no such column yet
  // The typed province is expected in the column area, and the agency in the spelling of the list
  // rather than the lower case that was typed.
  EXPECT_EQ(query_sql("SELECT kode, nama, alamat, area, instansi, saldo_piutang, saldo_tabungan, point, "
                      "pelanggan_kena_pajak FROM pelanggan WHERE kode='00000003'"),
            (vrtest::Rows{{"00000003", "Toko D'Arc", "Jl. Melati 3", "Antah Berantah", "DINAS PENDIDIKAN",
                           "150000.00", "20000.00", "15.00", "False"}}));
  // The opening receivable is booked as an unpaid sale whose code is "pap" plus the customer code.
  // The query has no WHERE, so a second sale row would fail the comparison as well.
  EXPECT_EQ(query_sql("SELECT kode, tanggal, pelanggan, nama_pelanggan, alamat_pelanggan, member, keterangan, "
                      "subtotal, jumlah, jt, operator, lunas, jenis, piutang FROM penjualan"),
            (vrtest::Rows{{"pap00000003", tanggal_sekarang(), "00000003", "Toko D'Arc", "Jl. Melati 3", "False",
                           "PITUANG AWAL PELANGGAN", "150000.00", "150000.00", "-1", "kasir1", "False",
                           "PENJUALAN TOKO", "150000.00"}}));
  // The opening savings become one DEBET row coded "TAP-" plus the customer code. Here too the
  // whole table is compared, so a double booking would show.
  EXPECT_EQ(query_sql("SELECT kode, tanggal, pelanggan, jenis, keterangan, jumlah FROM tabungan"),
            (vrtest::Rows{{"TAP-00000003", tanggal_sekarang(), "00000003", "DEBET", "Tabungan Awal Pelanggan",
                           "20000.00"}}));
  // "DINAS PENDIDIKAN" reached the editor through buka()'s list, not from this table, so zero rows
  // means that the match against the list was enough to skip the insert.
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM instansi"), "0");
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].kode, "00000003");

  // "YES": an empty form with the next code; leaving it unsaved gives true
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode / ID Pelanggan").get_text() == "00000004"; }));
  EXPECT_EQ(entry(*ed, "Nama Pelanggan").get_text(), "");
  EXPECT_EQ(entry(*ed, "Instansi").get_text(), "");
  vrtest::send_key(entry(*ed, "Nama Pelanggan"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_TRUE(*hasil);
}

// Walks through the refusals in order: missing code, missing name, then a code that the database
// already holds. A last attempt with a free code must succeed from the same form.
TEST_F(PelangganEditorTest, CodeErrorFirstThenFailedSaveKeepsFormAndList) {
  start(kPelanggan);
  kode_pelanggan_otomatis = false;
  auto* ed = buka(true, std::make_shared<Pelanggan>(), -1, "PENJUALAN");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_EQ(error_teks(*ed), "Harus diisi|");  // the code is tested first
  ketik(*ed, "Kode / ID Pelanggan", "00000001");  // taken
  // Typing a code takes the message away at once, without another click on save. The next click
  // can then show the name's message alone.
  EXPECT_EQ(error_teks(*ed), "");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_EQ(error_teks(*ed), "Wajib mengisi field nama pelanggan|");
  ketik(*ed, "Nama Pelanggan", "BARU");
  ketik(*ed, "Instansi", "Koperasi Maju");  // new: gets its row with the save
  // Both clicks so far were stopped by the form's own checks, so no batch may have gone out.
  EXPECT_EQ(terkirim, 0);

  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_EQ(jawab("Error", "OK"), "Error|Kode '00000001' sudah ada di tabel pelanggan; tidak ada yang disimpan|OK|");
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(entry(*ed, "Nama Pelanggan").get_text(), "BARU");
  // The new agency belonged to the same save as the taken customer code. A row here would mean
  // that part of a refused save had been kept.
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM instansi"), "0");  // one transaction

  // Just the code is changed; the name and agency typed before the failure are used again, which
  // is why "Koperasi Maju" is expected in the table below.
  ketik(*ed, "Kode / ID Pelanggan", "00000009");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_NE(jawab("Sukses", "OK").find("Penyimpanan data sukses"), std::string::npos);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  // One entry after two attempts that reached the database: the refused one left nothing behind in
  // the list.
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ(query_sql("SELECT kode FROM instansi"), (vrtest::Rows{{"Koperasi Maju"}}));
}

TEST_F(PelangganEditorTest, EditWritesOneUpdateKeyedByTheOldCodeAndKeepsBalances) {
  start(kPelanggan);
  // With this flag set the edit writes the second address line, and 'Blok C' is expected in
  // alamat2 below. The new-customer test does not set it and expects no mention of that column in
  // the batch.
  schema_customer_address2 = true;
  // Two entries, with the customer at index 1, so a save that ignored the index and changed the
  // first entry would be noticed.
  list->resize(2);
  (*list)[1].kode = "00000001";
  auto record = std::make_shared<Pelanggan>();
  record->kode = "00000001";
  record->nama = "LAMA";
  record->saldo_piutang = 5000;
  record->sales = "SX";  // in no list
  auto* ed = buka(false, record, 1, "MASTER_BARANG");
  // Hands the editor the fingerprint of the row as stored now. The save compares it with the
  // database, so it has to be in place before the save button is clicked.
  ed->pakai_sidik(peta_sidik(rekam_pelanggan(true), {"00000001"}));
  EXPECT_EQ(ed->get_title(), "Edit Pelanggan");
  for (const char* locked : {"Kode / ID Pelanggan", "Saldo Piutang", "Saldo Tabungan"})
    EXPECT_FALSE(entry(*ed, locked).is_sensitive()) << locked;
  EXPECT_EQ(entry(*ed, "Sales").get_text(), "SX");
  vrtest::save_png(*ed, "editor_pelanggan_edit");
  ketik(*ed, "Nama Pelanggan", "LAMA BARU");
  ketik(*ed, "Alamat (Baris 2)", "Blok C");
  // Typed in lower case, it is matched to the salesperson Budi: the table gets the code S1 and the
  // list entry gets the name "Budi".
  ketik(*ed, "Sales", "budi");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  // one update, after the checks that the customer is stored as the list read it; no balance moves
  EXPECT_NE(batch_terakhir.find("update pelanggan "), std::string::npos) << batch_terakhir;
  // The first "update pelanggan " must also be the last "update " in the batch, so no further
  // update follows it. The check above rules out that both searches found nothing and compare
  // equal.
  EXPECT_EQ(batch_terakhir.find("update pelanggan "), batch_terakhir.rfind("update ")) << batch_terakhir;
  EXPECT_EQ(batch_terakhir.find("insert "), std::string::npos) << batch_terakhir;
  // The record never had its savings balance set, yet 700.00 is still stored, so the edit does not
  // write the balance from the record.
  EXPECT_EQ(query_sql("SELECT nama, alamat2, sales, saldo_piutang, saldo_tabungan FROM pelanggan WHERE kode='00000001'"),
            (vrtest::Rows{{"LAMA BARU", "Blok C", "S1", "5000.00", "700.00"}}));
  EXPECT_EQ((*list)[1].nama, "LAMA BARU");
  EXPECT_EQ((*list)[1].nama_sales, "Budi");
}

// Two workstations opened the customer from their lists; the first saves, the second's save is
// refused in the "Error" dialog, keeps its form and stores nothing. Its own save after that, once
// the list was read again, goes through, and so does a second save of the same open form.
TEST_F(PelangganEditorTest, AnEditOfACustomerChangedElsewhereMeanwhileIsRefused) {
  start(kPelanggan);
  schema_customer_address2 = true;
  // The fingerprint before the other workstation's save. It is compared near the end of the
  // refused attempt to prove that a changed name alone gives a different fingerprint.
  const std::string dibaca =
      query_value("select " + sidik::ekspresi(rekam_pelanggan(true)) + " from pelanggan where kode='00000001'");
  // the list's record and the fingerprint it read with it
  auto peta = std::make_shared<sidik::PetaSidik>();
  // Stands for reading the list again: every call builds a new record and overwrites the
  // fingerprint in the shared map with that of the row as stored at that moment.
  auto dari_daftar = [&] {
    auto r = std::make_shared<Pelanggan>();
    r->kode = "00000001";
    r->nama = "LAMA";
    (*peta)["00000001"] =
        query_value("select " + sidik::ekspresi(rekam_pelanggan(true)) + " from pelanggan where kode='00000001'");
    return r;
  };
  list->resize(2);
  (*list)[1].kode = "00000001";
  // Must run before the update below. The map then holds the fingerprint of 'LAMA' while the table
  // holds 'DARI A', which is the mismatch the save has to detect.
  auto b = dari_daftar();
  // the other workstation's save
  vrtest::exec_sql("update pelanggan set nama='DARI A' where kode='00000001'");
  auto* ed = buka(false, b, 1);
  ed->pakai_sidik(peta);
  ketik(*ed, "Nama Pelanggan", "DARI B");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  Gtk::Window* d = nullptr;
  // The dialog is awaited here, ahead of jawab(), so that its picture can be saved while it is
  // still open.
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; }, std::chrono::seconds(10)));
  vrtest::save_png(*d, "editor_pelanggan_diubah_di_tempat_lain");
  const std::string teks = jawab("Error", "OK");
  EXPECT_NE(teks.find("Pelanggan 00000001 sudah diubah di komputer lain"), std::string::npos) << teks;
  EXPECT_NE(teks.find("Tutup form ini dan buka lagi"), std::string::npos) << teks;
  EXPECT_EQ(query_value("select nama from pelanggan where kode='00000001'"), "DARI A");
  EXPECT_EQ(entry(*ed, "Nama Pelanggan").get_text(), "DARI B");
  EXPECT_FALSE(hasil.has_value());
  EXPECT_NE(dibaca, query_value("select " + sidik::ekspresi(rekam_pelanggan(true)) + " from pelanggan where kode='00000001'"));
  vrtest::send_key(entry(*ed, "Nama Pelanggan"), GDK_KEY_Escape);
  jawab("Confirm", "Yes");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));

  // opened again: its save and a second one of the same form both land
  hasil.reset();
  // dari_daftar() runs again before the editor opens, so the map now matches 'DARI A' and the save
  // is accepted.
  auto* lagi = buka(false, dari_daftar(), 1);
  lagi->pakai_sidik(peta);
  ketik(*lagi, "Nama Pelanggan", "DARI B");
  vrtest::click(*vrtest::find<Gtk::Button>(*lagi, {.name = "simpan"}));
  Gtk::Window* sukses = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (sukses = vrtest::find_window("Sukses")) != nullptr; }, std::chrono::seconds(10)));
  sukses->close();  // dismissed: the form stays open
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_EQ(query_value("select nama from pelanggan where kode='00000001'"), "DARI B");
  // The test does not refresh the map between the two saves. The second passes only if the first
  // one moved the editor's comparison on to what it had just stored; against the old fingerprint
  // it would be refused.
  ketik(*lagi, "Nama Pelanggan", "DARI B LAGI");
  vrtest::click(*vrtest::find<Gtk::Button>(*lagi, {.name = "simpan"}));
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  EXPECT_EQ(query_value("select nama from pelanggan where kode='00000001'"), "DARI B LAGI");
}

// Counts the rows in the model behind the entry's completion, so the entry must have one.
size_t jumlah_opsi(Gtk::Entry& e) { return e.get_completion()->get_model()->children().size(); }

TEST_F(PelangganEditorTest, LookupsTakeTheListSpellingAndDatesComeFromThePicker) {
  start();
  kode_pelanggan_otomatis = false;
  auto* ed = buka(true, std::make_shared<Pelanggan>(), -1);
  ketik(*ed, "Provinsi", "di yogyakarta");
  // Typing into the next field moves the focus away from "Provinsi", and leaving that field is
  // what triggers the spelling correction and the new city choice.
  ketik(*ed, "Kota", "");
  EXPECT_EQ(entry(*ed, "Provinsi").get_text(), "DI Yogyakarta");  // the list's spelling, on leaving
  EXPECT_EQ(jumlah_opsi(entry(*ed, "Kota")), 1u);                  // the cities of that province
  ketik(*ed, "Provinsi", "Antah");
  ketik(*ed, "Kota", "");
  EXPECT_EQ(jumlah_opsi(entry(*ed, "Kota")), 0u);
  ketik(*ed, "Instansi", "");
  EXPECT_EQ(jumlah_opsi(entry(*ed, "Instansi")), 0u);  // none while empty
  // The text stands in the middle of "DINAS PENDIDIKAN" and in another case, so the search is
  // neither limited to the start nor case-sensitive.
  ketik(*ed, "Instansi", "pendidik");
  EXPECT_EQ(jumlah_opsi(entry(*ed, "Instansi")), 1u);

  // a tap on "Tgl Lahir" opens the picker; its date lands as yyyy-MM-dd and the focus moves on
  auto& lahir = entry(*ed, "Tgl Lahir");
  GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
  // gdk_event_free() drops a reference to the event's window, so the event needs one of its own;
  // otherwise the entry's window would lose a reference it still needs.
  e->button.window = GDK_WINDOW(g_object_ref(lahir.get_window()->gobj()));
  e->button.button = 1;
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(GTK_WIDGET(lahir.gobj()), e);
  gdk_event_free(e);
  Gtk::Calendar* cal = nullptr;
  // The calendar may sit under any toplevel, so all of them are searched until one is found; the
  // first hit is kept.
  ASSERT_TRUE(vrtest::run_until([&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (!cal) cal = vrtest::find<Gtk::Calendar>(*w);
    return cal != nullptr;
  }));
  // Gtk::Calendar counts months from 0, so 0 is January, and with day 31 the entry must read
  // 1990-01-31.
  cal->select_month(0, 1990);
  cal->select_day(31);
  // The search for "OK" is limited to the popover that holds the calendar, so a button with the
  // same label elsewhere cannot be clicked instead.
  auto* pop = dynamic_cast<Gtk::Popover*>(cal->get_ancestor(GTK_TYPE_POPOVER));
  ASSERT_NE(pop, nullptr);
  vrtest::click(*vrtest::find<Gtk::Button>(*pop, {.label = "OK"}));
  EXPECT_EQ(lahir.get_text(), "1990-01-31");
  EXPECT_TRUE(entry(*ed, "Kecamatan").has_focus());
}

}  // namespace
