// The floor plan in a real window over the test database (relay, mode "mysql5"): a new table made
// with the editor, a tile dragged and saved, a tap that opens the sale form and the reload after
// it, and the rights that guard both.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "db/gateway_fixture.h"
#include "editor_fixture.h"
#include "global/config.h"
#include "global/login_values.h"
#include "screens/databarang/data_barang_view.h"
#include "screens/dataroom/data_room_view.h"
#include "support/penanti_muat.h"
#include "screens/transaksi/form_pembayaran_view.h"
#include "screens/transaksi/tambah_penjualan_view.h"

namespace {

using vrtest::query_sql;

// What the plan handed the sale form.
struct Panggilan {
  std::string no_faktur, jenis;
  std::shared_ptr<DaftarPenjualan> daftar;
  std::optional<Room> room;
  std::function<void()> selesai;
};

// Mouse events straight to the canvas, in its own coordinates.
void mouse(Gtk::Widget& w, GdkEventType type, double x, double y) {
  GdkEvent* e = gdk_event_new(type);
  if (type == GDK_MOTION_NOTIFY) {
    e->motion.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
    e->motion.x = x, e->motion.y = y;
    e->motion.state = GDK_BUTTON1_MASK;
  } else {
    e->button.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
    e->button.x = x, e->button.y = y;
    e->button.button = 1;
  }
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}
void tap(Gtk::Widget& w, double x, double y) {
  mouse(w, GDK_BUTTON_PRESS, x, y);
  mouse(w, GDK_BUTTON_RELEASE, x, y);
}

class DataRoomUi : public editortest::EditorTest {
 protected:
  bool hak[5] = {insert_f_master_barang_qty, edit_f_master_barang_qty, hapus_f_master_barang_qty,
                 insert_f_penjualan_toko, edit_f_penjualan_toko};
  std::vector<Panggilan> panggilan;
  int muat = 0;  // loads sent
  DataRoom* plan = nullptr;

  void SetUp() override { beri_hak(true); }
  void TearDown() override {
    insert_f_master_barang_qty = hak[0], edit_f_master_barang_qty = hak[1], hapus_f_master_barang_qty = hak[2];
    insert_f_penjualan_toko = hak[3], edit_f_penjualan_toko = hak[4];
    EditorTest::TearDown();
  }
  static void beri_hak(bool v) {
    insert_f_master_barang_qty = edit_f_master_barang_qty = hapus_f_master_barang_qty = v;
    insert_f_penjualan_toko = edit_f_penjualan_toko = v;
  }
  void buka(const std::string& fixture) {
    start(fixture);
    kode_cabang = "01";
    opener.remove();
    auto gateway = sender();
    plan = Gtk::make_managed<DataRoom>(
        [this, gateway](const std::string& text, bool execute, ServerReply done) {
          if (!execute) ++muat;
          gateway(text, execute, std::move(done));
        },
        [this](Gtk::Widget&, const std::string& no_faktur, const std::string& jenis,
               std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room, std::function<void()> selesai) {
          panggilan.push_back({no_faktur, jenis, std::move(daftar), std::move(room), std::move(selesai)});
        });
    opener.add(*plan);
    opener.show_all();
    ASSERT_TRUE(vrtest::run_until([&] { return !plan->notifier().isLoading; }, std::chrono::seconds(10)));
    vrtest::pump(std::chrono::milliseconds(100));
  }
  Gtk::Button* tombol(const std::string& label) { return vrtest::find<Gtk::Button>(opener, {.label = label}); }
};

TEST_F(DataRoomUi, NewTableInAnEmptyBranchLandsWithItsCodeAndNewType) {
  buka("insert into tiperoom (kode,jenis) values ('VIP','ROOM');"
       "insert into cabang (kode,nama) values ('01','PUSAT');"
       "insert into room (kode,jenis,nomor,lokasi_cabang) values ('02_TABLE_1','TABLE','1','02')");
  EXPECT_TRUE(plan->notifier().desain_mode);  // branch 01 has no tile yet
  EXPECT_EQ(tombol("Order langsung"), nullptr);
  vrtest::save_png(opener, "data_room_kosong");

  ASSERT_TRUE(vrtest::click(*tombol("Table Baru")));
  Gtk::Window* ed = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("TAMBAH TABLE")) != nullptr; }));
  vrtest::wait_until_drawn(*ed);
  ketik(*ed, "Tipe Room", "Lesehan");
  // no number: refused under the field, nothing sent
  vrtest::send_key(entry(*ed, "Nomor Room"), GDK_KEY_F8);
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_NE(vrtest::find_window("TAMBAH TABLE"), nullptr);
  EXPECT_NE(vrtest::find<Gtk::Label>(*ed, {.label = "Nomor table harus diisi"}), nullptr);
  EXPECT_EQ(terkirim, 0);
  ketik(*ed, "Nomor Room", "7");
  vrtest::send_key(entry(*ed, "Nomor Room"), GDK_KEY_F8);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("TAMBAH TABLE") == nullptr; }));

  EXPECT_EQ(query_sql("select kode,jenis,tipe,nomor,kiri,atas,lokasi_cabang from room where lokasi_cabang='01'"),
            (vrtest::Rows{{"01_TABLE_7", "TABLE", "Lesehan", "7", "0.00", "0.00", "01"}}));
  EXPECT_EQ(query_sql("select kode,jenis from tiperoom order by id"), (vrtest::Rows{{"VIP", "ROOM"}, {"Lesehan", "TABLE"}}));
  EXPECT_EQ(terkirim, 1);
  // back on the plan as the selected tile, with its buttons
  const Room* r = plan->notifier().cari_room("01_TABLE_7");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->selected);
  auto* edit = vrtest::find<Gtk::Button>(opener, {.name = "edit_room"});
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->get_tooltip_text(), "Edit table");
  EXPECT_EQ(plan->notifier().list_tiperoom.back().kode, "Lesehan");
  vrtest::pump(std::chrono::milliseconds(100));
  vrtest::save_png(opener, "data_room_desain");

  // the same number again: the database refuses, the editor stays open and the plan keeps what
  // it had (no second tile, no unsaved type in the list)
  ASSERT_TRUE(vrtest::click(*tombol("Table Baru")));
  ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("TAMBAH TABLE")) != nullptr; }));
  vrtest::wait_until_drawn(*ed);
  ketik(*ed, "Tipe Room", "Bar");
  ketik(*ed, "Nomor Room", "7");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_EQ(jawab("Error", "OK"), "Error|Kode '01_TABLE_7' sudah ada di tabel room; tidak ada yang disimpan|OK|");
  EXPECT_NE(vrtest::find_window("TAMBAH TABLE"), nullptr);
  vrtest::send_key(entry(*ed, "Nomor Room"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("TAMBAH TABLE") == nullptr; }));
  EXPECT_EQ(plan->notifier().room_cabang().size(), 1u);
  EXPECT_EQ(plan->notifier().list_tiperoom.back().kode, "Lesehan");
  EXPECT_EQ(vrtest::query_value("select count(*) from tiperoom"), "2");
}

TEST_F(DataRoomUi, DragAndSimpanWriteThePositionOfTheMovedTileOnly) {
  buka("insert into room (kode,jenis,nomor,kiri,atas,lokasi_cabang) values "
       "('01_TABLE_1','TABLE','1',10,10,'01'),('01_TABLE_2','TABLE','2',300,10,'01')");
  auto& denah = plan->denah();
  // normal mode: a drag moves nothing
  mouse(denah, GDK_BUTTON_PRESS, 50, 50);
  mouse(denah, GDK_MOTION_NOTIFY, 150, 150);
  mouse(denah, GDK_BUTTON_RELEASE, 150, 150);
  EXPECT_EQ(plan->notifier().cari_room("01_TABLE_1")->kiri, 10);
  EXPECT_TRUE(panggilan.empty());  // and a drag is no tap
  EXPECT_EQ(tombol("Simpan"), nullptr);
  EXPECT_EQ(vrtest::find<Gtk::MenuButton>(opener, {.name = "outlet"}), nullptr);  // web mode only

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(opener, {.name = "mode"})));
  ASSERT_TRUE(plan->notifier().desain_mode);
  mouse(denah, GDK_BUTTON_PRESS, 50, 50);
  mouse(denah, GDK_MOTION_NOTIFY, 70, 60);
  mouse(denah, GDK_MOTION_NOTIFY, 130.5, 0);  // past the top edge: stops at 0
  mouse(denah, GDK_BUTTON_RELEASE, 130.5, 0);
  vrtest::pump(std::chrono::milliseconds(100));
  vrtest::save_png(opener, "data_room_digeser");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(opener, {.name = "simpan"})));
  ASSERT_TRUE(vrtest::run_until([&] { return !plan->notifier().tataletak_berubah; }));
  EXPECT_EQ(query_sql("select kode,kiri,atas from room order by kode"),
            (vrtest::Rows{{"01_TABLE_1", "90.50", "0.00"}, {"01_TABLE_2", "300.00", "10.00"}}));
  EXPECT_EQ(batch_terakhir.find("01_TABLE_2"), std::string::npos);
  EXPECT_EQ(vrtest::find<Gtk::Button>(opener, {.name = "simpan"}), nullptr);
}

TEST_F(DataRoomUi, TapOpensTheSaleFormForTheTableAndTheReloadShowsItsSale) {
  buka("insert into cabang (kode,nama) values ('01','PUSAT');"
       "insert into pelanggan (kode,nama) values ('P1','Budi');"
       "insert into room (kode,jenis,nomor,kiri,atas,lokasi_cabang) values "
       "('01_TABLE_1','TABLE','1',10,10,'01'),('01_ROOM_A','ROOM','A',200,10,'01')");
  vrtest::save_png(opener, "data_room_normal");
  const int muat_awal = muat;
  tap(plan->denah(), 60, 60);
  ASSERT_EQ(panggilan.size(), 1u);
  const Panggilan& p = panggilan[0];
  EXPECT_EQ(p.no_faktur, "[baru]");
  EXPECT_EQ(p.jenis, "PENJUALAN TOKO");
  ASSERT_TRUE(p.room.has_value());
  EXPECT_EQ(p.room->kode, "01_TABLE_1");
  EXPECT_EQ(p.daftar->pelanggan.size(), 1u);
  EXPECT_EQ(p.daftar->cabang.size(), 1u);
  EXPECT_EQ(p.daftar->room.size(), 2u);
  EXPECT_TRUE(plan->notifier().cari_room("01_TABLE_1")->selected);

  // while the form is open the sale is stored, marking the table the way the sale core does
  vrtest::exec_sql("update room set no_faktur='PJT-010125-001',nama_pelanggan='Budi' where kode='01_TABLE_1'");
  p.selesai();
  ASSERT_TRUE(vrtest::run_until([&] { return muat == muat_awal + 1 && !plan->notifier().isLoading; }));
  const Room& meja = *plan->notifier().cari_room("01_TABLE_1");
  EXPECT_EQ(teks_status(meja), "Budi");
  EXPECT_EQ(meja.no_faktur, "PJT-010125-001");
  vrtest::pump(std::chrono::milliseconds(300));
  vrtest::save_png(opener, "data_room_terisi");

  // the occupied table opens its own sale; "Order langsung" a sale without a room
  tap(plan->denah(), 60, 60);
  ASSERT_EQ(panggilan.size(), 2u);
  EXPECT_EQ(panggilan[1].no_faktur, "PJT-010125-001");
  ASSERT_TRUE(vrtest::click(*tombol("Order langsung")));
  ASSERT_EQ(panggilan.size(), 3u);
  EXPECT_EQ(panggilan[2].no_faktur, "[baru]");
  EXPECT_FALSE(panggilan[2].room.has_value());
  EXPECT_EQ(plan->notifier().posisi_order, "order-langsung");
  EXPECT_FALSE(plan->notifier().cari_room("01_TABLE_1")->selected);
}

// An occupied table shows its customer's name from the start when the tile holds it, standing
// still; only a name wider than the tile scrolls. A room's status line never scrolls.
TEST_F(DataRoomUi, ANameTheTileHoldsStandsStillFromItsStartAndOnlyALongerOneScrolls) {
  buka("insert into room (kode,jenis,nomor,kiri,atas,lokasi_cabang,no_faktur,nama_pelanggan) values "
       "('01_TABLE_1','TABLE','1',10,10,'01','PJT-1','Nur Hidayati'),"
       "('01_TABLE_2','TABLE','2',130,10,'01','PJT-2','Budi'),"
       "('01_TABLE_3','TABLE','3',250,10,'01','PJT-3','Nur Hidayati Kusumawardani'),"
       "('01_ROOM_4','ROOM','4',370,10,'01','PJT-4','Nur Hidayati Kusumawardani Putri Lestari')");
  // the status line of each tile, as drawn
  auto garis = [&](double kiri, double lebar) {
    auto shot = Gdk::Pixbuf::create(plan->denah().get_window(), int(kiri) + 10, 20, int(lebar) - 20, 20);
    std::string px;
    for (int y = 0; y < shot->get_height(); ++y)
      px.append(reinterpret_cast<const char*>(shot->get_pixels() + y * shot->get_rowstride()),
                std::size_t(shot->get_width() * shot->get_n_channels()));
    return px;
  };
  struct Tile {
    double kiri, lebar;
    bool jalan;
  };
  const Tile tiles[] = {{10, 110, false}, {130, 110, false}, {250, 110, true}, {370, 200, false}};
  std::vector<std::string> awal;
  for (const Tile& t : tiles) awal.push_back(garis(t.kiri, t.lebar));
  vrtest::pump(std::chrono::milliseconds(400));  // the scrolling line moves 12 pixels meanwhile
  vrtest::save_png(opener, "data_room_nama");
  for (std::size_t i = 0; i < std::size(tiles); ++i)
    EXPECT_EQ(garis(tiles[i].kiri, tiles[i].lebar) != awal[i], tiles[i].jalan) << "tile " << i + 1;
}

TEST_F(DataRoomUi, WithoutRightsNoSaleOpensAndNoTileChanges) {
  buka("insert into room (kode,jenis,nomor,kiri,atas,lokasi_cabang) values ('01_TABLE_1','TABLE','1',10,10,'01')");
  beri_hak(false);
  tap(plan->denah(), 60, 60);
  EXPECT_NE(jawab("Error", "OK").find("Tidak Ada Akses"), std::string::npos);
  EXPECT_TRUE(panggilan.empty());

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(opener, {.name = "mode"})));
  EXPECT_FALSE(tombol("Table Baru")->get_sensitive());
  mouse(plan->denah(), GDK_BUTTON_PRESS, 50, 50);
  mouse(plan->denah(), GDK_MOTION_NOTIFY, 150, 150);
  mouse(plan->denah(), GDK_BUTTON_RELEASE, 150, 150);
  EXPECT_EQ(plan->notifier().cari_room("01_TABLE_1")->kiri, 10);
  tap(plan->denah(), 60, 60);  // selects: the delete button shows but refuses
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(opener, {.name = "hapus_room"})));
  EXPECT_NE(jawab("Error", "OK").find("Tidak Ada Akses"), std::string::npos);
  EXPECT_EQ(vrtest::query_value("select count(*) from room"), "1");
}

// The whole way in web mode, where the sale marks its table: a tap opens the real sale form for
// the table, a scanned item is paid, and the plan shows the table's sale when the form has closed.
class DataRoomWeb : public gatewaytest::GatewayTest {
 protected:
  bool hak = insert_f_penjualan_toko, hak_ubah = edit_f_penjualan_toko, hak_room = edit_f_master_barang_qty;
  void TearDown() override {
    insert_f_penjualan_toko = hak, edit_f_penjualan_toko = hak_ubah, edit_f_master_barang_qty = hak_room;
    kode_cabang = "";
    GatewayTest::TearDown();
  }
  // The plan in `win`, shown once its first load has ended.
  DataRoom* denah(Gtk::Window& win) {
    applyTheme("dark");
    win.set_default_size(1400, 860);
    auto* plan = Gtk::make_managed<DataRoom>();
    win.add(*plan);
    win.show_all();
    vrtest::wait_until_drawn(win);
    EXPECT_TRUE(vrtest::run_until([&] { return !plan->notifier().isLoading; }, std::chrono::seconds(20)));
    return plan;
  }
  // Outlet C01 with table 1 and tea at 5,000 a glass, a cashier who may sell.
  void mulai_jual() {
    start("web",
          "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,toko) values "
          "('B1','899001','Teh','GLS',700,5000,100);"
          "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,0);"
          "insert into cabang (kode,nama) values ('C01','Pusat');"
          "insert into room (kode,jenis,nomor,kiri,atas,lokasi_cabang) values ('C01_TABLE_1','TABLE','1',10,10,'C01')");
    kode_cabang = "C01";
    stok_boleh_minus = false;
    proteksi_harga_jual = "Non Aktiv";
    insert_f_penjualan_toko = true;
  }
  // The sale form a tap on the plan's first tile opened, once it has loaded.
  static TambahPenjualan* buka_meja(DataRoom& plan) {
    tap(plan.denah(), 60, 60);
    Gtk::Window* w = nullptr;
    EXPECT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Penjualan")) != nullptr; }));
    auto* f = dynamic_cast<TambahPenjualan*>(w);
    EXPECT_TRUE(f && vrtest::run_until([&] { return !f->model().isLoading; }, std::chrono::seconds(20)));
    return f;
  }
  // 5,000 typed into the payment form and Enter.
  static void bayar() {
    Gtk::Window* b = nullptr;
    ASSERT_TRUE(vrtest::run_until([&] { return (b = vrtest::find_window("Pembayaran")) != nullptr; }));
    auto* form = dynamic_cast<FormPembayaran*>(b);
    vrtest::wait_until_drawn(*form);
    ASSERT_TRUE(vrtest::type_text(form->isian_bayar().entry(), "5000"));
    vrtest::send_key(form->isian_bayar().entry(), GDK_KEY_Return);
  }
  // A new sale of a glass of tea on the plan's first tile, paid: its number, once the emptied form
  // went back to the plan (without a question).
  static std::string jual_di_meja(DataRoom& plan) {
    TambahPenjualan* f = buka_meja(plan);
    if (!f) return "";
    EXPECT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }, std::chrono::seconds(20)));
    const std::string K = f->model().penjualan.kode;
    EXPECT_TRUE(vrtest::type_text(f->grid().input(), "899001"));
    vrtest::send_key(f->grid().input(), GDK_KEY_Return);
    EXPECT_TRUE(vrtest::run_until([&] { return f->model().listitempenjualan.size() == 1; }, std::chrono::seconds(20)));
    vrtest::send_key(f->grid().input(), GDK_KEY_F8);
    bayar();
    EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "YES"), "Penyimpanan data sukses"));
    EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Penjualan") == nullptr; }, std::chrono::seconds(5)));
    EXPECT_EQ(vrtest::find_window("Confirm"), nullptr);
    return K;
  }
};

TEST_F(DataRoomWeb, ATableSoldThroughTheSaleFormShowsItsSaleOnThePlan) {
  mulai_jual();
  Gtk::Window win;
  auto* plan = denah(win);
  EXPECT_NE(vrtest::find<Gtk::MenuButton>(win, {.name = "outlet"}), nullptr);

  const std::string K = jual_di_meja(*plan);
  ASSERT_FALSE(K.empty());
  ASSERT_TRUE(vrtest::run_until(
      [&] {
        const Room* r = plan->notifier().cari_room("C01_TABLE_1");
        return !plan->notifier().isLoading && r && r->no_faktur == K;
      },
      std::chrono::seconds(20)));
  EXPECT_EQ(teks_status(*plan->notifier().cari_room("C01_TABLE_1")), "No. " + K);
  EXPECT_EQ(vrtest::query_value("select no_faktur from room where kode='C01_TABLE_1'"), K);
  vrtest::pump(std::chrono::milliseconds(300));
  vrtest::save_png(win, "data_room_web_terjual");
}

// Two workstations on one floor plan: the second opened the plan and picked table 1 to edit while
// it was free; the first sells on it, opens its sale again from the tile, and then the second
// gives the table number 10 (the sale goes along). The first's "Checkout", from the form that took
// the table's old code, frees table 10 and its plan shows it free.
TEST_F(DataRoomWeb, ACheckoutFreesItsTableRenumberedWhileTheSaleWasOpen) {
  mulai_jual();
  edit_f_penjualan_toko = edit_f_master_barang_qty = true;
  Gtk::Window kasir, desain;
  auto* plan = denah(kasir);
  auto* lain = denah(desain);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(desain, {.name = "mode"})));
  tap(lain->denah(), 60, 60);
  ASSERT_NE(vrtest::find<Gtk::Button>(desain, {.name = "edit_room"}), nullptr);

  // a sale parked on table 1, opened again from its tile
  const std::string K = jual_di_meja(*plan);
  ASSERT_FALSE(K.empty());
  ASSERT_TRUE(vrtest::run_until(
      [&] { return !plan->notifier().isLoading && plan->notifier().cari_room("C01_TABLE_1")->no_faktur == K; },
      std::chrono::seconds(20)));
  TambahPenjualan* f = buka_meja(*plan);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->model().penjualan.kode, K);

  // the other workstation's editor, opened from the tile it picked while the table was free
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(desain, {.name = "edit_room"})));
  Gtk::Window* ed = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("EDIT TABLE")) != nullptr; }));
  vrtest::wait_until_drawn(*ed);
  auto* nomor = vrtest::find<Gtk::Entry>(*ed, {.name = "Nomor Room"});
  ASSERT_NE(nomor, nullptr);
  nomor->set_text("");
  ASSERT_TRUE(vrtest::type_text(*nomor, "10"));
  vrtest::save_png(*ed, "data_room_nomor_baru");
  vrtest::send_key(*nomor, GDK_KEY_F8);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("EDIT TABLE") == nullptr; }, std::chrono::seconds(20)));
  EXPECT_EQ(vrtest::query_sql("select kode,no_faktur from room"), (vrtest::Rows{{"C01_TABLE_10", K}}));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.label = "Checkout"})));
  bayar();
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "OK"), "Checkout sukses"));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Penjualan") == nullptr; }, std::chrono::seconds(5)));
  EXPECT_EQ(vrtest::query_sql("select kode,no_faktur from room"), (vrtest::Rows{{"C01_TABLE_10", ""}}));
  ASSERT_TRUE(vrtest::run_until(
      [&] {
        const Room* r = plan->notifier().cari_room("C01_TABLE_10");
        return !plan->notifier().isLoading && r && r->no_faktur.empty();
      },
      std::chrono::seconds(20)));
  vrtest::pump(std::chrono::milliseconds(300));
  vrtest::save_png(kasir, "data_room_web_dilepas");
}

// A user without an outlet (the gateway gave none): the plan and the item list, which show an
// outlet's rooms and stock, say that no outlet is chosen where their outlet shows.
TEST_F(DataRoomWeb, ThePlanAndTheItemListOfNoOutletSaySo) {
  start("web",
        "insert into cabang (kode,nama) values ('C01','Pusat');"
        "insert into room (kode,jenis,nomor,kiri,atas,lokasi_cabang) values ('C01_TABLE_1','TABLE','1',10,10,'C01');"
        "insert into barang (kode,nama,satuan,toko) values ('B1','Teh','GLS',0);"
        "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,0)");
  kode_cabang = "";
  Gtk::Window win;
  denah(win);
  auto* outlet = vrtest::find<Gtk::MenuButton>(win, {.name = "outlet"});
  ASSERT_NE(outlet, nullptr);
  EXPECT_NE(vrtest::find<Gtk::Label>(*outlet, {.label = "Outlet belum dipilih"}), nullptr);
  vrtest::save_png(win, "data_room_tanpa_outlet");

  vrtest::JendelaDaftar<DataBarang> list({.lebar = 1200, .tinggi = 700, .dengan_hitung = false}, "barang");
  ASSERT_TRUE(list.pertama);
  auto* label = vrtest::find<Gtk::Label>(list, {.name = "outlet"});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "Outlet belum dipilih");
  vrtest::save_png(list, "data_barang_tanpa_outlet");
}

}  // namespace
