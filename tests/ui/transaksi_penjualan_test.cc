// The sales list in a real window over the test database through the relay (mode "mysql5"): the
// month's sales newest first with their totals, the row menu, type-ahead into the search dialog,
// Enter opening a new sale and the reload after the sale form, the automatic cashier form once
// per login, deleting two ticked sales, the sale setup panel and the invoice and customer searches.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>

#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/transaksi/cari_pelanggan_view.h"
#include "screens/transaksi/cari_penjualan_view.h"
#include "screens/transaksi/setup_penjualan_view.h"
#include "screens/transaksi/transaksi_penjualan.h"
#include "screens/transaksi/transaksi_penjualan_view.h"
#include "support/mode_guard.h"
#include "support/spooler.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

using vrtest::answer;
using vrtest::contains;

// Three sales this month: J2 (cash, 3 of B1) and J3 (credit to P1, 2 of B1) moved stock, cash and
// the receivable from B1 100, KAS 0 and P1 100; J0 is an older open invoice of P1; J9 is paid.
const char* kFixture =
    "insert into barang (kode,nama,satuan,toko) values ('B1','Beras','KG',95);"
    "update kas set saldo=30000 where kode='KAS';"
    "insert into pelanggan (kode,nama,saldo_piutang,kdgrouphrg) values ('P1','Budi',20100,'1'),('P2','Sari',0,'2'),"
    "('P3','Tono',0,'1');"
    "insert into grouphrgpelanggan (kode,nama) values ('1','Grosir'),('2','Eceran');"
    "insert into penjualan (kode,tanggal,jam,pelanggan,nama_pelanggan,kode_kas,jumlah,piutang,jenis,keterangan) values "
    "('J1',DATE_FORMAT(CURDATE(),'%Y-%m-01'),'08:00:00','','Umum','KAS',0,0,'PENJUALAN TOKO','awal bulan'),"
    "('J2',CURDATE(),'09:00:00','','Umum','KAS',30000,0,'PENJUALAN TOKO',''),"
    "('J3',CURDATE(),'10:00:00','P1','Budi','KAS',20000,20000,'PENJUALAN TOKO',''),"
    "('J0',DATE_SUB(DATE_FORMAT(CURDATE(),'%Y-%m-01'),INTERVAL 40 DAY),'10:00:00','P1','Budi','KAS',700,700,"
    "'PENJUALAN TOKO',''),"
    "('J9',DATE_SUB(CURDATE(),INTERVAL 90 DAY),'10:00:00','P1','Budi','KAS',500,0,'PENJUALAN TOKO','');"
    "update penjualan set jt=30 where piutang>0;"  // on credit, as the save stores such a sale
    "update setup_perusahaan set stok_boleh_minus='False',proteksi_harga_jual='Aktiv';"
    "insert into itempenjualan (kode,kode_barang,qty,qty_terima,isi,lokasistok) values "
    "('J2','B1',3,3,1,'toko'),('J3','B1',2,2,1,'toko');";

// Reads the pixels of the window on the screen, so the window must be realised already. The short
// pump lets pending drawing finish first.
void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(std::chrono::milliseconds(150));
  auto shot = Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height());
  shot->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

// What the list handed the sale form.
struct Bukaan {
  std::string no_faktur, jenis;
  std::size_t pelanggan = 0;
};

struct ListWindow : Gtk::Window {
  std::vector<Bukaan> dibuka;
  bool tutup_form = true;  // the stand-in form closes at once
  TransaksiPenjualan screen;

  ListWindow()
      : screen(std::make_unique<MasterDataChangeNotifier>(
                   "penjualan",
                   MasterDataOpsi{.reload_data = true,
                                  .tgl_mulai = transaksi_penjualan::baca_tanggal(begin_day()),
                                  .tgl_akhir = transaksi_penjualan::baca_tanggal(last_day())}),
               [this](Gtk::Widget&, const std::string& no, const std::string& jenis,
                      std::shared_ptr<DaftarPenjualan> d, std::optional<Room>, std::function<void()> selesai) {
                 dibuka.push_back({no, jenis, d->pelanggan.size()});
                 // The end of the form is queued and not called here, so the screen gets control
                 // back from opening the form before it hears that the form has closed.
                 if (tutup_form) run_later(selesai);
               }) {
    set_default_size(1300, 700);
    add(screen);
    show_all();
    vrtest::wait_until_drawn(*this);
    loaded();
  }
  // The rows and the totals are finished separately, so both flags must be down. The pump
  // afterwards gives labels and selection time to follow; it also runs after a timeout, which is
  // reported as false.
  bool loaded() {
    const bool ok = vrtest::run_until([&] { return !screen.notifier().isLoading() && !screen.notifier().menghitung(); }, std::chrono::seconds(15));
    vrtest::pump(std::chrono::milliseconds(150));
    return ok;
  }
  // Takes the first cell of each row in the grid's present order, so sorting and filtering show up
  // in the result.
  std::vector<std::string> kode() {
    std::vector<std::string> out;
    for (const auto& r : screen.grid().rows()) out.push_back(r.cells[0].value);
    return out;
  }
  Gtk::Label* label(const std::string& text) { return vrtest::find<Gtk::Label>(*this, {.label = text}); }
};

// Gives the value as text, which is why the tests compare amounts with strings such as "100.00".
std::string db(const std::string& sql) {
  return relaytest::off_loop([&] { return vrtest::query_value(sql); });
}

// Every test starts on the same seeded database with the dark theme and all the listed rights on.
// Rights, flags and the API code are globals, so the fixture sets them before each test and does
// not count on the one before having tidied up.
class SalesListWindow : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  // Taken when the fixture is constructed, before SetUp puts the test's own code in its place.
  std::string saved_api = kode_api;

  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    applyTheme("dark");
    kode_api = relaytest::kApi;
    globaltheme().maximized = false;
    for (bool* hak : {&f_penjualan_toko, &insert_f_penjualan_toko, &edit_f_penjualan_toko, &hapus_f_penjualan_toko,
                      &f_level})
      *hak = true;
    // With this on, a list opens a sale by itself after loading, which would upset the tests that
    // count the opened forms.
    form_kasir_otomatis = false;
    start(vr::relay::Variant::Mysql5, kFixture);
  }
  void TearDown() override {
    // Lets work that is still queued run while the relay is up; the base class ends its part last.
    vrtest::pump(std::chrono::milliseconds(50));
    kode_api = saved_api;
    form_kasir_otomatis = false;
    RelayTest::TearDown();
  }
};

TEST_F(SalesListWindow, ThisMonthNewestFirstWithTotalsAndTheRowMenu) {
  ListWindow win;
  // J0 lies 40 days before the first of this month and J9 90 days back, so neither falls in the
  // list's range.
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"J3", "J2", "J1"}));
  EXPECT_NE(win.label("Transaksi Penjualan"), nullptr);
  // The total is 0 + 30,000 + 20,000 = 50,000. J3 is wholly on credit, so 20,000 is open and
  // 30,000 is paid.
  EXPECT_NE(win.label("Total transaksi : 50,000, lunas : 30,000, belum lunas : 20,000"), nullptr);
  EXPECT_NE(win.label("Semua Penjualan"), nullptr);
  EXPECT_EQ(win.screen.grid().selected_index(), 0) << "the first load selects the first row";
  EXPECT_EQ(globaltheme().context_penjualan, &win.screen);
  snap(win, "transaksi_penjualan");

  // a header tap sorts the rows; a right click on the first row shown acts on that row's sale
  win.screen.grid().sort_by(0, true);
  vrtest::pump(std::chrono::milliseconds(100));
  // After the ascending sort the first row is J1. The cell area is given in the coordinates of the
  // bin window, so the press has to go to that window; column 0 holds the ticks, hence column 1.
  auto& view = win.screen.grid().view();
  Gdk::Rectangle sel;
  view.get_cell_area(Gtk::TreeModel::Path("0"), *view.get_column(1), sel);
  vrtest::press_at(view.get_bin_window()->gobj(), sel.get_x() + 5, sel.get_y() + 5, 3);
  Gtk::Menu* menu = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] {
    // A popped-up menu lives in a toplevel of its own, so it is searched for in all visible
    // toplevels and not in the list's window.
    for (auto* w : Gtk::Window::list_toplevels())
      if (w->get_visible())
        if (auto* m = vrtest::find<Gtk::Menu>(*w, {.name = "menu-penjualan"})) menu = m;
    return menu != nullptr;
  }));
  std::vector<std::string> entri;
  for (auto* w : menu->get_children())
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(w)) entri.push_back(item->get_label());
  EXPECT_EQ(entri, (std::vector<std::string>{"Edit", "Hapus", "Cetak Ulang Nota", "Isi Nomor Resi"}));
  vrtest::pump(std::chrono::milliseconds(200));
  // The picture is taken from the root window because the menu would be absent from one of the
  // list's window.
  auto root = Glib::wrap(gdk_get_default_root_window(), true);
  Gdk::Pixbuf::create(root, 0, 0, root->get_width(), root->get_height())
      ->save(vrtest::artifacts_dir() + "/transaksi_penjualan_menu.png", "png");
  // Activating an entry from code does not close the menu, so it is popped down by hand.
  dynamic_cast<Gtk::MenuItem*>(menu->get_children()[0])->activate();
  menu->popdown();
  ASSERT_TRUE(vrtest::run_until([&] { return !win.dibuka.empty(); }));
  // J3 was in the first place before the sort; getting J1 shows that the menu acts on the row as
  // displayed.
  EXPECT_EQ(win.dibuka[0].no_faktur, "J1");
  EXPECT_EQ(win.dibuka[0].jenis, "PENJUALAN TOKO");
  ASSERT_TRUE(win.loaded());

  // without the rights the entries stay but are off
  edit_f_penjualan_toko = hapus_f_penjualan_toko = false;
  menu = win.screen.menu_baris(0);
  ASSERT_NE(menu, nullptr);
  std::vector<bool> aktif;
  for (auto* w : menu->get_children()) aktif.push_back(w->get_sensitive());
  // Only the reprint stays on, since it changes nothing in the sale; the receipt number goes off
  // together with editing and deleting.
  EXPECT_EQ(aktif, (std::vector<bool>{false, false, true, false}));
  edit_f_penjualan_toko = hapus_f_penjualan_toko = true;
}

TEST_F(SalesListWindow, TypeAheadOpensTheSearchDialogAfterHalfASecond) {
  ListWindow win;
  auto& view = win.screen.grid().view();
  vrtest::send_key(view, GDK_KEY_a);
  vrtest::send_key(view, GDK_KEY_w);
  EXPECT_NE(win.label("aw"), nullptr) << "the title shows what was typed";
  // Together with the keys this stays inside the half second, so a dialog found here would have
  // opened too early.
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_EQ(vrtest::find_window("Cari"), nullptr) << "not before the pause";
  Gtk::Window* dialog = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (dialog = vrtest::find_window("Cari")) != nullptr; }));
  EXPECT_EQ(vrtest::find<Gtk::Entry>(*dialog, {.name = "keycari"})->get_text(), "aw");
  auto* kolom = vrtest::find<Gtk::ComboBoxText>(*dialog, {.name = "cari-berdasarkan"});
  // Among this month's sales only J1 has a note, "awal bulan", and it contains "aw"; a search by
  // another column would not single it out.
  kolom->set_active_id("keterangan");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*dialog, {.name = "Cari"})));
  // the filtered load may start a moment after the search is taken: its count line says it ended
  ASSERT_TRUE(vrtest::run_until([&] { return win.label("ditemukan 1 data barang dengan kata kunci : aw") != nullptr; }));
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.screen.notifier().keycari, "aw");
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"J1"}));
}

TEST_F(SalesListWindow, EnterOpensANewSaleAndTheListReloadsAfterTheForm) {
  ListWindow win;
  vrtest::exec_sql("update penjualan set jumlah=1 where kode='J1'");  // seen only after a reload
  vrtest::send_key(win.screen.grid().view(), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return win.dibuka.size() == 1; }));
  EXPECT_EQ(win.dibuka[0].no_faktur, "[baru]");
  EXPECT_EQ(win.dibuka[0].jenis, "PENJUALAN TOKO") << "all kinds open a shop sale";
  EXPECT_EQ(win.dibuka[0].pelanggan, 3u) << "the form gets the customers of the lookup lists";
  // J1 went from 0 to 1 with nothing open, so the total and the paid part each rise by one while
  // the open part stays at 20,000.
  ASSERT_TRUE(vrtest::run_until([&] { return win.label("Total transaksi : 50,001, lunas : 30,001, belum lunas : 20,000"); }));

  // the kind filter reaches the form as chosen
  win.screen.pilih_jenis("PENJUALAN LAIN");
  ASSERT_TRUE(win.loaded());
  // The fixture has no sale of this kind, so an empty list shows that the filter took effect.
  EXPECT_TRUE(win.kode().empty());
  insert_f_penjualan_toko = false;
  vrtest::send_key(win.screen.grid().view(), GDK_KEY_Return);
  // That nothing opens cannot be waited for, so the test allows a fixed time and then checks that
  // the count is still 1.
  vrtest::pump(std::chrono::milliseconds(200));
  EXPECT_EQ(win.dibuka.size(), 1u) << "no new sale without the right";
  insert_f_penjualan_toko = true;
  win.screen.buka_penjualan_baru();
  ASSERT_TRUE(vrtest::run_until([&] { return win.dibuka.size() == 2; }));
  // With a kind chosen the form gets that kind, in contrast to the unfiltered list above, which
  // falls back to a shop sale.
  EXPECT_EQ(win.dibuka[1].jenis, "PENJUALAN LAIN");
}

TEST_F(SalesListWindow, TheCashierFormOpensOnceAfterTheLogin) {
  form_kasir_otomatis = true;
  {
    ListWindow win;
    // The window's constructor has already pumped for a moment after the load, but less than the
    // second after which the form is due.
    EXPECT_TRUE(win.dibuka.empty()) << "a second after the first load";
    ASSERT_TRUE(vrtest::run_until([&] { return win.dibuka.size() == 1; }, std::chrono::seconds(3)));
    EXPECT_EQ(win.dibuka[0].no_faktur, "[baru]");
    // The flag is cleared once the form has opened, and that is what keeps the second list below
    // from opening another.
    EXPECT_FALSE(form_kasir_otomatis);
  }
  EXPECT_EQ(globaltheme().context_penjualan, nullptr) << "the list that is gone is no longer reachable";
  {
    ListWindow again;
    // Longer than the one second delay, so a form that was going to open would have been recorded
    // by now.
    vrtest::pump(std::chrono::milliseconds(1300));
    EXPECT_TRUE(again.dibuka.empty()) << "coming back to the list opens nothing";
  }
}

TEST_F(SalesListWindow, AReceiptNumberIsStoredAndShowsTrackingWithoutAReload) {
  const bool saved = deteksi_ongkir_otomatis;
  deteksi_ongkir_otomatis = true;
  ListWindow win;
  win.screen.grid().set_selected_index(1);  // J2
  // The button exists from the start but is hidden, so the search has to include invisible
  // widgets.
  auto* lacak = vrtest::find<Gtk::Button>(win, {.name = "Lacak Pengiriman", .visible_only = false});
  ASSERT_NE(lacak, nullptr);
  EXPECT_FALSE(lacak->get_visible()) << "no receipt number yet";
  win.screen.isi_nomor_resi("J2");
  Gtk::Window* form = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (form = vrtest::find_window("Input Resi J2")) != nullptr; }));
  ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::Entry>(*form), "JNE-77"));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*form, {.name = "Proses"})));
  ASSERT_TRUE(vrtest::run_until([&] {
    // Whichever of these notices is up gets closed on each poll, so the wait does not depend on
    // which of them appears or in what order.
    for (const char* judul : {"Sukses", "Info"})
      if (auto* w = vrtest::find_window(judul)) vrtest::send_key(*w, GDK_KEY_Return);
    return lacak->get_visible();
  }));
  EXPECT_EQ(db("select no_resi from penjualan where kode='J2'"), "JNE-77");
  EXPECT_EQ(win.kode(), (std::vector<std::string>{"J3", "J2", "J1"})) << "no reload";
  deteksi_ongkir_otomatis = saved;
}

// "Cetak Ulang Nota" prints the stored sale's receipt again through the receipt printer, marked as
// a copy and with the sale's own operator; a sale deleted meanwhile and a missing printer are told.
TEST_F(SalesListWindow, ReprintSendsTheStoredReceiptMarkedAsACopy) {
  // Fills in what the receipt prints but the fixture leaves out: item name, unit, price, subtotal,
  // operator and a serial number.
  vrtest::exec_sql(
      "update itempenjualan set nama_barang='Beras Pandan',satuan='KG',harga=10000,subtotal=30000 where kode='J2';"
      "update penjualan set operator='kasir9' where kode='J2';"
      "insert into item_jual_serial (kd_jual,kd_barang,nomor_seri,transaksi,lok_before) values "
      "('J2','B1','SN-77','PENJUALAN TOKO','toko')");
  ListWindow win;
  // Finds the sale's row by its number and activates the menu entry without popping the menu up.
  // The number must be in the list, because otherwise the index would be one past the last row.
  auto cetak_ulang = [&](const std::string& kode) {
    const auto rows = win.kode();
    const int baris = int(std::find(rows.begin(), rows.end(), kode) - rows.begin());
    auto* menu = win.screen.menu_baris(baris);
    ASSERT_NE(menu, nullptr);
    // The menu was never shown, so its entries do not count as visible.
    auto* item = vrtest::find<Gtk::MenuItem>(*menu, {.name = "Cetak Ulang Nota", .visible_only = false});
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->get_sensitive());
    item->activate();
  };
  {
    // The spooler lives only for this block; the reprint after it meets no printer.
    vrtest::Spooler spooler;
    ASSERT_TRUE(spooler.ok());
    cetak_ulang("J2");
    ASSERT_TRUE(vrtest::run_until([&] { return contains({spooler.isi()}, "SALINAN"); }, std::chrono::seconds(20)));
    const std::string nota = spooler.isi();
    // The item line follows from the stored row: 3 KG at 10,000 makes 30,000. The serial number is
    // printed under its item.
    for (const char* baris : {"\n*** SALINAN NOTA ***\nNo. Faktur : J2\n", "\nOperator   : kasir9\n",
                              "\nBeras Pandan\n** 3 KG   10,000    30,000      \n*** SN-77\n",
                              "\nTotal    :     30,000         \n"})
      EXPECT_NE(nota.find(baris), std::string::npos) << baris << "\n" << nota;
    EXPECT_EQ(nota.substr(nota.size() - 3), "\n\n\n") << "the paper feed";

    // another workstation deleted J3 after this list was loaded
    vrtest::exec_sql("delete from itempenjualan where kode='J3';delete from penjualan where kode='J3'");
    // The list was not reloaded and still shows J3, so the error has to come from reading the sale
    // again at the time of printing.
    cetak_ulang("J3");
    EXPECT_TRUE(contains(answer("Error", "OK"), "Penjualan dengan No. Faktur J3 tidak ada lagi (sudah dihapus)"));
    EXPECT_EQ(spooler.isi(), nota) << "nothing printed";
  }
  cetak_ulang("J2");
  EXPECT_TRUE(contains(answer("Error", "OK"), "Printer nota belum dipilih"));
}

TEST_F(SalesListWindow, TwoTickedSalesAreDeletedInOneBatchAndGiveBackWhatTheyTook) {
  ListWindow win;
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Multiple Selection"})));
  auto& view = win.screen.grid().view();
  // In multiple selection a row activation ticks the row. Rows 0 and 1 are J3 and J2.
  for (const char* p : {"0", "1"}) view.row_activated(Gtk::TreeModel::Path(p), *view.get_column(1));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Hapus data"})));
  EXPECT_TRUE(contains(answer("Hapus Data", "YES"), "Hapus 2 penjualan yang dipilih??"));
  ASSERT_TRUE(vrtest::run_until([&] { return win.kode() == std::vector<std::string>{"J1"}; }));
  EXPECT_EQ(db("select count(*) from penjualan where kode in ('J2','J3')"), "0");
  // J2 gives back 3 and J3 gives back 2, so the stock goes from 95 to 100.
  EXPECT_EQ(db("select toko from barang where kode='B1'"), "100.00");
  // The 30,000 of the cash sale J2 leaves the till again; J3 was on credit and had put nothing in.
  EXPECT_EQ(db("select saldo from kas where kode='KAS'"), "0.00");
  // The customer owed 20,100, and without the 20,000 of J3 the 100 from before remain.
  EXPECT_EQ(db("select saldo_piutang from pelanggan where kode='P1'"), "100.00");
  // the totals follow the delete without a reload by hand (J1 is a sale of nothing)
  EXPECT_TRUE(vrtest::run_until([&] { return win.label("Total transaksi : 0, lunas : 0, belum lunas : 0"); }));

  // one through the row menu: the confirmation names the invoice
  win.screen.hapus_satu("J1");
  EXPECT_TRUE(contains(answer("Konfirmasi", "YES"), "Hapus Data Penjualan dengan No. Faktur J1"));
  ASSERT_TRUE(vrtest::run_until([&] { return win.kode().empty(); }));
  // The two left are J0 and J9, which lie outside the listed month.
  EXPECT_EQ(db("select count(*) from penjualan"), "2");
}

TEST_F(SalesListWindow, SetupPanelWritesTheRulesOnlyOnSimpanAndNeedsTheSettingsRight) {
  ListWindow win;
  // The globals are set to what the fixture stored in setup_perusahaan, so panel, memory and
  // database start out equal.
  stok_boleh_minus = false;
  proteksi_harga_jual = "Aktiv";
  auto* panel = new SetupPenjualan(win);
  panel->open([](bool) {});
  vrtest::wait_until_drawn(*panel);
  auto* minus = vrtest::find<Gtk::Switch>(*panel, {.name = "Boleh jual barang saat stok tidak cukup"});
  // This switch runs opposite to the stored setting: on means "Non Aktiv" and off means "Aktiv".
  auto* modal = vrtest::find<Gtk::Switch>(*panel, {.name = "Boleh jual harga dibawah modal"});
  ASSERT_TRUE(minus && modal);
  EXPECT_FALSE(modal->get_active()) << "protection on shows selling below cost off";
  minus->set_active(true);
  modal->set_active(true);
  EXPECT_EQ(proteksi_harga_jual, "Aktiv") << "a switch alone changes nothing";
  EXPECT_EQ(db("select concat(stok_boleh_minus,'/',proteksi_harga_jual) from setup_perusahaan"), "False/Aktiv");
  snap(*panel, "setup_penjualan");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*panel, {.name = "Simpan"})));
  EXPECT_TRUE(contains(answer("Sukses", "OK"), "Simpan data sukses"));
  EXPECT_EQ(db("select concat(stok_boleh_minus,'/',proteksi_harga_jual) from setup_perusahaan"), "True/Non Aktiv");
  EXPECT_TRUE(stok_boleh_minus);
  EXPECT_EQ(proteksi_harga_jual, "Non Aktiv");

  minus->set_active(false);
  modal->set_active(false);
  // Both switches have just been turned back, so a save that went through without the right would
  // show up as "False/Aktiv".
  f_level = false;
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*panel, {.name = "Simpan"})));
  EXPECT_FALSE(answer("Error", "OK").empty());
  EXPECT_EQ(db("select concat(stok_boleh_minus,'/',proteksi_harga_jual) from setup_perusahaan"), "True/Non Aktiv");
  EXPECT_TRUE(stok_boleh_minus);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*panel, {.name = "tutup"})));
}

TEST_F(SalesListWindow, InvoiceSearchListsTheCustomersOpenInvoicesAndEnterReturnsTheNewest) {
  Gtk::Window win;
  win.set_default_size(1200, 700);
  win.show_all();
  vrtest::wait_until_drawn(win);
  // The outer optional tells whether the callback has run, the inner one whether an invoice was
  // chosen, so closing without a choice can be told from no answer yet.
  std::optional<std::optional<Penjualan>> hasil;
  auto* cari = new CariPenjualan(win, "P1");
  cari->open([&](std::optional<Penjualan> p) { hasil = p; });
  ASSERT_TRUE(vrtest::run_until([&] { return !cari->notifier().isLoading() && !cari->notifier().menghitung(); }, std::chrono::seconds(15)));
  vrtest::pump(std::chrono::milliseconds(200));
  std::vector<std::string> kode;
  for (const auto& r : cari->grid().rows()) kode.push_back(r.cells[0].value);
  // J3 has 20,000 open and J0 has 700, though J0 is older than this month. J9 also belongs to P1
  // but has nothing open, so it is left out.
  EXPECT_EQ(kode, (std::vector<std::string>{"J3", "J0"})) << "open balance only, any date, newest first";
  snap(*cari, "cari_penjualan");
  // No row is selected by the test, so Enter acts on the row the search dialog has selected by
  // itself, the newest.
  vrtest::send_key(cari->grid().view(), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(hasil->has_value());
  EXPECT_EQ((*hasil)->kode, "J3");
  EXPECT_DOUBLE_EQ((*hasil)->piutang, 20000);
}

// Where the open balance ends in a grid, against the width the grid shows.
struct Ujung {
  // A grid without the column keeps -1, and the callers ask for a value above 0, so a missing
  // column fails instead of passing as one that fits.
  int piutang = -1, tampak = 0;
};
Ujung ujung_piutang(DataGrid& grid) {
  Ujung u;
  const auto& cols = grid.columns();
  for (std::size_t i = 0; i < cols.size(); ++i)
    if (cols[i].columnName == "piutang") {
      // The end is the column's left edge plus its width: an offset of 900 and a width of 120 give
      // 1020, which fits a view 1200 wide but not one of 1000.
      auto* c = grid.view().get_column(int(i) + 1);  // after the tick column
      u.piutang = c->get_x_offset() + c->get_width();
    }
  u.tampak = grid.view().get_allocated_width();
  return u;
}

// At 1200 x 700, beside a long customer name and note, the open balance stands whole in the sales
// list without scrolling sideways, after a narrower window too, and in the invoice search of that
// customer's receipts; the name and the note give way.
TEST_F(SalesListWindow, OpenBalanceStaysInViewBesideALongCustomerName) {
  const std::string nama = "PT Sumber Makmur Sejahtera Abadi Sentosa Jaya Perkasa Mandiri Nusantara";
  vrtest::exec_sql("update penjualan set nama_pelanggan='" + nama +
                   "',keterangan='Dikirim lewat ekspedisi ke gudang belakang pasar induk' where kode in ('J3','J0')");
  ListWindow win;
  for (int lebar : {1200, 1000}) {
    win.resize(lebar, 700);
    ASSERT_TRUE(vrtest::run_until([&] { return win.get_width() == lebar; }));
    auto& grid = win.screen.grid();
    // The columns adapt some time after the window has its new size, hence the wait. Column
    // offsets do not take scrolling into account, so the comparison holds only while the
    // horizontal position is 0.
    EXPECT_TRUE(vrtest::run_until([&] {
      const auto u = ujung_piutang(grid);
      return u.piutang > 0 && u.piutang <= u.tampak && grid.view().get_hadjustment()->get_value() == 0;
    })) << lebar << ": the open balance ends at " << ujung_piutang(grid).piutang << " of "
        << ujung_piutang(grid).tampak;
  }
  // The row's data must keep the full text; shortening belongs to the drawing, so searches and
  // forms still get the whole name.
  EXPECT_EQ(win.screen.grid().rows()[0].cells[4].value, nama) << "the name is whole in the row, cut only as drawn";
  snap(win, "transaksi_penjualan_1000_nama_panjang");

  Gtk::Window opener;
  opener.set_default_size(1200, 700);
  opener.show_all();
  vrtest::wait_until_drawn(opener);
  auto* cari = new CariPenjualan(opener, "P1");
  cari->open([](std::optional<Penjualan>) {});
  ASSERT_TRUE(vrtest::run_until([&] { return !cari->notifier().isLoading() && !cari->notifier().menghitung(); },
                                std::chrono::seconds(15)));
  ASSERT_EQ(cari->grid().rows().size(), 2u);
  EXPECT_TRUE(vrtest::run_until([&] {
    const auto u = ujung_piutang(cari->grid());
    return u.piutang > 0 && u.piutang <= u.tampak;
  })) << "the invoice search: " << ujung_piutang(cari->grid()).piutang << " of " << ujung_piutang(cari->grid()).tampak;
  snap(*cari, "cari_penjualan_nama_panjang");
  vrtest::send_key(cari->grid().view(), GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::run_until([&] { return !cari->get_visible(); }));
}

TEST_F(SalesListWindow, CustomerSearchReturnsTwoTickedCustomersAndFiltersByPriceGroup) {
  Gtk::Window win;
  win.set_default_size(1200, 700);
  win.show_all();
  vrtest::wait_until_drawn(win);
  // As in the invoice search, the outer optional is filled when the callback runs and the inner
  // one when customers were chosen.
  std::optional<std::optional<std::vector<Pelanggan>>> hasil;
  auto* cari = new CariPelanggan(win, {"P2"});
  cari->open([&](std::optional<std::vector<Pelanggan>> p) { hasil = p; });
  // Needed again after each change of group, because the filter loads the rows anew.
  auto loaded = [&] {
    const bool ok = vrtest::run_until([&] { return !cari->notifier().isLoading() && !cari->notifier().menghitung(); }, std::chrono::seconds(15));
    vrtest::pump(std::chrono::milliseconds(200));
    return ok;
  };
  ASSERT_TRUE(loaded());
  const auto& rows = cari->grid().rows();
  ASSERT_EQ(rows.size(), 3u);
  // The comparison runs both ways: P2 must be marked and the others must not. The customer code is
  // in the second cell here, not in the first as in the sales list.
  for (const auto& r : rows) EXPECT_EQ(r.selected, r.cells[1].value == "P2") << "the caller's choice is marked";
  EXPECT_NE(vrtest::find<Gtk::ListBoxRow>(*cari, {.name = "1"}), nullptr) << "the price groups are offered";

  cari->pilih_group("1");
  ASSERT_TRUE(loaded());
  // P1 and P3 belong to price group 1, while P2 is in group 2 and drops out.
  ASSERT_EQ(cari->grid().rows().size(), 2u);  // Budi, Tono
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.name = "Multiple Selection"})));
  auto& view = cari->grid().view();
  // The lower row is ticked first, so the result must be Tono (P3) and then Budi (P1); in the
  // order of the rows it would be the other way round.
  for (const char* p : {"1", "0"}) view.row_activated(Gtk::TreeModel::Path(p), *view.get_column(1));
  snap(*cari, "cari_pelanggan");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.name = "Pilih"})));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(hasil->has_value());
  std::vector<std::string> kode;
  for (const auto& p : **hasil) kode.push_back(p.kode);
  EXPECT_EQ(kode, (std::vector<std::string>{"P3", "P1"})) << "in the order they were ticked";
}

}  // namespace
