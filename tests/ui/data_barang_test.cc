// The item list in a real window over the test database (relay, mode "mysql5"): the first page
// and its totals, the "Paket Barang" pill, a search through the dialog, the filter dialog, the
// settings dialog writing config.ini, and deleting: refused for an item with stock, done for one
// without; when the lookup lists are asked for, and a count that fails or comes late.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/configuration_saving.h"
#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/server.h"
#include "global/theme_view.h"
#include "screens/databarang/data_barang_view.h"
#include "screens/laporan/laporan_view.h"
#include "support/penanti_muat.h"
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

// A load has ended here once its page shows: some tests hold its count back.
struct Jendela : vrtest::JendelaDaftar<DataBarang> {
  explicit Jendela(DataBarangChangeNotifier::Sender sender = nullptr)
      : JendelaDaftar({.lebar = 1300, .tinggi = 720, .dengan_hitung = false}, "barang", std::move(sender)) {}
  testing::AssertionResult muat() { return loaded(); }
  std::vector<std::string> kode() {
    std::vector<std::string> out;
    for (const auto& r : screen.grid().rows()) out.push_back(r.cells.at(1).value);
    return out;
  }
  std::string total() {
    auto* l = vrtest::find<Gtk::Label>(*this, {.name = "datagrid-summary"});
    return l ? l->get_text() : "";  // hidden while it has nothing to say
  }
  // "Data baru": the editor's "Nama Barang" field once the editor shows (nullptr when it does not).
  Gtk::Entry* data_baru() {
    if (!vrtest::click(*vrtest::find<Gtk::Button>(*this, {.name = "Data baru"}))) return nullptr;
    Gtk::Entry* nama = nullptr;
    vrtest::run_until([&] {
      for (auto* w : Gtk::Window::list_toplevels())
        if (w != this && w->get_visible()) nama = vrtest::find<Gtk::Entry>(*w, {.name = "Nama Barang"});
      return nama != nullptr;
    });
    if (nama) vrtest::wait_until_drawn(*dynamic_cast<Gtk::Window*>(nama->get_toplevel()));
    return nama;
  }
};

// The list's requests on their way to the relay: the result names of each; the count can be held
// back, or sent as a statement the server refuses.
struct Kiriman {
  std::vector<std::string> tabel;
  std::string ganti_jumlah;   // sent instead of the count ("" none)
  bool tahan_jumlah = false;  // counts wait in `ditahan`
  std::vector<std::function<void()>> ditahan;
  int dijawab = 0;  // replies handed to the list

  DataBarangChangeNotifier::Sender sender() {
    return [this](const std::string& envelope, ServerReply done) {
      auto j = nlohmann::json::parse(envelope);
      const std::string t = j.at("tabel");
      tabel.push_back(t);
      const bool jumlah = t == "jumlah_barang";
      if (jumlah && !ganti_jumlah.empty()) j["perintah"] = ganti_jumlah;
      std::function<void()> kirim = [this, e = j.dump(), done] {
        sendtoServer(e, false, [this, done](const Reply& r) {
          done(r);
          ++dijawab;
        });
      };
      if (jumlah && tahan_jumlah)
        ditahan.push_back(kirim);
      else
        kirim();
    };
  }
  // Whether a request sent since `tabel` was last cleared asked for the result `nama`.
  bool minta(const std::string& nama) const {
    for (const auto& t : tabel)
      if ((";" + t + ";").find(";" + nama + ";") != std::string::npos) return true;
    return false;
  }
};

bool ada(const std::vector<std::string>& list, const std::string& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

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
  EXPECT_TRUE(contains(answer("Error", "OK"), "Stok toko barang Mie Goreng\r\nmasih ada sebesar 10, data tidak bisa dihapus"));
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
  Gtk::Entry* nama = win.data_baru();
  ASSERT_NE(nama, nullptr);
  auto& ed = *dynamic_cast<Gtk::Window*>(nama->get_toplevel());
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

// An item edited while a sale elsewhere took 3 of its 10: once saved, its row shows the 7 stored,
// not the 10 the editor showed, and the totals follow.
TEST_F(ItemList, AfterAnEditTheRowShowsTheStockAsStored) {
  Jendela win;
  // the first row's cell of a column
  auto sel = [&](const char* nama) {
    const auto& kolom = win.screen.grid().columns();
    const auto k = std::find_if(kolom.begin(), kolom.end(), [&](const auto& x) { return x.columnName == nama; });
    return k == kolom.end() ? "<" + std::string(nama) + "?>"
                            : win.screen.grid().rows().at(0).cells.at(std::size_t(k - kolom.begin())).value;
  };
  ASSERT_EQ(sel("kode"), "B01");
  ASSERT_EQ(sel("toko"), "10");

  win.screen.grid().set_selected_index(0);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Edit data"})));
  Gtk::Entry* nama = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w != &win && w->get_visible()) nama = vrtest::find<Gtk::Entry>(*w, {.name = "Nama Barang"});
    return nama != nullptr && nama->get_text() == "Mie Goreng";
  }));
  vrtest::wait_until_drawn(*dynamic_cast<Gtk::Window*>(nama->get_toplevel()));
  vrtest::exec_sql("update barang set toko=toko-(3) where kode='B01'");  // a sale on another workstation
  nama->set_text("");
  ASSERT_TRUE(vrtest::type_text(*nama, "Mie Goreng Pedas"));
  vrtest::send_key(*nama, GDK_KEY_F8);
  EXPECT_TRUE(contains(answer("Sukses", "OK"), "Edit data sukses"));
  ASSERT_TRUE(vrtest::run_until([&] { return sel("nama") == "Mie Goreng Pedas" && sel("toko") == "7"; }))
      << sel("nama") << " " << sel("toko");
  ASSERT_TRUE(vrtest::run_until(
      [&] { return vrtest::find<Gtk::Label>(win, {.label = "Total Barang : 3,total stok : 11 ,saldo di barang: 20,000"}); }));
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B01'"), "7.00");
  snap(win, "data_barang_stok_sesudah_edit");
}

// An item without stock that stored sales name stays when the list deletes it, and the list says
// why; the row stays on the page.
TEST_F(ItemList, AnItemStoredSalesNameIsNotDeleted) {
  Jendela win;
  vrtest::exec_sql("insert into itempenjualan (kode,kode_barang,qty) values ('PJ-1','B03',1),('PJ-2','B03',2)");
  win.screen.grid().set_selected_index(2);  // B03, no stock
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Hapus data"})));
  EXPECT_TRUE(contains(answer("Hapus Data", ""), "Hapus barang : B03??"));  // Enter: "YES" has the focus
  const auto pesan = answer("Error", "OK");
  EXPECT_TRUE(contains(pesan, "Barang Obeng masih dipakai 2 transaksi (penjualan 2), data tidak bisa dihapus"));
  EXPECT_EQ(vrtest::query_value("select count(*) from barang where kode='B03'"), "1");
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B01", "B02", "B03"}));
  snap(win, "data_barang_hapus_ditolak");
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
  // the filter's load starts once the panel has closed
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

// The lookup lists (categories, units, ...) come when the list opens, with "Reload All" and with the
// recount after an editor closed; moving between pages asks for none of them.
TEST_F(ItemList, LookupListsComeOnOpeningReloadAllAndAfterAnEditorNotWithPages) {
  std::string values;
  for (int i = 100; i < 212; ++i)
    values += std::string(values.empty() ? "" : ",") + "('T" + std::to_string(i) + "', 'Teh " + std::to_string(i) +
              "', 'PCS', 'False')";
  vrtest::exec_sql("INSERT INTO barang (kode, nama, satuan, paket) VALUES " + values);  // 115 items: two pages
  Kiriman k;
  Jendela win(k.sender());
  auto& n = win.screen.notifier();
  for (const char* lookup : {"kategori", "golongan", "supplier", "satuan", "lokasi", "cabang"})
    EXPECT_TRUE(k.minta(lookup)) << lookup;
  EXPECT_TRUE(ada(n.list_kategori, "ALAT"));
  // another workstation adds a category and a unit
  vrtest::exec_sql("INSERT INTO kategori (kode) VALUES ('MINUMAN'); INSERT INTO satuanjual (nama) VALUES ('DUS')");

  k.tabel.clear();
  ASSERT_TRUE(vrtest::run_until([&] { return n.total_siap(); }));
  vrtest::pump(std::chrono::milliseconds(150));  // the pager's buttons
  auto* dua = vrtest::find<Gtk::Button>(win, {.label = "2"});
  ASSERT_NE(dua, nullptr);
  ASSERT_TRUE(vrtest::click(*dua));
  ASSERT_TRUE(win.muat());
  ASSERT_TRUE(vrtest::run_until([&] { return n.total_siap(); }));
  EXPECT_EQ(win.kode().size(), 15u);  // page 2 of 115
  EXPECT_FALSE(k.minta("kategori"));
  EXPECT_FALSE(k.minta("satuan"));
  EXPECT_FALSE(k.minta("cabang"));
  EXPECT_FALSE(ada(n.list_kategori, "MINUMAN"));

  k.tabel.clear();
  win.screen.reload_all();
  ASSERT_TRUE(win.muat());
  EXPECT_TRUE(k.minta("kategori"));
  EXPECT_TRUE(ada(n.list_kategori, "MINUMAN"));
  EXPECT_TRUE(ada(n.list_satuan, "DUS"));

  // an editor opened and left: the recount after it brings the lists again, and the next page none
  vrtest::exec_sql("INSERT INTO kategori (kode) VALUES ('OBAT')");
  ASSERT_TRUE(vrtest::run_until([&] { return n.total_siap(); }));
  k.tabel.clear();
  Gtk::Entry* nama = win.data_baru();
  ASSERT_NE(nama, nullptr);
  vrtest::send_key(*nama, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return ada(n.list_kategori, "OBAT"); }));
  EXPECT_EQ(k.tabel.size(), 1u);
  EXPECT_TRUE(k.minta("jumlah_barang"));
  ASSERT_TRUE(vrtest::run_until([&] { return n.total_siap(); }));
  k.tabel.clear();
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "1"})));
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode().size(), 100u);
  EXPECT_FALSE(k.minta("kategori"));
}

// A count the server refuses leaves the page in the grid and says why in the total area; the count
// of a load that a newer one overtook changes nothing when it comes.
TEST_F(ItemList, AFailedCountKeepsThePageAndALateCountIsDropped) {
  Kiriman k;
  k.ganti_jumlah = "select count(*) from barang_hilang";
  Jendela win(k.sender());
  auto& n = win.screen.notifier();
  const std::string gagal = "Jumlah data tidak dapat dihitung: ";
  ASSERT_TRUE(vrtest::run_until([&] { return win.total().rfind(gagal, 0) == 0; })) << win.total();
  EXPECT_NE(win.total().find("barang_hilang"), std::string::npos) << win.total();
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"B01", "B02", "B03"}));
  EXPECT_FALSE(n.ada_error);
  EXPECT_FALSE(vrtest::find<Gtk::Widget>(win, {.name = "datagrid-error"}));
  snap(win, "data_barang_jumlah_gagal");

  // the package load's count is held back until the next load has its own
  k.ganti_jumlah.clear();
  k.tahan_jumlah = true;
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Paket Barang"})));
  ASSERT_TRUE(win.muat());
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"P01"}));
  EXPECT_EQ(win.total(), "Menghitung jumlah data ...");
  k.tahan_jumlah = false;
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Barang"})));
  const std::string total = "Total Barang : 3,total stok : 14 ,saldo di barang: 26,000";
  ASSERT_TRUE(vrtest::run_until([&] { return win.total() == total; })) << win.total();
  ASSERT_EQ(k.ditahan.size(), 1u);
  const int dijawab = k.dijawab;
  k.ditahan[0]();
  ASSERT_TRUE(vrtest::run_until([&] { return k.dijawab == dijawab + 1; }));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(win.total(), total);
  EXPECT_EQ(n.recordsTotal, 3);
}

}  // namespace
