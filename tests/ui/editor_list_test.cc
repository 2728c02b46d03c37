// The supplier list opening its editor: a failed save leaves the list's rows as they were, a
// saved new supplier stands at the top of the rows without a reload, and its edit from there is
// compared with what its save stored. The cash list after its editor saved: the balance and the
// total as stored, with a sale booked while the editor was open.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>

#include "editor_fixture.h"
#include "global/global.h"
#include "screens/datamaster/data_kas_view.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/data_supplier_view.h"
#include "screens/login/nilai_login.h"
#include "support/penanti_muat.h"

namespace {

using editortest::EditorTest;

bool baris_punya(const BarisGrid& row, const std::string& value) {
  return std::any_of(row.cells.begin(), row.cells.end(), [&](const SelGrid& c) { return c.value == value; });
}

// The list in the opener window, once its first page loaded.
void tampilkan(Gtk::Window& opener, DataSupplier& list) {
  opener.remove();
  vrtest::PenantiMuat muat(list.notifier());
  opener.add(list);
  opener.show_all();
  ASSERT_TRUE(muat.tunggu());
}

TEST_F(EditorTest, SupplierListShowsANewSupplierOnlyAfterItsSaveSucceeded) {
  start("INSERT INTO supplier (kode, nama) VALUES ('S1', 'CV Pangan'), ('S2', 'UD Makmur');");
  kode_supplier_otomatis = false;
  const bool saved_hak = insert_f_master_supplier;
  insert_f_master_supplier = true;
  DataSupplier list;
  tampilkan(opener, list);
  ASSERT_EQ(list.grid().rows().size(), 2u);

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(list, {.tooltip = "Data baru"})));
  Gtk::Window* ed = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("Edit Supplier")) != nullptr; }));
  vrtest::wait_until_drawn(*ed);
  ketik(*ed, "Nama Supplier", "PT Baru");
  ketik(*ed, "Kode Supplier", "S1");  // taken
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_F8);
  EXPECT_EQ(jawab("Error", "OK"), "Error|Kode 'S1' sudah ada di tabel supplier; tidak ada yang disimpan|OK|");
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Edit Supplier") == nullptr; }));
  vrtest::pump(std::chrono::milliseconds(150));
  EXPECT_EQ(list.grid().rows().size(), 2u);  // no phantom row

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(list, {.tooltip = "Data baru"})));
  ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("Edit Supplier")) != nullptr; }));
  vrtest::wait_until_drawn(*ed);
  ketik(*ed, "Nama Supplier", "PT Baru");
  ketik(*ed, "Kode Supplier", "S9");
  vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_F8);
  jawab("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().size() == 3u; }));
  EXPECT_TRUE(baris_punya(list.grid().rows()[0], "S9"));
  EXPECT_EQ(vrtest::query_value("SELECT nama FROM supplier WHERE kode='S9'"), "PT Baru");
  insert_f_master_supplier = saved_hak;
}

TEST_F(EditorTest, CashListShowsTheStoredBalanceAfterItsEditorSaved) {
  start("DELETE FROM kas; INSERT INTO kas (kode, nama, saldo) VALUES ('K1', 'KAS 1', 500000), ('K2', 'KAS 2', 100000);");
  const bool saved_hak = edit_f_master_kas;
  edit_f_master_kas = true;
  opener.remove();
  DataKas list;
  vrtest::PenantiMuat muat(list.notifier());
  opener.add(list);
  opener.show_all();
  ASSERT_TRUE(muat.tunggu());
  ASSERT_EQ(list.grid().rows().size(), 2u);
  auto total = [&](double saldo) {
    return vrtest::find<Gtk::Label>(opener, {.label = "Total Kas : 2, Total Saldo : " + double_to_string_formatted_nol(saldo)});
  };
  EXPECT_NE(total(600000), nullptr);

  // K1 (the first row) opened, a cash sale of 100,000 booked on another workstation, the account renamed
  vrtest::send_key(list.grid().view(), GDK_KEY_Return);
  Gtk::Window* ed = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("Edit Kas")) != nullptr; }));
  vrtest::wait_until_drawn(*ed);
  vrtest::exec_sql("INSERT INTO penjualan (kode, tanggal, kode_kas, jumlah, bayar) VALUES "
                   "('PJ-1', CURDATE(), 'K1', 100000, 100000); UPDATE kas SET saldo=saldo+(100000) WHERE kode='K1'");
  ketik(*ed, "Nama Kas", "KAS UTAMA");
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_F8);
  jawab("Sukses", "OK");
  ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Edit Kas") == nullptr; }));
  ASSERT_TRUE(vrtest::run_until([&] { return total(700000) != nullptr; })) << "the total follows the stored balance";
  const BarisGrid& row = list.grid().rows()[0];
  EXPECT_TRUE(baris_punya(row, "KAS UTAMA"));
  EXPECT_TRUE(baris_punya(row, double_to_string_formatted(600000)));
  EXPECT_EQ(vrtest::query_value("SELECT saldo FROM kas WHERE kode='K1'"), "600000.00");
  vrtest::save_png(opener, "daftar_kas_sesudah_edit");
  edit_f_master_kas = saved_hak;
}

// A supplier added in the list's editor and opened again from that list (not read again since) is
// compared with what its save stored: changed on another workstation meanwhile, its edit is refused
// and stores nothing; unchanged, the edit saves.
TEST_F(EditorTest, ANewSupplierOpenedAgainFromTheListIsComparedWithWhatItsSaveStored) {
  start("INSERT INTO supplier (kode, nama) VALUES ('S1', 'CV Pangan');");
  kode_supplier_otomatis = false;
  const bool saved_insert = insert_f_master_supplier, saved_edit = edit_f_master_supplier;
  insert_f_master_supplier = edit_f_master_supplier = true;
  DataSupplier list;
  tampilkan(opener, list);
  const auto& peta = *list.notifier().jenis<JenisSupplier>().peta_sidik;
  Gtk::Window* ed = nullptr;
  auto buka = [&](const char* tombol) {
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(list, {.tooltip = tombol})));
    ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("Edit Supplier")) != nullptr; }));
    vrtest::wait_until_drawn(*ed);
  };
  for (const char* kode : {"S8", "S9"}) {
    buka("Data baru");
    ketik(*ed, "Nama Supplier", "PT Baru");
    ketik(*ed, "Kode Supplier", kode);
    vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_F8);
    jawab("Sukses", "NO");
    ASSERT_TRUE(vrtest::run_until([&] { return peta.count(kode) == 1; }));
  }
  vrtest::exec_sql("UPDATE supplier SET alamat='Jl. Lain' WHERE kode='S9'");  // another workstation

  struct Kasus {
    const char* kode;
    const char* judul;  // the dialog the save ends in
    const char* pesan;
    const char* nama;   // stored afterwards
  };
  for (const Kasus& k : {Kasus{"S9", "Error", "Supplier S9 sudah diubah di komputer lain", "PT Baru"},
                         Kasus{"S8", "Sukses", "Edit data sukses", "PT Baru Sekali"}}) {
    SCOPED_TRACE(k.kode);
    const auto& rows = list.grid().rows();
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const BarisGrid& r) { return baris_punya(r, k.kode); });
    ASSERT_NE(at, rows.end());
    list.grid().set_selected_index(int(at - rows.begin()));
    buka("Edit data");
    ketik(*ed, "Nama Supplier", "PT Baru Sekali");
    vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_F8);
    const std::string teks = jawab(k.judul, "OK");
    EXPECT_NE(teks.find(k.pesan), std::string::npos) << teks;
    EXPECT_EQ(vrtest::query_value(std::string("SELECT nama FROM supplier WHERE kode='") + k.kode + "'"), k.nama);
    if (vrtest::find_window("Edit Supplier")) {
      vrtest::send_key(entry(*ed, "Nama Supplier"), GDK_KEY_Escape);
      jawab("Confirm", "Yes");
    }
    ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Edit Supplier") == nullptr; }));
  }
  EXPECT_EQ(vrtest::query_value("SELECT alamat FROM supplier WHERE kode='S9'"), "Jl. Lain");
  insert_f_master_supplier = saved_insert;
  edit_f_master_supplier = saved_edit;
}

}  // namespace
