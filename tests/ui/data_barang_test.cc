// The item list in a real window over the test database (relay, mode "mysql5"): the first page
// and its totals, the "Paket Barang" pill, a search through the dialog, the filter dialog, the
// settings dialog writing config.ini, and deleting: refused for an item with stock, done for one
// without.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/configuration_saving.h"
#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/databarang/data_barang_view.h"
#include "screens/laporan/laporan_view.h"
#include "support/mode_guard.h"
#include "support/pdf_check.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

const char* kSeed = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN'), ('ALAT');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'CV Pangan'), ('S2', 'UD Teknik');
INSERT INTO barang (kode, nama, kategori, supplier, satuan, hpp, harga_toko, toko, paket, sn, stok_by_ukuran_warna)
VALUES ('B01', 'Mie Goreng', 'MAKANAN', 'S1', 'PCS', 2000, 3000, 10, 'False', 'False', 'False'),
       ('B02', 'Mie Kuah', 'MAKANAN', 'S1', 'PCS', 1500, 2500, 4, 'False', 'False', 'True'),
       ('B03', 'Obeng', 'ALAT', 'S2', 'PCS', 9000, 12000, 0, 'False', 'True', 'False'),
       ('P01', 'Paket Hemat', '', '', 'PAKET', 0, 5000, 0, 'True', 'False', 'False');
INSERT INTO item_barang (kode, kode_barang, nama_barang, satuan, qty) VALUES ('P01', 'B01', 'Mie Goreng', 'PCS', 1);
)SQL";

std::string baca(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(std::chrono::milliseconds(150));
  auto shot = Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height());
  shot->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

using vrtest::answer;
using vrtest::contains;

class ItemList : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  std::string dir;

  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    applyTheme("dark");
    kode_api = relaytest::kApi;
    globaltheme().maximized = false;
    hapus_f_master_barang_qty = insert_f_master_barang_qty = edit_f_master_barang_qty = true;
    dir = vrtest::artifacts_dir() + "/item-config";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(vrtest::source_dir() + "/assets/config.ini", dir + "/config.ini",
                               std::filesystem::copy_options::overwrite_existing);
    setenv("VR_CONFIG_DIR", dir.c_str(), 1);
    start(vr::relay::Variant::Mysql5, kSeed);
  }
  void TearDown() override {
    tunggu_config_tertulis();
    unsetenv("VR_CONFIG_DIR");
    kode_api = saved_api;
    dual_stok = false;
    kode_cabang = "";
    RelayTest::TearDown();
  }
};

struct Jendela : Gtk::Window {
  DataBarang screen;
  Jendela() {
    set_default_size(1300, 720);
    add(screen);
    show_all();
    vrtest::wait_until_drawn(*this);
    muat();
  }
  bool muat() {
    vrtest::pump(std::chrono::milliseconds(20));
    const bool ok = vrtest::run_until([&] { return !screen.notifier().isLoading(); }, std::chrono::seconds(15));
    vrtest::pump(std::chrono::milliseconds(150));
    return ok;
  }
  std::vector<std::string> kode() {
    std::vector<std::string> out;
    for (const auto& r : screen.grid().rows()) out.push_back(r.cells.at(1).value);
    return out;
  }
};

TEST_F(ItemList, KindSearchFilterSettingsAndDelete) {
  Jendela win;
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B01", "B02", "B03"}));
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "Total Barang : 3,total stok : 14 ,saldo di barang: 26,000"}),
            nullptr);
  snap(win, "data_barang");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Paket Barang"})));
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"P01"}));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Barang"})));
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode().size(), 3u);

  // search by name through the dialog
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Cari"})));
  Gtk::Window* cari = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (cari = vrtest::find_window("Cari")) != nullptr; }));
  vrtest::wait_until_drawn(*cari);
  auto* teks = vrtest::find<Gtk::Entry>(*cari, {.name = "keycari"});
  teks->set_text("");
  vrtest::type_text(*teks, "kuah");
  vrtest::send_key(*teks, GDK_KEY_Return);
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B02"}));
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "ditemukan 1 data barang dengan kata kunci : kuah"}), nullptr);
  snap(win, "data_barang_cari");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Reload All"})));
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode().size(), 3u);

  // filter by supplier
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Filter data"})));
  Gtk::Window* filter = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (filter = vrtest::find_window("Filter")) != nullptr; }));
  vrtest::wait_until_drawn(*filter);
  vrtest::type_text(*vrtest::find<Gtk::Entry>(*filter, {.name = "Filter Supplier"}), "Teknik");
  snap(*filter, "data_barang_filter");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*filter, {.name = "Filter"})));
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B03"}));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Reload All"})));
  ASSERT_TRUE(win.muat());

  // settings: dual stock on, saved into [masterbarang]; the warehouse column shows after closing
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Setup "})));
  Gtk::Window* setup = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (setup = vrtest::find_window("Setup Barang")) != nullptr; }));
  vrtest::wait_until_drawn(*setup);
  vrtest::find<Gtk::Switch>(*setup, {.name = "Master barang dual stok (toko + gudang)"})->set_active(true);
  snap(*setup, "data_barang_setup");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*setup, {.name = "Simpan"})));
  EXPECT_TRUE(contains(answer("Sukses", "OK"), "Simpan data sukses"));
  ASSERT_TRUE(vrtest::run_until([&] { return baca(dir + "/config.ini").find("dual_stok = True") != std::string::npos; }));
  EXPECT_TRUE(dual_stok);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*setup, {.name = "tutup"})));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Setup Barang") == nullptr; }));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(win.screen.grid().columns().at(7).columnName, "gudang");

  // delete: refused while the item has stock, done for one without
  win.screen.grid().set_selected_index(0);  // B01, stock 10
  win.screen.hapus_data_tahap1();
  EXPECT_TRUE(contains(answer("Hapus Data", "YES"), "Hapus barang : B01??"));
  EXPECT_TRUE(contains(answer("Error", "OK"), "B01 tidak bisa dihapus: masih ada stok"));
  EXPECT_EQ(vrtest::query_value("select count(*) from barang where kode='B01'"), "1");
  win.screen.grid().set_selected_index(2);  // B03, no stock
  win.screen.hapus_data_tahap1();
  answer("Hapus Data", "YES");
  ASSERT_TRUE(vrtest::run_until([&] { return win.kode().size() == 2; }));
  EXPECT_EQ(vrtest::query_value("select count(*) from barang where kode='B03'"), "0");
  snap(win, "data_barang_hapus");
}

// Letters typed on the grid become the title, then open the search prefilled; Enter with letters
// pending searches at once.
// An item added through the editor counts in the list's total as soon as the editor closes.
TEST_F(ItemList, ANewItemCountsInTheTotalAtOnce) {
  Jendela win;
  const std::string sebelum = "Total Barang : 3,total stok : 14 ,saldo di barang: 26,000";
  ASSERT_NE(vrtest::find<Gtk::Label>(win, {.label = sebelum}), nullptr);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Data baru"})));
  Gtk::Entry* nama = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w != &win && w->get_visible()) nama = vrtest::find<Gtk::Entry>(*w, {.name = "Nama Barang"});
    return nama != nullptr;
  }));
  auto& ed = *dynamic_cast<Gtk::Window*>(nama->get_toplevel());
  vrtest::wait_until_drawn(ed);
  auto* kode = vrtest::find<Gtk::Entry>(ed, {.name = "Kode Barang"});
  kode->set_text("");
  ASSERT_TRUE(vrtest::type_text(*kode, "B09"));
  ASSERT_TRUE(vrtest::type_text(*nama, "Teh Celup"));
  vrtest::send_key(*nama, GDK_KEY_F8);
  EXPECT_TRUE(contains(answer("Sukses", "NO"), "Tambah data lagi??"));
  ASSERT_TRUE(vrtest::run_until(
      [&] { return vrtest::find<Gtk::Label>(win, {.label = "Total Barang : 4,total stok : 14 ,saldo di barang: 26,000"}); }));
  EXPECT_EQ(win.kode().size(), 4u);
}

// A deleted item leaves the list's total at once, the rows of the page staying as they are.
TEST_F(ItemList, ADeletedItemLeavesTheTotal) {
  Jendela win;
  ASSERT_NE(vrtest::find<Gtk::Label>(win, {.label = "Total Barang : 3,total stok : 14 ,saldo di barang: 26,000"}), nullptr);
  win.screen.grid().set_selected_index(2);  // B03, no stock
  win.screen.hapus_data_tahap1();
  answer("Hapus Data", "YES");
  ASSERT_TRUE(vrtest::run_until(
      [&] { return vrtest::find<Gtk::Label>(win, {.label = "Total Barang : 2,total stok : 14 ,saldo di barang: 26,000"}); }));
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B01", "B02"}));
}

TEST_F(ItemList, TypeAheadOpensTheSearchOrSearchesOnEnter) {
  Jendela win;
  keycariController_barang()->set_text("");
  auto& view = win.screen.grid().view();
  for (guint k : {GDK_KEY_o, GDK_KEY_b}) vrtest::send_key(view, k);
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "ob"}), nullptr);
  Gtk::Window* cari = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (cari = vrtest::find_window("Cari")) != nullptr; }));
  vrtest::wait_until_drawn(*cari);
  EXPECT_EQ(vrtest::find<Gtk::Entry>(*cari, {.name = "keycari"})->get_text(), "ob");
  vrtest::send_key(*vrtest::find<Gtk::Entry>(*cari, {.name = "keycari"}), GDK_KEY_Return);
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B03"}));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Reload All"})));
  ASSERT_TRUE(win.muat());
  win.screen.grid().grab_grid_focus();
  for (guint k : {GDK_KEY_g, GDK_KEY_o, GDK_KEY_Return}) vrtest::send_key(view, k);
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B01"}));
  vrtest::pump(std::chrono::milliseconds(600));
  EXPECT_EQ(vrtest::find_window("Cari"), nullptr) << "the pending timer finds no letters left";
}

// "Print Laporan Stok" opens the stock report of every item the list's filter keeps, of the
// list's kind only.
TEST_F(ItemList, StockReportHoldsTheFilteredItems) {
  Jendela win;
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Filter data"})));
  Gtk::Window* filter = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (filter = vrtest::find_window("Filter")) != nullptr; }));
  vrtest::wait_until_drawn(*filter);
  vrtest::type_text(*vrtest::find<Gtk::Entry>(*filter, {.name = "Filter Supplier"}), "Pangan");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*filter, {.name = "Filter"})));
  ASSERT_TRUE(win.muat());
  ASSERT_EQ(win.kode(), (std::vector<std::string>{"B01", "B02"}));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Print Laporan Stok"})));
  Laporan* l = nullptr;
  ASSERT_TRUE(vrtest::run_until(
      [&] { return (l = dynamic_cast<Laporan*>(vrtest::find_window("Laporan Stok Barang"))) != nullptr; }));
  ASSERT_TRUE(vrtest::run_until([&] { return l->waktu_halaman_pertama().count() > 0; }, std::chrono::seconds(15)));
  snap(*l, "data_barang_laporan_stok");
  const std::string text = vrtest::pdf_text(l->path_pdf());
  EXPECT_EQ(vrtest::count_of(text, "B01"), 1) << text;
  EXPECT_EQ(vrtest::count_of(text, "B02"), 1);
  EXPECT_EQ(vrtest::count_of(text, "Mie Kuah"), 1);
  EXPECT_EQ(vrtest::count_of(text, "B03"), 0) << "filtered out";
  EXPECT_EQ(vrtest::count_of(text, "P01"), 0) << "a package, not an item";
  vrtest::click(*vrtest::find<Gtk::Button>(*l, {.name = "kembali"}));
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Laporan Stok Barang") == nullptr; }));
}

// The outlet chosen is written into [global] of config.ini; a code with a line break is refused
// and the file keeps its lines.
TEST_F(ItemList, OutletChoiceWritesConfigAndRefusesLineBreaks) {
  Jendela win;
  win.screen.pilih_outlet_menu("C2");
  ASSERT_TRUE(vrtest::run_until([&] { return baca(dir + "/config.ini").find("kode_cabang = C2") != std::string::npos; }));
  EXPECT_EQ(kode_cabang, "C2");
  ASSERT_TRUE(win.muat());
  const std::string sebelum = baca(dir + "/config.ini");
  win.screen.pilih_outlet_menu("C3\n[database]\njenisserver = web");
  EXPECT_TRUE(contains(answer("Error", "OK"), "baris baru"));
  EXPECT_EQ(baca(dir + "/config.ini"), sebelum);
  EXPECT_EQ(kode_cabang, "C2");
  win.screen.pilih_outlet_menu("SEMUA");
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(kode_cabang, "SEMUA");
  EXPECT_EQ(baca(dir + "/config.ini"), sebelum) << "every outlet is not written";
}

// The settings say what became of config.ini; "Import data" adds items, so it follows the right
// to add them.
TEST_F(ItemList, SettingsSayWhetherConfigIniWasWrittenAndImportFollowsTheInsertRight) {
  insert_f_master_barang_qty = false;
  Jendela win;
  auto* impor = vrtest::find<Gtk::Button>(win, {.name = "Import data"});
  ASSERT_NE(impor, nullptr);
  EXPECT_FALSE(impor->is_sensitive());

  // a config.ini that cannot be replaced
  std::filesystem::remove(dir + "/config.ini");
  std::filesystem::create_directory(dir + "/config.ini");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Setup "})));
  Gtk::Window* setup = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (setup = vrtest::find_window("Setup Barang")) != nullptr; }));
  vrtest::wait_until_drawn(*setup);
  vrtest::find<Gtk::Switch>(*setup, {.name = "Master barang dual stok (toko + gudang)"})->set_active(true);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*setup, {.name = "Simpan"})));
  EXPECT_TRUE(contains(answer("Error", "OK"), "Pengaturan tidak tersimpan"));
  EXPECT_FALSE(dual_stok);  // the running program keeps what the file holds
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*setup, {.name = "tutup"})));
  std::filesystem::remove_all(dir + "/config.ini");
}

}  // namespace
