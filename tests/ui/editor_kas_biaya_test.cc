// The cash-account and cost-type editors driven as a user would; the rows checked in MariaDB.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "editor_fixture.h"
#include "global/global.h"
#include "screens/datamaster/ModalRoute/tambah_biaya.h"
#include "screens/datamaster/ModalRoute/tambah_biaya_view.h"
#include "screens/datamaster/ModalRoute/tambah_kas.h"
#include "screens/datamaster/ModalRoute/tambah_kas_view.h"

namespace {

using editortest::EditorTest;
using vrtest::query_sql;

// Looks a tick box up by its label, where entry() goes by widget name, and prints that label when
// the lookup fails.
Gtk::CheckButton& centang(Gtk::Window& w, const std::string& label) {
  auto* c = vrtest::find<Gtk::CheckButton>(w, {.label = label});
  EXPECT_NE(c, nullptr) << label;
  return *c;
}

// Saves a new account K3 with the sales default ticked while K1 and K2 both hold that flag. Only
// K1 is in the list, so a clearing that walked the list would leave K2 set; the rows read back
// from the database show it cleared on both.
TEST_F(EditorTest, DefaultCashAccountIsClearedOnEveryOtherAccountOfTheDatabase) {
  // K2 stands on another page: it is not in the opener's list
  start("DELETE FROM kas; INSERT INTO kas (kode, nama, default_toko, default_service, kasreal) VALUES "
        "('K1', 'KAS 1', 'True', 'True', 'True'), ('K2', 'KAS 2', 'True', 'False', 'True');");
  auto list = std::make_shared<std::vector<Kas>>(1);
  (*list)[0].kode = "K1";
  (*list)[0].default_toko = (*list)[0].default_service = (*list)[0].kasreal = true;
  // true with row -1 opens the form for a new account; the edits further down pass false with the
  // record's row in the list.
  auto* ed = new TambahKas(isi, list, true, -1, std::make_shared<Kas>(), sender());
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  EXPECT_EQ(ed->get_title(), "Tambah Kas");
  ketik(*ed, "Kode Kas", "K3");
  ketik(*ed, "Nama Kas", "BANK");
  // Typed with a thousands separator on purpose: the row below must hold 1500.00.
  ketik(*ed, "Jumlah Saldo", "1,500");
  vrtest::click(centang(*ed, "Default Penjualan"));
  // The box starts empty on a new account, so this one click is what gives K3 its kasreal of True.
  vrtest::click(centang(*ed, "Kas Real"));
  vrtest::save_png(*ed, "editor_kas_new");
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  // Answering NO after a new record closes the form, which is what sets hasil; without an answer
  // the wait below would run out.
  jawab("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  // A form that closes after a save hands back false; leaving it by Escape without saving hands
  // back true.
  EXPECT_FALSE(*hasil);
  // Only the flag ticked on K3 moves: K1 loses default_toko but keeps default_service, and kasreal
  // stays as it was on both old accounts.
  EXPECT_EQ(query_sql("SELECT kode, saldo, default_toko, default_service, kasreal FROM kas ORDER BY kode"),
            (vrtest::Rows{{"K1", "0.00", "False", "True", "True"},
                          {"K2", "0.00", "False", "False", "True"},
                          {"K3", "1500.00", "True", "False", "True"}}));
  // The new account goes in at the top, so K1 is now at index 1 and must show the same cleared
  // flag as its stored row.
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].kode, "K3");
  EXPECT_FALSE((*list)[1].default_toko);
  EXPECT_TRUE((*list)[1].default_service);
}

// The default flag ticked on K1 clears it on K2, which another workstation renamed meanwhile: the
// list takes K2 as stored, name and fingerprint together, so K2's next edit from the list starts
// from the other workstation's name and does not write the one the list showed before over it.
TEST_F(EditorTest, AnAccountWhoseFlagASaveClearedIsShownAsStoredBeforeItsNextEdit) {
  start("DELETE FROM kas; INSERT INTO kas (kode, nama, default_toko) VALUES ('K1', 'KAS 1', 'False'), "
        "('K2', 'KAS 2', 'True');");
  auto list = std::make_shared<std::vector<Kas>>(2);
  (*list)[0].kode = "K1", (*list)[0].nama = "KAS 1";
  (*list)[1].kode = "K2", (*list)[1].nama = "KAS 2", (*list)[1].default_toko = true;
  // Read before the rename below, so the fingerprint for K2 belongs to the name KAS 2. Taken after
  // it, the map would already match the stored row and the test would prove nothing.
  auto peta = peta_sidik(rekam_kas(), {"K1", "K2"});
  vrtest::exec_sql("UPDATE kas SET nama='KAS DUA' WHERE kode='K2'");

  // The editor works on its own copy of the row, so whatever the checks find in the list was put
  // there by the save.
  auto* ed = new TambahKas(isi, list, false, 0, std::make_shared<Kas>((*list)[0]), sender());
  ed->pakai_sidik(peta);
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  vrtest::click(centang(*ed, "Default Penjualan"));
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  jawab("Sukses", "OK");
  // Waits for the refreshed name as well as for the close, so the checks do not depend on which of
  // the two comes first.
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value() && (*list)[1].nama == "KAS DUA"; }));
  EXPECT_FALSE((*list)[1].default_toko);

  // Without the reset, the first editor's result would satisfy the wait for the second one at
  // once.
  hasil.reset();
  auto* ed2 = new TambahKas(isi, list, false, 1, std::make_shared<Kas>((*list)[1]), sender());
  // The same map the first editor used. Its first entry for K2 predates the rename, so this edit
  // relies on the earlier save having replaced it.
  ed2->pakai_sidik(peta);
  ed2->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed2);
  EXPECT_EQ(entry(*ed2, "Nama Kas").get_text(), "KAS DUA");
  vrtest::click(centang(*ed2, "Kas Real"));
  vrtest::send_key(entry(*ed2, "Nama Kas"), GDK_KEY_F8);
  jawab("Sukses", "OK");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  // K2 keeps the other workstation's name although this last save came from a form opened on the
  // list, and K1 keeps the default it was given.
  EXPECT_EQ(query_sql("SELECT kode, nama, default_toko, kasreal FROM kas ORDER BY kode"),
            (vrtest::Rows{{"K1", "KAS 1", "True", "False"}, {"K2", "KAS DUA", "False", "True"}}));
}

// Changes only the name while the stored balance moves underneath. The save must go through, so a
// changed balance alone does not block an edit that leaves the balance as it was shown.
TEST_F(EditorTest, CashAccountRenamedKeepsTheSaleBookedWhileItWasOpen) {
  start("DELETE FROM kas; INSERT INTO kas (kode, nama, saldo, default_toko) VALUES ('K1', 'KAS 1', 500000, 'True'), "
        "('K2', 'KAS 2', 0, 'True');");
  auto list = std::make_shared<std::vector<Kas>>(1);
  (*list)[0].kode = "K1";
  (*list)[0].nama = "KAS 1";
  (*list)[0].saldo = 500000;
  (*list)[0].default_toko = true;
  auto* ed = new TambahKas(isi, list, false, 0, std::make_shared<Kas>((*list)[0]), sender());
  // The fingerprint is taken while the balance is still 500,000, before the sale is booked.
  ed->pakai_sidik(peta_sidik(rekam_kas(), {"K1"}));
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  EXPECT_EQ(ed->get_title(), "Edit Kas");
  // The code is locked when editing, since it is what identifies the stored row.
  EXPECT_FALSE(entry(*ed, "Kode Kas").is_sensitive());
  EXPECT_EQ(entry(*ed, "Jumlah Saldo").get_text(), double_to_string_formatted(500000));
  // a cash sale of 17,500 is booked to the account on another workstation meanwhile
  vrtest::exec_sql("INSERT INTO penjualan (kode, tanggal, kode_kas, jumlah, bayar) VALUES "
                   "('PJ-1', CURDATE(), 'K1', 17500, 17500); UPDATE kas SET saldo=saldo+(17500) WHERE kode='K1'");
  ketik(*ed, "Nama Kas", "KAS UTAMA");
  vrtest::save_png(*ed, "editor_kas_edit");
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  jawab("Sukses", "OK");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  // the name changed and the balance still holds the sale; the account keeps the default, K2 loses it
  EXPECT_EQ(query_sql("SELECT kode, nama, saldo, default_toko FROM kas ORDER BY kode"),
            (vrtest::Rows{{"K1", "KAS UTAMA", "517500.00", "True"}, {"K2", "KAS 2", "0.00", "False"}}));
  EXPECT_EQ(query_sql("SELECT kode, jumlah FROM penjualan"), (vrtest::Rows{{"PJ-1", "17500.00"}}));
  // The batch may not mention the balance at all: writing back the 500,000 on the form would wipe
  // out the sale, and 500,000 + 17,500 has to stay 517,500.
  EXPECT_EQ(batch_terakhir.find("saldo"), std::string::npos) << batch_terakhir;
  EXPECT_EQ((*list)[0].saldo, 517500);  // the list shows the balance as stored
}

// The editor shows 500,000; another workstation books a cash sale of 100,000; the cashier types
// the 590,000 counted. The save is refused and the editor and the list show the stored 600,000;
// typed again over it, the count is stored.
TEST_F(EditorTest, ACountTypedAfterASaleBookedMeanwhileIsRefusedAndTheStoredBalanceShown) {
  start("DELETE FROM kas; INSERT INTO kas (kode, nama, saldo) VALUES ('K1', 'KAS 1', 500000);");
  auto list = std::make_shared<std::vector<Kas>>(1);
  (*list)[0].kode = "K1";
  (*list)[0].nama = "KAS 1";
  (*list)[0].saldo = 500000;
  auto* ed = new TambahKas(isi, list, false, 0, std::make_shared<Kas>((*list)[0]), sender());
  // Read before the sale, so both the fingerprint and the form stand at 500,000 when the stored
  // balance becomes 600,000.
  ed->pakai_sidik(peta_sidik(rekam_kas(), {"K1"}));
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  vrtest::exec_sql("INSERT INTO penjualan (kode, tanggal, kode_kas, jumlah, bayar) VALUES "
                   "('PJ-1', CURDATE(), 'K1', 100000, 100000); UPDATE kas SET saldo=saldo+(100000) WHERE kode='K1'");
  ketik(*ed, "Jumlah Saldo", "590000");
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  Gtk::Window* d = nullptr;
  // The dialog is awaited here only to take its picture; jawab() then finds it again by title,
  // reads it and closes it.
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; }, std::chrono::seconds(10)));
  vrtest::wait_until_drawn(*d);
  vrtest::save_png(*d, "editor_kas_saldo_berubah");
  // jawab() returns all label texts of the dialog joined with "|", so the message is searched for
  // its parts and not compared whole.
  const std::string pesan = jawab("Error", "OK");
  // The message quotes the balance the form had shown, 500,000, and not the 590,000 typed over it.
  EXPECT_NE(pesan.find("Saldo Kas K1 sudah berubah sejak form ini menampilkannya (" +
                       double_to_string_formatted_nol(500000) + ")"),
            std::string::npos)
      << pesan;
  EXPECT_NE(pesan.find("Saldo yang tersimpan sekarang " + double_to_string_formatted_nol(600000)), std::string::npos)
      << pesan;
  EXPECT_EQ(vrtest::query_value("SELECT saldo FROM kas WHERE kode='K1'"), "600000.00");
  // The typed count is replaced by the stored balance, so the next attempt starts from 600,000 and
  // is measured against that.
  EXPECT_EQ(entry(*ed, "Jumlah Saldo").get_text(), double_to_string_formatted(600000));
  EXPECT_EQ((*list)[0].saldo, 600000);
  vrtest::save_png(*ed, "editor_kas_saldo_tersimpan");

  ketik(*ed, "Jumlah Saldo", "590000");
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  jawab("Sukses", "OK");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_EQ(vrtest::query_value("SELECT saldo FROM kas WHERE kode='K1'"), "590000.00");
  EXPECT_EQ((*list)[0].saldo, 590000);
  // sender() counts a batch before its answer is known, so the refused save counts as well: one
  // batch for each attempt.
  EXPECT_EQ(terkirim, 2);
}

// The first save is stored but reported as failed, and the user presses save again. The balance
// goes from 500,000 to 600,000; applying the difference of 100,000 a second time would give
// 700,000.
TEST_F(EditorTest, ABalanceChangeWhoseAnswerWasLostIsNotAddedTwice) {
  start("DELETE FROM kas; INSERT INTO kas (kode, nama, saldo) VALUES ('K1', 'KAS 1', 500000);");
  auto list = std::make_shared<std::vector<Kas>>(1);
  (*list)[0].kode = "K1";
  (*list)[0].nama = "KAS 1";
  (*list)[0].saldo = 500000;
  // the database takes the first save, and the connection breaks before its answer comes back
  EditorSender putus = [this](const std::string& text, bool execute, ServerReply done) {
    // Goes through sender(), so the batch is counted and really executed; only the answer on its
    // way back is tampered with.
    sender()(text, execute, [this, execute, done](const Reply& r) {
      // The counter is already 1 when the first execute batch is answered, so just that answer is
      // turned into a lost one. Reads, failed batches and the second save pass unchanged.
      done(execute && r.ok && terkirim == 1 ? Reply::lost("Koneksi terputus sebelum jawaban diterima") : r);
    });
  };
  auto* ed = new TambahKas(isi, list, false, 0, std::make_shared<Kas>((*list)[0]), putus);
  ed->pakai_sidik(peta_sidik(rekam_kas(), {"K1"}));
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  ketik(*ed, "Jumlah Saldo", "600000");
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  EXPECT_NE(jawab("Error", "OK").find("Koneksi terputus"), std::string::npos);
  // sent again, it finds its own balance stored and stores it once
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  jawab("Sukses", "OK");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  // The second save did send a batch again, so the correct balance is not due to the form skipping
  // the resend.
  EXPECT_EQ(terkirim, 2);
  EXPECT_EQ(vrtest::query_value("SELECT saldo FROM kas WHERE kode='K1'"), "600000.00");
  EXPECT_EQ((*list)[0].saldo, 600000);
}

// Creates B2 and then edits it from the list, with one fingerprint map shared by both forms as the
// list would share it.
TEST_F(EditorTest, CostTypeNewThenEditKeyedByTheOldCode) {
  start("INSERT INTO biaya (kode, nama, saldo) VALUES ('B1', 'LISTRIK', 100);");
  auto list = std::make_shared<std::vector<Biaya>>(1);
  (*list)[0].kode = "B1";
  (*list)[0].saldo = 100;
  (*list)[0].realisasi = 50;
  // the list's fingerprints, which the new cost type's save adds to and its edit starts from
  auto peta = peta_sidik(rekam_biaya(), {"B1"});
  auto* ed = new TambahBiaya(isi, list, true, -1, std::make_shared<Biaya>(), sender());
  ed->pakai_sidik(peta);
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  EXPECT_EQ(ed->get_title(), "Tambah Biaya");
  ketik(*ed, "Kode Biaya", "B2");
  ketik(*ed, "Nama Biaya", "Air 'PDAM'");
  ketik(*ed, "Budget Bulanan", "banyak");  // no number: 0
  vrtest::save_png(*ed, "editor_biaya_new");
  vrtest::send_key(entry(*ed, "Nama Biaya"), GDK_KEY_F8);
  jawab("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  // Pins the exact statement: the quotes in the name are escaped with a backslash, and the budget
  // that is no number goes out as '0'.
  EXPECT_EQ(batch_terakhir, "insert into biaya (kode,nama,saldo,keterangan)values('B2','Air \\'PDAM\\'','0','')");

  hasil.reset();
  ASSERT_EQ((*list)[0].kode, "B2");  // a new cost type goes to the top
  // The edit below needs the fingerprint of B2, which may reach the map after the form has closed,
  // so it is awaited separately.
  ASSERT_TRUE(vrtest::run_until([&] { return peta->count("B2") == 1; }));
  auto record = std::make_shared<Biaya>((*list)[0]);
  ed = new TambahBiaya(isi, list, false, 0, record, sender());
  ed->pakai_sidik(peta);
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  EXPECT_EQ(ed->get_title(), "Edit Biaya");
  // A stored budget of 0 is shown as an empty field.
  EXPECT_EQ(entry(*ed, "Budget Bulanan").get_text(), "");
  ketik(*ed, "Budget Bulanan", "200");
  // Saves with the button this time, where the new cost type was saved with F8.
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  jawab("Sukses", "OK");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  EXPECT_EQ(query_sql("SELECT kode, nama, saldo FROM biaya ORDER BY kode"),
            (vrtest::Rows{{"B1", "LISTRIK", "100.00"}, {"B2", "Air 'PDAM'", "200.00"}}));
  EXPECT_EQ((*list)[0].saldo, 200);
  // Cuts the batch at its last where clause. The text must end right after kode='B2', so the
  // update touches that row alone and B1 keeps its 100.00.
  EXPECT_EQ(batch_terakhir.substr(batch_terakhir.rfind(" where")), " where kode='B2'");
}

}  // namespace
