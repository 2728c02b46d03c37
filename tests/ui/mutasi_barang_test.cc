// The stock transfer list and form in real windows against MariaDB through the relay (mode
// "mysql5"), as a user works them: "Data baru" opens the form, the outlets and sides are chosen,
// Ctrl+F picks an item and then a serial item with its serial, a quantity is typed, "Simpan" and
// "Sukses" start the next transfer, Escape closes the form and the list shows the transfer
// ".TOKO" -> ".GUDANG"; deleting it there puts the stock and the serial back. Then the demo shop
// that ./run.sh sets up: shop stock to the warehouse, each refusal on the way followed as it says,
// and a configuration without separate warehouse stock, whose refusal names the switch.
#include <gtest/gtest.h>

#include <gdkmm/pixbuf.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/switch.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/configuration_saving.h"
#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/databarang/data_barang_view.h"
#include "screens/transaksi/backoffice_mutasi_barang_view.h"
#include "screens/transaksi/tambah_mutasi_barang_view.h"
#include "support/keyring.h"
#include "support/penanti_muat.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

const char* kFixture =
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Gudang Timur');"
    "insert into barang (kode,nama,satuan,toko,gudang,sn,stok_by_ukuran_warna) values "
    "('B1','Beras','KG',10,0,'False','False'),('B2','Radio','PCS',1,0,'True','False');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,kd_cabang,ukuran,warna) values "
    "('B2','SN-1','READY STOK','TOKO','','','');";

std::string stok() {
  return vrtest::query_value("select group_concat(kode,':',toko,'/',gudang order by kode) from barang") + " " +
         vrtest::query_value("select concat(lokasi,'/',lokasi_before) from serialnumber");
}

Gtk::Window* tunggu_jendela(const std::string& title) {
  Gtk::Window* w = nullptr;
  vrtest::run_until([&] { return (w = vrtest::find_window(title)) != nullptr; }, 10s);
  if (w) vrtest::wait_until_drawn(*w);
  vrtest::pump(250ms);  // the load and the focus step after it
  return w;
}

void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(150ms);
  Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height())
      ->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

// Picks the search's row of item `kode` (and, for a serial item, its first serial).
void pilih_barang(TambahMutasiBarang& f, const std::string& kode, bool serial) {
  vrtest::send_key(f.grid().input(), GDK_KEY_f, GDK_CONTROL_MASK);
  auto* cari = dynamic_cast<CariBarang*>(tunggu_jendela("Cari Barang"));
  ASSERT_NE(cari, nullptr);
  const auto& rows = cari->grid().rows();
  auto kode_baris = [](const BarisGrid& r) {
    for (const auto& c : r.cells)
      if (c.columnName == "kode") return c.value;
    return std::string();
  };
  int i = 0;
  while (i < int(rows.size()) && kode_baris(rows[std::size_t(i)]) != kode) ++i;
  ASSERT_LT(i, int(rows.size())) << kode;
  cari->grid().set_selected_index(i);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.name = "Pilih"})));
  if (!serial) return;
  auto* sn = dynamic_cast<CariBarang_SerialNumber*>(tunggu_jendela("Pilih Serial Number"));
  ASSERT_NE(sn, nullptr);
  ASSERT_EQ(sn->grid().rows().size(), 1u);
  snap(*sn, "mutasi_barang_serial");
  // the focus a window manager gives a new window (none runs under Xvfb, and the form took it)
  sn->present();
  ASSERT_TRUE(vrtest::run_until([&] { return sn->grid().view().has_focus(); }));
  sn->grid().view().set_cursor(Gtk::TreeModel::Path("0"));
  vrtest::send_key(sn->grid().view(), GDK_KEY_space);  // tick the row under the cursor
  ASSERT_TRUE(vrtest::run_until([&] { return !sn->grid().selected_rows().empty(); }));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*sn, {.name = "Pilih"})));
}

// The rice, 5 of it typed into its line, and the radio with its serial.
void beras_dan_radio(TambahMutasiBarang& f) {
  pilih_barang(f, "B1", false);
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().jumlah_baris() == 1; }));
  pilih_barang(f, "B2", true);
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().jumlah_baris() == 2; }));
  auto& qty = *dynamic_cast<Gtk::Entry*>(f.grid().sel(0, "__QTY"));
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "5"));
}

class MutasiBarangWindow : public gatewaytest::GatewayTest {
 protected:
  bool saved[4] = {dual_stok, insert_f_bayar_hutang, edit_f_bayar_hutang, hapus_f_bayar_hutang};
  void SetUp() override {
    applyTheme("dark");
    globaltheme().maximized = false;
    start("mysql5", kFixture);
    dual_stok = insert_f_bayar_hutang = hapus_f_bayar_hutang = true;
    edit_f_bayar_hutang = false;
    stok_boleh_minus = false;
  }
  void TearDown() override {
    vrtest::pump(50ms);
    dual_stok = saved[0], insert_f_bayar_hutang = saved[1], edit_f_bayar_hutang = saved[2];
    hapus_f_bayar_hutang = saved[3];
    GatewayTest::TearDown();
  }
};

TEST_F(MutasiBarangWindow, ShopToWarehouseFromTheListAndBackByItsDelete) {
  const std::string sebelum = stok();
  Gtk::Window win;
  win.set_default_size(1300, 760);
  BackofficeMutasiBarang list;
  vrtest::PenantiMuat muat(list.notifier());
  win.add(list);
  win.show_all();
  vrtest::wait_until_drawn(win);
  ASSERT_TRUE(muat.tunggu());
  EXPECT_TRUE(vrtest::find<Gtk::Label>(win, {.label = "atau transfer stok antar lokasi"}));
  EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.name = "Edit data"}), nullptr);  // a saved transfer is not edited

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Data baru"})));
  auto* f = dynamic_cast<TambahMutasiBarang*>(tunggu_jendela("Mutasi Barang"));
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading(); }, 15s));
  const std::string K = f->notifier().kode();
  ASSERT_FALSE(K.empty());
  EXPECT_FALSE(f->grid().get_visible());  // no source side yet

  // outside mode "web" the stock is not kept per outlet: the sides are enough
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Dari"})->set_active_id("TOKO");
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Ke"})->set_active_id("GUDANG");
  EXPECT_EQ(vrtest::find<Gtk::Label>(*f, {.name = "ringkasan"})->get_text(),
            "Memindahkan stok barang dari TOKO ke GUDANG");
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));

  ASSERT_NO_FATAL_FAILURE(beras_dan_radio(*f));
  EXPECT_FALSE(vrtest::type_text(*f->grid().sel(1, "__QTY"), "2"));  // a serial line counts its serials
  snap(*f, "mutasi_barang_form");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Cetak Nota??"));
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading() && f->notifier().kode() != K; }, 15s));
  EXPECT_EQ(f->grid().jumlah_baris(), 0);
  EXPECT_EQ(stok(), "B1:5.00/5.00,B2:0.00/1.00 GUDANG/TOKO");

  // Escape gives the next number back and closes; the list shows the transfer
  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Mutasi Barang") == nullptr; }, 15s));
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().size() == 1 && !list.notifier().menghitung(); }, 15s));
  const auto row = list.grid().rows()[0].cells;
  EXPECT_EQ(row[0].value, K);
  EXPECT_EQ(row[2].value, ".TOKO");
  EXPECT_EQ(row[3].value, ".GUDANG");
  snap(win, "mutasi_barang_list");

  list.grid().set_selected_index(0);
  list.hapus_data_tahap1();
  const auto tanya = vrtest::answer("Hapus Data", "YES");
  // it names the transfer's number, its two places and its date
  EXPECT_TRUE(vrtest::contains(tanya, "Hapus Mutasi Barang : " + K + ", .TOKO, .GUDANG, " + row[1].value + "??"))
      << ::testing::PrintToString(tanya);
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().empty(); }, 15s));
  // the serial is back in the shop, which its side before still names
  EXPECT_EQ(sebelum, "B1:10.00/0.00,B2:1.00/0.00 TOKO/");
  EXPECT_EQ(stok(), "B1:10.00/0.00,B2:1.00/0.00 TOKO/TOKO");
}

// Two sizes of one item: each within its own stock, together over the item's (4 + 2 of 5). The form
// says so before anything is sent, naming the line over what the other leaves; once that line is
// deleted the transfer is stored.
TEST_F(MutasiBarangWindow, SizesOfOneItemShareItsStock) {
  vrtest::exec_sql(
      "insert into barang (kode,nama,satuan,toko,gudang,sn,stok_by_ukuran_warna) values "
      "('B3','Kaos','PCS',5,0,'False','True');"
      "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,kd_cabang) values "
      "('B3','M','Merah',4,0,0,''),('B3','L','Biru',4,0,0,'')");
  Gtk::Window win;
  win.set_default_size(1300, 760);
  win.show_all();
  vrtest::wait_until_drawn(win);
  auto* f = new TambahMutasiBarang(win, "", {});
  buka_halaman_dokumen(f, nullptr);
  vrtest::wait_until_drawn(*f);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading(); }, 15s));
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Dari"})->set_active_id("TOKO");
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Ke"})->set_active_id("GUDANG");
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));

  // Ctrl+F, the item, then its size in the size and colour picker; `qty` typed into its line
  auto pilih_ukuran = [&](const std::string& ukuran, int baris, const std::string& qty) {
    vrtest::send_key(f->grid().input(), GDK_KEY_f, GDK_CONTROL_MASK);
    auto* cari = dynamic_cast<CariBarang*>(tunggu_jendela("Cari Barang"));
    ASSERT_NE(cari, nullptr);
    ASSERT_TRUE(vrtest::run_until([&] { return cari->grid().rows().size() == 3; }, 15s));
    auto kode = [](const BarisGrid& r) {
      for (const auto& c : r.cells)
        if (c.columnName == "kode") return c.value;
      return std::string();
    };
    int i = 0;
    while (i < 3 && kode(cari->grid().rows()[std::size_t(i)]) != "B3") ++i;
    ASSERT_LT(i, 3);
    cari->grid().set_selected_index(i);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.name = "Pilih"})));
    auto* uw = dynamic_cast<CariBarang_UkuranDanWarna*>(tunggu_jendela("Pilih Ukuran & Warna"));
    ASSERT_NE(uw, nullptr);
    int j = 0;
    const auto& rows = uw->grid().rows();
    while (j < int(rows.size()) && rows[std::size_t(j)].cells[0].value != ukuran) ++j;
    ASSERT_LT(j, int(rows.size())) << ukuran;
    uw->grid().set_selected_index(j);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*uw, {.name = "Pilih"})));
    ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == baris + 1; }, 15s));
    auto& e = *dynamic_cast<Gtk::Entry*>(f->grid().sel(baris, "__QTY"));
    e.grab_focus();
    e.set_text("");
    ASSERT_TRUE(vrtest::type_text(e, qty));
    ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().get_visible(); }));
  };
  ASSERT_NO_FATAL_FAILURE(pilih_ukuran("M", 0, "4"));
  ASSERT_NO_FATAL_FAILURE(pilih_ukuran("L", 1, "2"));
  snap(*f, "mutasi_barang_ukuran");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  const auto tolak = vrtest::answer("Error", "OK");
  for (const char* baris :
       {"Kaos|M|Merah, stok tersedia 3, stok yang diisi 4", "Kaos|L|Biru, stok tersedia 1, stok yang diisi 2"})
    EXPECT_TRUE(vrtest::contains(tolak, baris)) << ::testing::PrintToString(tolak);
  EXPECT_EQ(vrtest::query_value("select count(*) from mutasibarang"), "0");

  ASSERT_TRUE(vrtest::click(*f->grid().sel(1, "hapus")));
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1; }));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_value("select concat(toko,'/',gudang) from barang where kode='B3'"), "1.00/4.00");
  EXPECT_EQ(vrtest::query_value("select group_concat(ukuran,':',toko,'/',gudang order by ukuran) from "
                                "stok_per_ukuran_warna where kode_barang='B3'"),
            "L:4.00/0.00,M:0.00/4.00");
  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Mutasi Barang") == nullptr; }, 15s));
}

// ---- the demo shop of ./run.sh ---------------------------------------------------------------

std::string isi_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The demo shop as ./run.sh sets it up: its data (db/demo.sql) and the config.ini that
// scripts/local-shop-config.sh writes, read as the program reads it at start; the demo's cashier
// signed in through the relay in mode "mysql5". No network beyond the loopback.
class MutasiBarangDemo : public gatewaytest::GatewayTest {
 protected:
  std::string dir = vrtest::artifacts_dir() + "/mutasi_barang_demo";
  std::unique_ptr<Gtk::Window> win;

  void SetUp() override {
    applyTheme("dark");
    globaltheme().maximized = false;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string tulis = "VR_PROGRAM_PASSWORD=x '" + vrtest::source_dir() +
                              "/scripts/local-shop-config.sh' varnoretail > '" + dir + "/config.ini'";
    ASSERT_EQ(std::system(tulis.c_str()), 0);
    setenv("VR_CONFIG_DIR", dir.c_str(), 1);
    vrtest::no_keyring();
    std::optional<std::string> dimuat;
    loadconfig([&](const std::string& e) { dimuat = e; });
    ASSERT_TRUE(vrtest::run_until([&] { return dimuat.has_value(); }));
    ASSERT_EQ(*dimuat, "");
    ASSERT_EQ(jenisserver, "mysql5");
    // the fixture's cashier takes the place of the demo's, with the fixture's password
    start("mysql5", "delete from karyawan where kode='kasir';" + isi_file(vrtest::source_dir() + "/db/demo.sql") +
                        "\nupdate karyawan set password=md5('ra\"ha\\\\sia\\''),level='ADMIN' where kode='kasir'");
    insert_f_bayar_hutang = hapus_f_bayar_hutang = true;
  }
  void TearDown() override {
    win.reset();
    vrtest::pump(50ms);
    tunggu_config_tertulis();
    unsetenv("VR_CONFIG_DIR");
    dual_stok = false;
    kode_cabang = "";
    GatewayTest::TearDown();
  }

  // "Data baru" of the transfer list (shown in a window the first time): the form, its number loaded.
  TambahMutasiBarang* data_baru() {
    if (!win) {
      win = std::make_unique<Gtk::Window>();
      win->set_default_size(1200, 700);
      auto* list = Gtk::make_managed<BackofficeMutasiBarang>();
      vrtest::PenantiMuat muat(list->notifier());
      win->add(*list);
      win->show_all();
      vrtest::wait_until_drawn(*win);
      if (!muat.tunggu()) return nullptr;
    }
    if (!vrtest::click(*vrtest::find<Gtk::Button>(*win, {.name = "Data baru"}))) return nullptr;
    auto* f = dynamic_cast<TambahMutasiBarang*>(tunggu_jendela("Mutasi Barang"));
    if (f) {
      EXPECT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading(); }, 15s));
    }
    return f;
  }
};

// "Simpan", then the texts of the refusal (saved as a PNG); its "OK" closes it.
std::vector<std::string> simpan_ditolak(TambahMutasiBarang& f, const std::string& png) {
  if (!vrtest::click(*vrtest::find<Gtk::Button>(f, {.name = "Simpan"}))) return {};
  if (auto* e = tunggu_jendela("Error")) snap(*e, png);
  return vrtest::answer("Error", "OK");
}

void pilih(Gtk::Widget& f, const std::string& nama, const std::string& id) {
  auto* c = vrtest::find<Gtk::ComboBoxText>(f, {.name = nama});
  ASSERT_NE(c, nullptr) << nama;
  c->set_active_id(id);
}

TEST_F(MutasiBarangDemo, ShopStockGoesToTheWarehouseAndEveryRefusalOnTheWaySaysWhatWorks) {
  ASSERT_TRUE(dual_stok) << "the demo's items keep warehouse stock";
  const auto beras = [] { return vrtest::query_value("select concat(toko,'/',gudang) from barang where kode='00000001'"); };
  ASSERT_EQ(beras(), "34.00/60.00");
  TambahMutasiBarang* f = data_baru();
  ASSERT_NE(f, nullptr);
  ASSERT_FALSE(f->notifier().kode().empty());

  // the shop's two outlets, both sides the shop: each refusal names the choice that goes on
  ASSERT_NO_FATAL_FAILURE(pilih(*f, "Dari Outlet", "PST"));
  ASSERT_NO_FATAL_FAILURE(pilih(*f, "Ke Outlet", "KLU"));
  ASSERT_NO_FATAL_FAILURE(pilih(*f, "Dari", "TOKO"));
  ASSERT_NO_FATAL_FAILURE(pilih(*f, "Ke", "TOKO"));
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));
  pilih_barang(*f, "00000001", false);
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1; }));
  auto& qty = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__QTY"));
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "4"));
  EXPECT_TRUE(vrtest::contains(simpan_ditolak(*f, "mutasi_barang_demo_antar_outlet"),
                               "pilih outlet yang sama untuk asal dan tujuan, lalu pindahkan stok antara TOKO dan GUDANG"));
  ASSERT_NO_FATAL_FAILURE(pilih(*f, "Ke Outlet", "PST"));
  EXPECT_TRUE(vrtest::contains(simpan_ditolak(*f, "mutasi_barang_demo_sisi_sama"),
                               "Tujuan mutasi sama dengan sumbernya: pilih lokasi stok tujuan yang lain (Ke)"));
  ASSERT_NO_FATAL_FAILURE(pilih(*f, "Ke", "GUDANG"));
  EXPECT_EQ(f->grid().jumlah_baris(), 1);  // another target keeps the lines
  EXPECT_EQ(vrtest::find<Gtk::Label>(*f, {.name = "ringkasan"})->get_text(),
            "Memindahkan stok barang dari PUSAT MALIOBORO TOKO ke PUSAT MALIOBORO GUDANG");
  snap(*f, "mutasi_barang_demo_form");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Cetak Nota??"));
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 0 && !f->notifier().isLoading(); }, 15s));
  // both stocks of the item, as MariaDB holds them
  EXPECT_EQ(beras(), "30.00/64.00");
  EXPECT_EQ(vrtest::query_sql("select m.dari,m.ke,m.lokasi_cabang_dari,m.lokasi_cabang_ke,i.qty from mutasibarang m "
                              "join itemmutasi i on i.kode=m.kode"),
            (vrtest::Rows{{"TOKO", "GUDANG", "PST", "PST", "4.00"}}));
}

// A config.ini of the local shop written before it kept the warehouse apart: the form offers no
// side, and its refusal names the switch; turned on where it says, the next form offers both sides.
TEST_F(MutasiBarangDemo, WithoutSeparateWarehouseStockTheRefusalNamesTheSwitchThatTurnsItOn) {
  dual_stok = false;
  TambahMutasiBarang* f = data_baru();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Dari"}), nullptr);
  const auto pesan = simpan_ditolak(*f, "mutasi_barang_demo_tanpa_gudang");
  const std::string saklar = "Master barang dual stok (toko + gudang)";
  EXPECT_TRUE(vrtest::contains(pesan, "Nyalakan \"" + saklar + "\" di menu Master > Barang, tombol Setup"))
      << ::testing::PrintToString(pesan);
  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Mutasi Barang") == nullptr; }, 15s));

  {
    vrtest::JendelaDaftar<DataBarang> barang;
    ASSERT_TRUE(barang.pertama);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(barang, {.name = "Setup "})));
    Gtk::Window* setup = tunggu_jendela("Setup Barang");
    ASSERT_NE(setup, nullptr);
    auto* sw = vrtest::find<Gtk::Switch>(*setup, {.name = saklar});
    ASSERT_NE(sw, nullptr);
    sw->set_active(true);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*setup, {.name = "Simpan"})));
    EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "OK"), "Simpan data sukses"));
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*setup, {.name = "tutup"})));
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Setup Barang") == nullptr; }));
  }
  ASSERT_TRUE(vrtest::run_until([&] { return isi_file(dir + "/config.ini").find("dual_stok = True") != std::string::npos; }));

  f = data_baru();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Dari"}), nullptr);
  ASSERT_NE(vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Ke"}), nullptr);
  snap(*f, "mutasi_barang_demo_dual_stok");
}

// Mode "web": a barcode typed into the input row adds its item, and each line shows the stock it
// may take at the source. The lines picked at one source outlet stay when another is chosen, their
// stock and serials read there and shown. The serial that outlet does not hold leaves its line
// (and the line goes), what is over its stock there is marked and refused naming the figures, and
// the transfer of what is there is stored.
TEST_F(MutasiBarangWindow, AnotherSourceOutletKeepsTheLinesAndReadsTheirStockThere) {
  layani("web");
  dual_stok = false;
  vrtest::exec_sql(
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',10,0),"
      "('B1C02','B1','C02',2,0),('B2C01','B2','C01',1,0),('B2C02','B2','C02',1,0);"
      "update barang set kode_barcode='8990001' where kode='B1';"
      "update serialnumber set kd_cabang='C01';"
      "insert into serialnumber (kd_barang,sn,status,lokasi,kd_cabang,ukuran,warna) values "
      "('B2','SN-2','READY STOK','TOKO','C02','','')");
  Cabang c1, c2;
  c1.kode = "C01", c1.nama = "Pusat";
  c2.kode = "C02", c2.nama = "Gudang Timur";
  Gtk::Window win;
  win.set_default_size(1300, 760);
  win.show_all();
  vrtest::wait_until_drawn(win);
  auto* f = new TambahMutasiBarang(win, "", {c1, c2});
  buka_halaman_dokumen(f, nullptr);
  vrtest::wait_until_drawn(*f);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading(); }, 15s));
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Dari Outlet"})->set_active_id("C01");
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Ke Outlet"})->set_active_id("C01");
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().get_visible(); }));
  f->grid().input().grab_focus();
  // the scanner's barcode and its Enter, twice: one line of two
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(vrtest::type_text(f->grid().input(), "8990001"));
    vrtest::send_key(f->grid().input(), GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1 && f->notifier().listitemmutasi[0].qty == i + 1; }, 15s));
  }
  EXPECT_EQ(vrtest::find_window("Cari Barang"), nullptr);
  pilih_barang(*f, "B2", true);
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 2; }));
  auto& qty = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__QTY"));
  qty.grab_focus();
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "5"));
  auto stok = [&](int baris) { return dynamic_cast<Gtk::Label*>(f->grid().sel(baris, "__STOK"))->get_text(); };
  auto tanda_kurang = [&] { return vrtest::find_all(GTK_WIDGET(f->gobj()), {.name = "stok_kurang"}).size(); };
  ASSERT_TRUE(vrtest::run_until([&] { return stok(0) == "10"; }));
  EXPECT_EQ(stok(1), "1");
  EXPECT_EQ(tanda_kurang(), 0u);
  snap(*f, "mutasi_barang_stok_asal");

  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Dari Outlet"})->set_active_id("C02");
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Info") != nullptr; }, 15s));
  snap(*vrtest::find_window("Info"), "mutasi_barang_outlet_serial");
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Info", "OK"),
                               "Serial number SN-1 (Radio) tidak ada di stok outlet C02: dilepas dari mutasi ini"));
  ASSERT_EQ(f->grid().jumlah_baris(), 1);
  EXPECT_EQ(f->notifier().stok_baris()[0].tersedia, 2);
  ASSERT_TRUE(vrtest::run_until([&] { return stok(0) == "2" && tanda_kurang() == 1; }));
  snap(*f, "mutasi_barang_outlet_lain");
  EXPECT_TRUE(vrtest::contains(simpan_ditolak(*f, "mutasi_barang_outlet_kurang"), "Beras, stok tersedia 2, stok yang diisi 5"));
  EXPECT_EQ(vrtest::query_value("select count(*) from mutasibarang"), "0");

  qty.grab_focus();
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "2"));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_sql("select kode,toko from stok_di_cabang where kd_barang='B1' order by kode"),
            (vrtest::Rows{{"B1C01", "12.00"}, {"B1C02", "0.00"}}));
  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Mutasi Barang") == nullptr; }, 15s));
}

}  // namespace
