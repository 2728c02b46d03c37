// The floor plan and the room editor's batch through the real gateway path on MariaDB: the relay
// (mode "mysql5") and, for the table a sale occupies, the web gateway stand-in (mode "web").
#include <optional>

#include "gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/dataroom/data_room_change_notifier.h"
#include "screens/dataroom/tambah_room.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/simpan_penjualan.h"
#include "screens/transaksi/tambah_penjualan.h"
#include "support/setting_env.h"

namespace gatewaytest {
namespace {

// Seed rows for the tests below. The branches go in with 02 first and sort differently by name
// (ANGGREK, MELATI) than by code, so a test can tell which order was used. Branch 01 has two rooms
// and branch 02 has one, which separates the full list from a branch's own. The starting positions
// are the base of the drag sums in the layout test.
const char* kDenah =
    "insert into cabang (kode,nama,alamat) values ('02','ANGGREK','Jl. B'),('01','MELATI','Jl. A');"
    "insert into tiperoom (kode,jenis) values ('VIP','ROOM'),('Teras','TABLE');"
    "insert into room (kode,jenis,tipe,nomor,kiri,atas,lokasi_cabang) values "
    "('01_TABLE_1','TABLE','Teras','1',10,20,'01'),('01_ROOM_A','ROOM','VIP','A',150,0,'01'),"
    "('02_TABLE_1','TABLE','','1',0,0,'02');"
    "insert into pelanggan (kode,nama) values ('P1','Budi');";

class DataRoomDb : public GatewayTest {
 protected:
  // Taken when the fixture object is built, before the test body runs. The branch code is a
  // global, so a test's value would otherwise carry over into the next test.
  std::string saved_cabang = kode_cabang;
  void TearDown() override {
    kode_cabang = saved_cabang;
    kode_cabang_sebelumnya = "";
    GatewayTest::TearDown();
  }
  // Builds a notifier and runs the loop until its first load is over. The error handler can only
  // be attached after construction, so it hears what is emitted from then on. It keeps the raw
  // pointer: the vector has to live as long as the notifier can emit.
  static std::unique_ptr<DataRoomChangeNotifier> muat(std::vector<std::string>* errors = nullptr) {
    auto n = std::make_unique<DataRoomChangeNotifier>();
    if (errors) n->signal_error().connect([errors](const std::string& e) { errors->push_back(e); });
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value; after a timeout the test goes on with an unfinished load.
    EXPECT_TRUE(vrtest::loop_until([&] { return !n->isLoading; }, std::chrono::seconds(20)));
    return n;
  }
  // Waits for a save, delete or reload. It relies on the call before it having already set
  // isLoading, else it returns at once.
  static void tunggu(DataRoomChangeNotifier& n) {
    EXPECT_TRUE(vrtest::loop_until([&] { return !n.isLoading; }, std::chrono::seconds(20)));
  }
};

TEST_F(DataRoomDb, AllBranchSetupTakesTheFirstBranchByNameAndWritesIt) {
  settingtest::ConfigDir config;
  start("mysql5", kDenah);
  kode_cabang = "SEMUA";
  kode_cabang_sebelumnya = "02";
  std::vector<std::string> errors;
  auto n = muat(&errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(kode_cabang, "02");  // ANGGREK comes before MELATI
  EXPECT_EQ(kode_cabang_sebelumnya, "");
  // Polled, since the end of loading alone is not taken as proof that the setting has reached the
  // file.
  ASSERT_TRUE(vrtest::loop_until([&] { return config.text().find("kode_cabang = 02") != std::string::npos; }));
  // Rooms of both branches are loaded; room_cabang() below narrows them to the single one of
  // branch 02.
  EXPECT_EQ(n->list_room.size(), 3u);
  EXPECT_EQ(n->list_tiperoom.size(), 2u);
  ASSERT_EQ(n->list_pelanggan.size(), 1u);
  EXPECT_EQ(n->list_pelanggan[0].nama, "Budi");
  ASSERT_EQ(n->room_cabang().size(), 1u);
  EXPECT_FALSE(n->desain_mode);
}

TEST_F(DataRoomDb, LayoutSaveAndDeleteLandInTheTable) {
  start("mysql5", kDenah);
  kode_cabang = "01";
  auto n = muat();
  n->set_desain_mode(true);
  // The arguments are offsets, and a position stops at zero: 10 + 12.3 gives 22.30, while 20 - 50
  // would be -30 and is stored as 0.00. The room below goes from 150,0 to 180.00,40.50.
  n->geser("01_TABLE_1", 12.3, -50);
  n->geser("01_ROOM_A", 30, 40.5);
  n->simpantataletak();
  tunggu(*n);
  EXPECT_FALSE(n->tataletak_berubah);
  EXPECT_EQ(vrtest::query_sql("select kode,kiri,atas from room order by kode"),
            (vrtest::Rows{{"01_ROOM_A", "180.00", "40.50"}, {"01_TABLE_1", "22.30", "0.00"}, {"02_TABLE_1", "0.00", "0.00"}}));

  n->hapusroom("01_ROOM_A");
  tunggu(*n);
  EXPECT_EQ(vrtest::query_value("select count(*) from room"), "2");
  EXPECT_EQ(n->cari_room("01_ROOM_A"), nullptr);

  // the database refuses: the plan stays as it was and says why
  std::vector<std::string> errors;
  n->signal_error().connect([&](const std::string& e) { errors.push_back(e); });
  vrtest::exec_sql("drop table room");
  // A fresh move, so that there is an unsaved change when the save fails.
  n->geser("01_TABLE_1", 1, 1);
  n->simpantataletak();
  tunggu(*n);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("room"), std::string::npos) << errors[0];
  // The flag stays set after a failed save, so the moved layout still counts as unsaved.
  EXPECT_TRUE(n->tataletak_berubah);
  n->hapusroom("01_TABLE_1");
  tunggu(*n);
  EXPECT_EQ(errors.size(), 2u);
  // A refused delete leaves the room in memory too, unlike the successful one above.
  EXPECT_NE(n->cari_room("01_TABLE_1"), nullptr);
}

TEST_F(DataRoomDb, EditorBatchInsertsRenamesAndAddsOnlyNewTypes) {
  start("mysql5", kDenah);
  auto kirim = [](const std::string& batch) { return send(batch, true); };
  std::vector<TipeRoom> tipe{{"VIP", "ROOM"}, {"Teras", "TABLE"}};
  // "vip" is known (for the other kind, too): not offered for tables, not written again
  EXPECT_TRUE(opsi_tipe_room(tipe, "TABLE", "").size() == 1 && opsi_tipe_room(tipe, "TABLE", "")[0].kode == "Teras");
  // The code is built from branch, kind and number: 01, TABLE and 7 give 01_TABLE_7. The note
  // carries both kinds of quote, which must come back from the table unchanged.
  SimpanRoom baru = siapkan_simpan_room(Room{}, {"TABLE", "VIP", false, "7", "dekat \"jendela\" d'pojok"}, true, "", "01");
  EXPECT_FALSE(baru.tipe_baru);
  ASSERT_EQ(kirim(baru.batch.teks()), "OK");
  EXPECT_EQ(vrtest::query_sql("select jenis,tipe,nomor,keterangan,kiri,atas,lokasi_cabang from room where kode='01_TABLE_7'"),
            (vrtest::Rows{{"TABLE", "VIP", "7", "dekat \"jendela\" d'pojok", "0.00", "0.00", "01"}}));

  // the number changes the code; the row is found by its old one; a new type comes with it
  Room lama = baru.room;
  // Changed only in memory; the stored row still has 0.
  lama.kiri = 55;
  SimpanRoom edit = siapkan_simpan_room(lama, {"TABLE", "Lesehan", true, "8", ""}, false, "01_TABLE_7", "01");
  EXPECT_EQ(edit.room.kode, "01_TABLE_8");
  EXPECT_EQ(edit.room.kiri, 55);  // the position is the plan's, not the editor's
  ASSERT_EQ(kirim(edit.batch.teks()), "OK");
  // No row under the old code and one under the new show that the row was renamed and not copied.
  EXPECT_EQ(vrtest::query_value("select count(*) from room where kode='01_TABLE_7'"), "0");
  EXPECT_EQ(vrtest::query_value("select nomor from room where kode='01_TABLE_8'"), "8");
  EXPECT_EQ(vrtest::query_sql("select kode,jenis from tiperoom where kode='Lesehan'"), (vrtest::Rows{{"Lesehan", "TABLE"}}));

  // an empty type is no new type; a taken code is refused as a whole
  SimpanRoom dobel = siapkan_simpan_room(Room{}, {"TABLE", "", true, "8", ""}, true, "", "01");
  EXPECT_EQ(dobel.batch.teks().find("tiperoom"), std::string::npos);
  EXPECT_NE(kirim(dobel.batch.teks()), "OK");
}

// A table sale in web mode marks the table through the sale core; the plan's reload shows it.
TEST_F(DataRoomDb, TheSaleOfATableShowsOnThePlanAfterTheReload) {
  start("web", kDenah + std::string("insert into barang (kode,nama,satuan,harga_toko,toko) values ('B1','Teh','GLS',5000,100);"));
  kode_cabang = "01";
  stok_boleh_minus = true;
  proteksi_harga_jual = "Non Aktiv";
  // Loaded before the sale, so this plan knows nothing of it until the reload further down.
  auto n = muat();
  ASSERT_EQ(n->room_cabang().size(), 2u);

  TambahPenjualanChangeNotifier m("[baru]");
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading; }, std::chrono::seconds(20)));
  // Ties the sale to the table; the checks at the end look up the same code.
  m.kode_room = "01_TABLE_1";
  Barang teh;
  teh.kode = "B1", teh.nama = "Teh", teh.satuan = "GLS", teh.harga_toko = 5000;
  m.input_item_penjualan(teh, {}, kPenjualanToko);
  m.kalkulasikan(0);
  // Filled by either the error or the success callback; while it is empty, the save has not ended.
  std::optional<std::string> hasil;
  // The second callback stands in for the payment dialog: it answers at once with exactly the
  // total as paid and no change, so the save runs through without a user.
  SimpanPenjualan s({[&](const std::string& j, const std::string& p) { hasil = j + ": " + p; },
                     [](double total, double, double, const std::string&, SimpanPembayaranOnline, auto done) {
                       done("<status>sukses</status><bayar>" + double_to_string_english(total) +
                            "</bayar><kembali>0</kembali><visa>UANG PAS</visa>");
                     },
                     [&](const std::string&) { hasil = "sukses"; }, [] {}});
  s.simpan(m, false, {"Budi", "", ""});
  ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
  ASSERT_EQ(*hasil, "sukses");

  n->generateEmployeeList();
  tunggu(*n);
  // Looked up after the reload, so that it reads the newly loaded room.
  const Room& meja = *n->cari_room("01_TABLE_1");
  EXPECT_EQ(meja.no_faktur, m.penjualan.kode);
  // The name comes from the customer details given to simpan(); no customer was picked on the sale
  // form.
  EXPECT_EQ(teks_status(meja), "Budi");
  EXPECT_TRUE(status_berjalan(meja));
}

}  // namespace
}  // namespace gatewaytest
