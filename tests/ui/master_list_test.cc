// The four master lists in a real window over the test database, through the relay in mode
// "mysql5": paging and rows per page, a column width kept across page loads, type-ahead into the
// search dialog and Enter straight into a search, "Reload All", deleting with the balance refusal,
// the rights on the buttons, and the cash-account and cost-type grids.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "db/relay_fixture.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/server.h"
#include "global/theme_view.h"
#include "screens/datamaster/data_biaya_view.h"
#include "screens/datamaster/data_kas_view.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "screens/datamaster/data_supplier_view.h"
#include "models/golongan.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"
#include "screens/home/home_screen_view.h"
#include "screens/login/nilai_login.h"
#include "support/penanti_muat.h"
#include "support/mode_guard.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// Every tenth customer is a "Budi", the others are "Sari", so 12 names hold "Budi" and 108 hold
// "Sari". Customer 3 alone owes money, 2500. The totals, page sizes and search counts expected in
// the tests below follow from these rows, so a change here moves them.
std::string seed() {
  std::string sql = "INSERT INTO pelanggan (kode, nama, alamat, saldo_piutang) VALUES ";
  for (int i = 1; i <= 120; ++i) {
    char kode[8];
    // Zero padding keeps the codes equally long: 3 becomes "P003" and 120 becomes "P120", four
    // characters and the terminator in a buffer of eight.
    snprintf(kode, sizeof kode, "P%03d", i);
    const std::string nama = (i % 10 == 0 ? "Budi " : "Sari ") + std::to_string(i);
    sql += std::string(i > 1 ? "," : "") + "('" + kode + "','" + nama + "','Jl. Mawar " + std::to_string(i) +
           "'," + (i == 3 ? "2500" : "0") + ")";
  }
  // The leading semicolon ends the customer insert. The cash table is emptied first, so K1 and K2
  // are its only accounts. Both expenses are dated CURDATE(), which puts 800 + 250 = 1,050 into
  // this month's realisation and leaves last month at 0.
  sql += ";INSERT INTO supplier (kode, nama, saldo_piutang, saldo_deposit) VALUES"
         " ('S1','CV Pangan',0,0),('S2','UD Makmur',1200.5,0),('S3','PT Deposit',0,75);"
         "DELETE FROM kas;INSERT INTO kas (kode, nama, saldo, default_toko, kasreal) VALUES"
         " ('K1','Kas Toko',150000,'True','True'),('K2','Bank',0,'False','False');"
         "INSERT INTO biaya (kode, nama, saldo, keterangan) VALUES"
         " ('B1','Listrik',1000,'PLN'),('B2','Air',200,''),('B3','Sewa',0,'');"
         "INSERT INTO pengeluaran (kode, tanggal, kd_biaya, jumlah) VALUES"
         " ('X1',CURDATE(),'B1',800),('X2',CURDATE(),'B2',250);";
  return sql;
}

// The window as the display shows it (the tree view's column headers included).
void snap(Gtk::Window& win, const std::string& name) {
  // Runs the main loop for a moment so that pending drawing reaches the display; the picture is
  // read from the pixels on screen, which needs a window that is already shown.
  vrtest::pump(std::chrono::milliseconds(150));
  auto shot = Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height());
  shot->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

// The harness window around one list screen. The using-declaration is needed because the base
// depends on the template parameter: without it the plain name `screen` would not be looked up
// there.
template <class Screen>
struct ListWindow : vrtest::JendelaDaftar<Screen> {
  using vrtest::JendelaDaftar<Screen>::screen;
  // Counts the rows of the page on show, not the records in the table: 100 for the 120 seeded
  // customers at the first load.
  std::size_t rows() { return screen.grid().rows().size(); }
  // Gives null when no label has this text, so the tests use it to prove a text present as well as
  // gone.
  Gtk::Label* label(const std::string& text) { return vrtest::find<Gtk::Label>(*this, {.label = text}); }
};

using vrtest::answer;
using vrtest::contains;

// Gives each test the seeded database behind a relay, the dark theme and full rights on the four
// lists. The rights are globals that TearDown does not put back; SetUp raises them anew, so a test
// may lower the ones it needs.
class MasterLists : public relaytest::RelayTest {
 protected:
  // As a member it is in force before SetUp runs and until the fixture is destroyed, after
  // TearDown.
  vrtest::ModeGuard mode_guard{"mysql5"};
  // Read while the fixture is being constructed, before SetUp overwrites the global, so TearDown
  // can put the earlier value back.
  std::string saved_api = kode_api;

  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    applyTheme("dark");
    kode_api = relaytest::kApi;
    // The maximised state is shared by the lists through the global theme; a test that stopped
    // between "Maximize" and "Restore" would otherwise hand it to the next one.
    globaltheme().maximized = false;
    for (bool* hak : {&insert_f_master_pelanggan, &edit_f_master_pelanggan, &hapus_f_master_pelanggan,
                      &insert_f_master_supplier, &edit_f_master_supplier, &hapus_f_master_supplier,
                      &insert_f_master_kas, &edit_f_master_kas, &hapus_f_master_kas, &insert_f_master_biaya,
                      &edit_f_master_biaya, &hapus_f_master_biaya})
      *hak = true;
    start(vr::relay::Variant::Mysql5, seed());
  }
  void TearDown() override {
    // Lets deferred callbacks run while the fixture is still whole; the base's TearDown comes last
    // for the same reason.
    vrtest::pump(std::chrono::milliseconds(50));
    kode_api = saved_api;
    RelayTest::TearDown();
  }
};

// A supplier added in the editor joins the list's count at once; the area filter keeps the
// suppliers whose city holds the text.
TEST_F(MasterLists, SupplierCountFollowsANewSupplierAndTheAreaFilterKeepsItsCity) {
  // The cities are set before the list is opened. "Sleman" goes to S1 and S3, which are not
  // neighbours by code, so the filter has to leave out S2 between them.
  vrtest::exec_sql("update supplier set kota='Sleman' where kode in ('S1','S3');"
                   "update supplier set kota='Bantul' where kode='S2'");
  // Automatic codes are switched off because the test types a code of its own, S4, and counts on
  // it.
  kode_supplier_otomatis = false;
  ListWindow<DataSupplier> win;
  ASSERT_EQ(win.rows(), 3u);
  // The debt is that of S2 alone, 1200.5, and the deposit that of S3 alone, 75; S1 adds nothing to
  // either sum.
  EXPECT_NE(win.label("Total Supplier : 3, Total Hutang : 1,200.5, Total Deposit : 75"), nullptr);

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Data baru"})));
  Gtk::Window* ed = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (ed = vrtest::find_window("Edit Supplier")) != nullptr; }));
  vrtest::wait_until_drawn(*ed);
  for (auto [name, text] : {std::pair{"Nama Supplier", "CV Baru"}, std::pair{"Kode Supplier", "S4"}}) {
    auto* e = vrtest::find<Gtk::Entry>(*ed, {.name = name});
    ASSERT_NE(e, nullptr) << name;
    ASSERT_TRUE(vrtest::type_text(*e, text));
  }
  // F8 in the code field saves the supplier; the "Sukses" question that follows is answered "NO".
  vrtest::send_key(*vrtest::find<Gtk::Entry>(*ed, {.name = "Kode Supplier"}), GDK_KEY_F8);
  answer("Sukses", "NO");
  // The test asks for no reload: the fourth row has to come from the save itself. The total is
  // awaited separately, as it may be updated after the row.
  ASSERT_TRUE(vrtest::run_until([&] { return win.rows() == 4; }, std::chrono::seconds(10)));
  EXPECT_TRUE(vrtest::run_until([&] { return win.label("Total Supplier : 4, Total Hutang : 1,200.5, Total Deposit : 75"); }));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Filter data"})));
  Gtk::Window* filter = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (filter = vrtest::find_window("Filter")) != nullptr; }));
  vrtest::wait_until_drawn(*filter);
  // A part of the city in lower case is enough: "slem" finds "Sleman", so the filter matches
  // inside the text and without regard to case.
  ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::Entry>(*filter, {.name = "filter_area"}), "slem"));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*filter, {.name = "Filter"})));
  ASSERT_TRUE(vrtest::run_until([&] { return win.rows() == 2; }, std::chrono::seconds(10)));
  std::vector<std::string> kode;
  // In the customer and supplier lists cell 0 holds the name and cell 1 the code, hence the index
  // 1 wherever these tests look for a code.
  for (const auto& r : win.screen.grid().rows()) kode.push_back(r.cells[1].value);
  EXPECT_EQ(kode, (std::vector<std::string>{"S1", "S3"}));
  // Filtering drops S2 and with it the whole debt, while S3 keeps the deposit at 75: the totals
  // describe the filtered suppliers, not the table.
  EXPECT_TRUE(vrtest::run_until([&] { return win.label("Total Supplier : 2, Total Hutang : 0, Total Deposit : 75"); }));
  snap(win, "master_list_supplier_area");
}

// With 120 customers at 100 a page, page 2 holds the remaining 20; at 500 a page everything fits
// on one and the pager has nothing left to offer.
TEST_F(MasterLists, CustomersPageByButtonsAndRowsPerPageAndKeepADraggedWidth) {
  ListWindow<DataPelanggan> win;
  ASSERT_EQ(win.rows(), 100u);
  EXPECT_NE(win.label("Master Pelanggan"), nullptr);
  EXPECT_NE(win.label("Total pelanggan : 120, total piutang : 2,500, total tabungan plggn : 0"), nullptr);
  EXPECT_EQ(win.screen.grid().selected_index(), 0) << "the first load selects the first row";
  // The grid has the focus right after loading, so keys reach it without a click; type-ahead and
  // Enter build on that.
  EXPECT_TRUE(win.screen.grid().view().has_focus());
  snap(win, "master_list_pelanggan");

  // Tree view columns run one ahead of the cells: the name is column 1 here but cells[0] in a row.
  auto* nama = win.screen.grid().view().get_column(1);
  nama->set_fixed_width(300);  // the user drags the edge of "Nama Pelanggan"
  // The dragged width is stored in the notifier under the column's key. Waiting for it matters,
  // since a page change before it is stored would have no new width to carry over.
  ASSERT_TRUE(vrtest::run_until([&] { return win.screen.notifier().columnWidths["nama"] == 300; }));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "2"})));
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.screen.notifier().halaman, 2);
  EXPECT_EQ(win.rows(), 20u);
  EXPECT_EQ(win.screen.grid().view().get_column(1)->get_fixed_width(), 300) << "width kept on the next page";

  // Choosing the id on the combo box emits its change signal, as a user's choice does. The list
  // must also return to page 1, because page 2 does not exist at 500 rows a page.
  vrtest::find<Gtk::ComboBoxText>(win, {.name = "rows-per-page"})->set_active_id("500");
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.screen.notifier().halaman, 1);
  EXPECT_EQ(win.rows(), 120u);
  EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.label = "2"}), nullptr) << "one page: no pager";
  EXPECT_EQ(vrtest::find<Gtk::ComboBoxText>(win, {.name = "rows-per-page"}), nullptr)
      << "nor a rows-per-page choice while the list fits one page";
}

// Once the count has brought the pages' start keys, a far page chosen in the pager is read from its
// key and shows the rows the same page by offset holds, ties in the name in code order.
TEST_F(MasterLists, AFarPageChosenInThePagerShowsTheRowsOfThatPage) {
  // Names that are NULL or empty sort ahead of the others, and these three test the start keys
  // there. With them and the 20 rows of the loop the table holds 120 + 3 + 20 = 143 customers.
  std::string sql = "INSERT INTO pelanggan (kode, nama) VALUES ('Q00',NULL),('Q99',''),('Q98','')";
  // The codes run from Q30 down to Q11, so rows returned in the order of insertion would not pass
  // for rows in code order.
  for (int i = 20; i >= 1; --i) sql += ",('Q" + std::to_string(i + 10) + "','Sari 99')";  // the 20 after "Sari 98"
  vrtest::exec_sql(sql);
  ListWindow<DataPelanggan> win;
  vrtest::find<Gtk::ComboBoxText>(win, {.name = "rows-per-page"})->set_active_id("10");
  ASSERT_TRUE(win.loaded());
  // 143 rows at 10 a page make 14 full pages and one of 3, hence 15.
  ASSERT_EQ(win.screen.notifier().jumlah_halaman, 15);

  auto* empat_belas = vrtest::find<Gtk::Button>(win, {.label = "14"});
  ASSERT_NE(empat_belas, nullptr);
  ASSERT_TRUE(vrtest::click(*empat_belas));
  EXPECT_FALSE(win.screen.notifier().menghitung()) << "a move from the page's key does not count again";
  ASSERT_TRUE(win.loaded());
  std::vector<std::string> shown, offset;
  for (const auto& row : win.screen.grid().rows()) shown.push_back(row.cells[1].value);
  // Page 14 starts after 13 pages of 10 rows, hence offset 130. Ordering by name and then code
  // gives the twenty-one equal names a fixed order; by name alone the page could differ from one
  // query to the next.
  for (const auto& r : vrtest::query_sql("select kode from pelanggan where kode<>'' order by nama, kode limit 130,10"))
    offset.push_back(r[0]);
  EXPECT_EQ(shown, offset);
  // "Sari 99" is the last name (P099 and the twenty Q codes): the page starts at its ninth
  EXPECT_EQ(shown.front(), "Q18");
  snap(win, "master_list_pelanggan_halaman_14");
}

// Follows typed letters along both ways out of the grid: a pause opens the dialog with the letters
// filled in, Enter skips the dialog and searches. Either way the text ends up in the notifier's
// `keycari`.
TEST_F(MasterLists, TypeAheadOpensTheSearchDialogAndEnterSearchesAtOnce) {
  ListWindow<DataPelanggan> win;
  auto& view = win.screen.grid().view();
  // The keys go to the grid, not to an entry; the second comes with Shift to show that the case is
  // kept as typed.
  vrtest::send_key(view, GDK_KEY_b);
  vrtest::send_key(view, GDK_KEY_U, GDK_SHIFT_MASK);
  EXPECT_NE(win.label("bU"), nullptr) << "the title shows what was typed";
  Gtk::Window* dialog = nullptr;
  // No click asks for this dialog: it opens by itself once typing pauses, and the title then
  // returns from the typed letters to the list's name.
  ASSERT_TRUE(vrtest::run_until([&] { return (dialog = vrtest::find_window("Cari")) != nullptr; }));
  EXPECT_NE(win.label("Master Pelanggan"), nullptr);
  auto* entry = vrtest::find<Gtk::Entry>(*dialog, {.name = "keycari"});
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->get_text(), "bU");
  EXPECT_NE(vrtest::find<Gtk::Label>(*dialog, {.label = "nama"}), nullptr) << "label shows the search key";
  vrtest::pump(std::chrono::milliseconds(150));
  snap(*dialog, "master_list_dialog_cari");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*dialog, {.name = "Cari"})));
  // the dialog sets the search text as it closes; the list loads once its closing has been handled
  ASSERT_TRUE(vrtest::run_until([&] { return win.screen.notifier().keycari == "bU" && win.rows() == 12u; }));
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.rows(), 12u);  // "Budi 10" ... "Budi 120"
  // The typed "bU" finds "Budi", so the search disregards case.
  for (auto& row : win.screen.grid().rows()) EXPECT_EQ(row.cells[0].value.rfind("Budi", 0), 0u);
  EXPECT_NE(win.label("ditemukan 12 data barang dengan kata kunci : bU"), nullptr);
  snap(win, "master_list_pelanggan_cari");

  // Enter with type-ahead pending: the search runs at once, from page 1, and no dialog opens
  vrtest::send_key(view, GDK_KEY_1);
  vrtest::send_key(view, GDK_KEY_2);
  vrtest::send_key(view, GDK_KEY_Return);
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.screen.notifier().keycari, "12");
  EXPECT_EQ(win.rows(), 3u);  // "Budi 120", "Sari 112", "Sari 12"
  // Long enough for the typing pause to run out: if Enter left the pending dialog in place, it
  // would open during this wait.
  vrtest::pump(std::chrono::milliseconds(600));
  EXPECT_EQ(vrtest::find_window("Cari"), nullptr);

  // "Reload All" is offered while a search is in effect. It clears the search text, brings back
  // the full first page and then disappears itself.
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Reload All"})));
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.screen.notifier().keycari, "");
  EXPECT_EQ(win.rows(), 100u);
  EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.label = "Reload All"}), nullptr);
}

// Checks that letters given up are forgotten in both places they can wait: those pending in the
// grid, and those already handed to a dialog that is cancelled.
TEST_F(MasterLists, EscapeGivesUpTypedLettersSoTheNextSearchStartsEmpty) {
  ListWindow<DataPelanggan> win;
  auto& view = win.screen.grid().view();
  vrtest::send_key(view, GDK_KEY_x);
  vrtest::send_key(view, GDK_KEY_y);
  vrtest::send_key(view, GDK_KEY_Escape);
  EXPECT_NE(win.label("Master Pelanggan"), nullptr);
  // An absent dialog proves something only after the pause that would have opened it, so the test
  // waits before looking.
  vrtest::pump(std::chrono::milliseconds(600));
  EXPECT_EQ(vrtest::find_window("Cari"), nullptr) << "the given-up letters open no search";

  // The dialog must show "b" alone; "xyb" would mean that Escape had reset the title but kept the
  // letters.
  vrtest::send_key(view, GDK_KEY_b);
  Gtk::Window* dialog = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (dialog = vrtest::find_window("Cari")) != nullptr; }));
  EXPECT_EQ(vrtest::find<Gtk::Entry>(*dialog, {.name = "keycari"})->get_text(), "b");
  vrtest::send_key(*vrtest::find<Gtk::Entry>(*dialog, {.name = "keycari"}), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Cari") == nullptr; }));

  // Opened by its button rather than by typing, the dialog starts empty although the one cancelled
  // just before held "b".
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Cari"})));
  ASSERT_TRUE(vrtest::run_until([&] { return (dialog = vrtest::find_window("Cari")) != nullptr; }));
  EXPECT_EQ(vrtest::find<Gtk::Entry>(*dialog, {.name = "keycari"})->get_text(), "");
  vrtest::send_key(*vrtest::find<Gtk::Entry>(*dialog, {.name = "keycari"}), GDK_KEY_Escape);
  vrtest::run_until([&] { return vrtest::find_window("Cari") == nullptr; });
  // Both dialogs were left with Escape, so no search text may have reached the notifier.
  EXPECT_EQ(win.screen.notifier().keycari, "");
}

// Runs the same steps on customers and suppliers: a record with a balance is asked about, then
// refused with the amount; one without a balance is deleted and the selection stays at its place.
TEST_F(MasterLists, DeleteIsRefusedWhileABalanceRemainsAndOtherwiseDeletes) {
  struct Case {
    // A function rather than a window, so that each list is created and loaded when its turn
    // comes.
    std::function<std::unique_ptr<Gtk::Window>()> open;
    // `kode_saldo` names a record that still holds a balance, `kode_bebas` one that holds none and
    // may go.
    std::string tabel, kode_saldo, pesan, kode_bebas;
  };
  auto open_pelanggan = [] { return std::unique_ptr<Gtk::Window>(new ListWindow<DataPelanggan>); };
  auto open_supplier = [] { return std::unique_ptr<Gtk::Window>(new ListWindow<DataSupplier>); };
  const Case cases[] = {
      {open_pelanggan, "pelanggan", "P003", "Saldo piutang pelanggan Sari 3\r\nmasih ada sebesar 2,500", "P004"},
      {open_supplier, "supplier", "S3", "Saldo deposit supplier PT Deposit\r\nmasih ada sebesar 75", "S1"},
  };
  for (const auto& c : cases) {
    auto window = c.open();
    // Both screens share this base, which lets the loop handle them without knowing their type.
    // The check stops the test if the window's child is not a list.
    auto* list = dynamic_cast<MasterList*>(window->get_child());
    ASSERT_NE(list, nullptr);
    // Selects by code, as the row's position depends on the sort by name. A code that is not on
    // the page leaves the selection as it was, so the codes in the cases must stand on page 1.
    auto pick = [&](const std::string& kode) {
      const auto& rows = list->grid().rows();
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].cells[1].value == kode) list->grid().set_selected_index(int(i));
    };
    const auto before = list->grid().rows().size();

    pick(c.kode_saldo);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*window, {.name = "Hapus data"})));
    // The question comes first even for a record that cannot go; the refusal follows the "YES" as
    // a separate window.
    EXPECT_TRUE(contains(answer("Hapus Data", "YES"), c.kode_saldo + "??")) << c.tabel;
    EXPECT_TRUE(contains(answer("Error", "OK"), c.pesan)) << c.tabel;
    EXPECT_EQ(relaytest::off_loop([&] {
                return vrtest::query_value("select count(*) from " + c.tabel + " where kode='" + c.kode_saldo + "'");
              }),
              "1");

    pick(c.kode_bebas);
    // Deleting shifts the next row up to this index, so the same number must be selected
    // afterwards, now naming another record.
    const int index = list->grid().selected_index();
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*window, {.name = "Hapus data"})));
    answer("Hapus Data", "YES");
    // A deleted row leaves the page one shorter: the customer list goes from 100 rows to 99.
    ASSERT_TRUE(vrtest::run_until([&] { return list->grid().rows().size() == before - 1; })) << c.tabel;
    EXPECT_EQ(relaytest::off_loop([&] {
                return vrtest::query_value("select count(*) from " + c.tabel + " where kode='" + c.kode_bebas + "'");
              }),
              "0");
    ASSERT_TRUE(vrtest::run_until([&] { return list->grid().selected_index() == index; }))
        << "the row that moved up is selected";
  }
}

// The delete must remember the record when it asks. If it looked up the selected row again after
// the answer, it would take the record that page 2 shows at that index.
TEST_F(MasterLists, DeleteTakesTheRowAskedAboutThoughAnotherPageLoadedMeanwhile) {
  ListWindow<DataPelanggan> window;
  auto& list = window.screen;
  list.grid().set_selected_index(5);
  const std::string asked = list.grid().rows().at(5).cells[1].value;
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(window, {.name = "Hapus data"})));
  ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Hapus Data") != nullptr; }));
  // Page 2 has 20 rows, so index 5 exists there as well and can be compared.
  list.notifier().bukadata(2);  // a page change lands while the question is open
  ASSERT_TRUE(window.loaded());
  const std::string shown = list.grid().rows().at(5).cells[1].value;
  // Without two different codes at index 5 the test could not tell a delete by code from one by
  // position.
  ASSERT_NE(shown, asked);
  EXPECT_TRUE(contains(answer("Hapus Data", "YES"), "Hapus Pelanggan : " + asked + "??"));
  ASSERT_TRUE(window.loaded());
  const auto count = [](const std::string& kode) {
    return relaytest::off_loop(
        [&] { return vrtest::query_value("select count(*) from pelanggan where kode='" + kode + "'"); });
  };
  EXPECT_EQ(count(asked), "0");
  // The customer now standing at the old index is the one a delete by position would have taken.
  EXPECT_EQ(count(shown), "1");
}

// Windows shown now that were not in `before`.
std::size_t new_windows(const std::vector<Gtk::Window*>& before) {
  std::size_t n = 0;
  // GTK's list of top-level windows includes hidden ones, hence the visibility check.
  for (auto* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && std::find(before.begin(), before.end(), w) == before.end()) ++n;
  return n;
}

// Checks that Enter obeys the same rights as the buttons, and then uses the open cash and cost
// lists for their totals and for the maximised look.
TEST_F(MasterLists, ButtonsFollowTheRights) {
  // The rights are lowered before the list is created, so it is built with them; the right to add
  // stays, which shows that each button follows its own.
  hapus_f_master_pelanggan = false;
  edit_f_master_pelanggan = false;
  ListWindow<DataPelanggan> pelanggan;
  EXPECT_TRUE(vrtest::find<Gtk::Button>(pelanggan, {.name = "Data baru"})->get_sensitive());
  EXPECT_FALSE(vrtest::find<Gtk::Button>(pelanggan, {.name = "Edit data"})->get_sensitive());
  EXPECT_FALSE(vrtest::find<Gtk::Button>(pelanggan, {.name = "Hapus data"})->get_sensitive());
  auto before = Gtk::Window::list_toplevels();
  vrtest::send_key(pelanggan.screen.grid().view(), GDK_KEY_Return);
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_EQ(new_windows(before), 0u) << "Enter opens no editor without the edit right";
  pelanggan.hide();

  ListWindow<DataKas> kas;
  // Taken again with the cash list already on show, so that the list does not count as a new
  // window and the editor alone makes the 1.
  before = Gtk::Window::list_toplevels();
  vrtest::send_key(kas.screen.grid().view(), GDK_KEY_Return);
  EXPECT_TRUE(vrtest::run_until([&] { return new_windows(before) == 1; })) << "Enter edits the selected account";
  // The editor is found by being new, not by its title, and closed with Escape so that nothing is
  // saved.
  for (auto* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && std::find(before.begin(), before.end(), w) == before.end()) vrtest::send_key(*w, GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::run_until([&] { return new_windows(before) == 0; }));
  EXPECT_EQ(kas.rows(), 2u);
  EXPECT_NE(kas.label("Total Kas : 2, Total Saldo : 150,000"), nullptr);
  EXPECT_TRUE(vrtest::find<Gtk::Button>(kas, {.name = "Hapus data"})->get_sensitive());
  EXPECT_EQ(vrtest::find<Gtk::Button>(kas, {.name = "Filter data"}), nullptr);
  snap(kas, "master_list_kas");
  kas.hide();

  ListWindow<DataBiaya> biaya;
  EXPECT_EQ(biaya.rows(), 3u);
  // The budget is the sum of the balances, 1000 + 200 + 0; the realisation comes from the
  // expenses, 800 + 250, and so can be checked apart from it.
  EXPECT_NE(biaya.label("Total Anggaran : 1,200, Realisasi Bulan Ini : 1,050, Realisasi Bulan Lalu : 0"), nullptr);
  vrtest::pump(std::chrono::milliseconds(600));  // rings filled
  snap(biaya, "master_list_biaya");

  // maximise drops the frame and offers "Restore"
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(biaya, {.name = "Maximize"})));
  // The button changes the flag in the global theme, not a state of this list alone, so the test
  // ends by setting it back through "Restore".
  EXPECT_TRUE(globaltheme().maximized);
  auto* restore = vrtest::find<Gtk::Button>(biaya, {.name = "Restore"});
  ASSERT_NE(restore, nullptr);
  snap(biaya, "master_list_biaya_maximized");
  ASSERT_TRUE(vrtest::click(*restore));
  EXPECT_FALSE(globaltheme().maximized);
}

}  // namespace

namespace {

TEST_F(MasterLists, CashAndCostListsFollowTheirOwnRights) {
  // What remains is adding for cash accounts and deleting for cost types. The two lists thus
  // expect different patterns, and one that read the other's rights would fail.
  for (bool* hak : {&edit_f_master_kas, &hapus_f_master_kas, &insert_f_master_biaya, &edit_f_master_biaya}) *hak = false;
  // The three flags are the expected states of add, edit and delete. Both callers lack the edit
  // right, which is why Enter is expected to open nothing.
  auto check = [](Gtk::Window& w, MasterList& list, bool baru, bool edit, bool hapus) {
    EXPECT_EQ(vrtest::find<Gtk::Button>(w, {.name = "Data baru"})->get_sensitive(), baru);
    EXPECT_EQ(vrtest::find<Gtk::Button>(w, {.name = "Edit data"})->get_sensitive(), edit);
    EXPECT_EQ(vrtest::find<Gtk::Button>(w, {.name = "Hapus data"})->get_sensitive(), hapus);
    const auto before = Gtk::Window::list_toplevels();
    vrtest::send_key(list.grid().view(), GDK_KEY_Return);
    // Gives an editor time to appear before its absence is checked.
    vrtest::pump(std::chrono::milliseconds(300));
    EXPECT_EQ(new_windows(before), 0u) << "Enter opens no editor without the edit right";
  };
  ListWindow<DataKas> kas;
  check(kas, kas.screen, true, false, false);
  kas.hide();
  ListWindow<DataBiaya> biaya;
  check(biaya, biaya.screen, false, false, true);
}

// The balance arrives after the list was loaded, so the refusal cannot come from the row on
// screen. With two customers ticked, the refused one must not hold back the other.
TEST_F(MasterLists, DeleteKeepsWhatABalanceBookedMeanwhileHoldsAndSaysWhy) {
  struct Case {
    std::function<std::unique_ptr<Gtk::Window>()> open;
    std::string tabel, booked;
    std::vector<std::string> chosen;  // the first gets a balance after the list was loaded
    std::string pesan;
  };
  const Case cases[] = {
      {[] { return std::unique_ptr<Gtk::Window>(new ListWindow<DataPelanggan>); }, "pelanggan",
       "update pelanggan set saldo_piutang=500 where kode='P005'", {"P005", "P006"},
       "Saldo piutang pelanggan Sari 5\r\nmasih ada sebesar 500, data tidak bisa dihapus"},
      {[] { return std::unique_ptr<Gtk::Window>(new ListWindow<DataSupplier>); }, "supplier",
       "update supplier set saldo_deposit=20 where kode='S1'", {"S1"},
       "Saldo deposit supplier CV Pangan\r\nmasih ada sebesar 20, data tidak bisa dihapus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabel);
    auto window = c.open();
    auto* list = dynamic_cast<MasterList*>(window->get_child());
    ASSERT_NE(list, nullptr);
    // Booked behind the list's back: its row still shows no balance. The `, 0` gives the lambda a
    // value to return.
    relaytest::off_loop([&] { return vrtest::exec_sql(c.booked), 0; });
    // Reads the rows at each call, so after the delete it answers for the page as it then stands.
    auto shown = [&](const std::string& kode) {
      for (const auto& row : list->grid().rows())
        if (row.cells[1].value == kode) return true;
      return false;
    };
    // Several codes go through the tick mode and a single one through the plain selection, so both
    // ways into the delete are covered.
    if (c.chosen.size() > 1) {
      ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*window, {.name = "Multiple Selection"})));
      auto& view = list->grid().view();
      const auto& rows = list->grid().rows();
      // In multiple selection, activating a row ticks it. Rows are found by code, and both P005
      // and P006 stand on the first page.
      for (const auto& kode : c.chosen)
        for (std::size_t i = 0; i < rows.size(); ++i)
          if (rows[i].cells[1].value == kode)
            view.row_activated(Gtk::TreeModel::Path(std::to_string(i)), *view.get_column(1));
    } else {
      const auto& rows = list->grid().rows();
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].cells[1].value == c.chosen[0]) list->grid().set_selected_index(int(i));
    }
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*window, {.name = "Hapus data"})));
    answer("Hapus Data", "YES");
    EXPECT_TRUE(contains(answer("Error", "OK"), c.pesan));
    for (std::size_t i = 0; i < c.chosen.size(); ++i) {
      // The first code is the one that was given a balance: it stays, and any further one is gone.
      // Table and list have to agree on that.
      const bool kept = i == 0;
      EXPECT_EQ(relaytest::off_loop([&] {
                  return vrtest::query_value("select count(*) from " + c.tabel + " where kode='" + c.chosen[i] + "'");
                }),
                kept ? "1" : "0")
          << c.chosen[i];
      EXPECT_EQ(shown(c.chosen[i]), kept) << c.chosen[i];
    }
  }
}

// Ticks the rows at `paths` of the cash-account list in this order and deletes them, answering the
// question "YES".
void hapus_tercentang(ListWindow<DataKas>& kas, std::initializer_list<const char*> paths) {
  // A failed ASSERT leaves this helper, not the test that called it; gtest allows it here because
  // the function returns void.
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(kas, {.name = "Multiple Selection"})));
  auto& view = kas.screen.grid().view();
  // The paths are row positions as text, "0" being the first row.
  for (const char* p : paths) view.row_activated(Gtk::TreeModel::Path(p), *view.get_column(1));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(kas, {.name = "Hapus data"})));
  // With several rows ticked the question gives their number instead of their codes. The text is
  // fixed at 2, so callers must pass two paths.
  EXPECT_TRUE(contains(answer("Hapus Data", "YES"), "Hapus 2 kas yang dipilih??"));
}

TEST_F(MasterLists, TickedRowsAreDeletedTogether) {
  relaytest::off_loop([] { return vrtest::exec_sql("update kas set saldo=0"), 0; });  // nothing keeps them
  ListWindow<DataKas> kas;
  ASSERT_EQ(kas.rows(), 2u);
  // Ticked from the bottom up, so the order of ticking differs from that of the rows.
  hapus_tercentang(kas, {"1", "0"});
  ASSERT_TRUE(vrtest::run_until([&] { return kas.rows() == 0; }));
  EXPECT_EQ(relaytest::off_loop([] { return vrtest::query_value("select count(*) from kas"); }), "0");
  // The ticks must go with their rows, or a later delete would still hold records that no longer
  // exist.
  EXPECT_TRUE(kas.screen.grid().selected_rows().empty());
}

// An account holding a balance, and one an expense names, stay when both are ticked and deleted;
// the list says why for each.
TEST_F(MasterLists, CashAccountsThatMoneyNamesStayAndTheListSaysWhy) {
  // K2 has no balance, so the expense now naming it is all that keeps it, while K1 is kept by its
  // 150,000: one account for each reason.
  relaytest::off_loop([] { return vrtest::exec_sql("update pengeluaran set kode_kas='K2' where kode='X1'"), 0; });
  ListWindow<DataKas> kas;
  ASSERT_EQ(kas.rows(), 2u);
  hapus_tercentang(kas, {"0", "1"});
  Gtk::Window* error = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (error = vrtest::find_window("Error")) != nullptr; }));
  // The picture is taken before the answer, as "OK" closes the window.
  vrtest::wait_until_drawn(*error);
  snap(*error, "master_list_kas_tetap");
  // Both refusals arrive in one message, each with its own reason, so one "OK" is enough.
  EXPECT_TRUE(contains(answer("Error", "OK"),
                       "Kas Bank masih dipakai 1 transaksi (pengeluaran 1), data tidak bisa dihapus\r\n"
                       "Saldo kas Kas Toko\r\nmasih ada sebesar 150,000, data tidak bisa dihapus"));
  EXPECT_EQ(kas.rows(), 2u);
  EXPECT_EQ(relaytest::off_loop([] { return vrtest::query_value("select group_concat(kode order by kode) from kas"); }),
            "K1,K2");
}

// Two failures with opposite results: a failed load must not leave old rows beside a new search,
// while a failed export has no bearing on the rows already shown. In both cases the reason is
// shown and the sums are gone.
TEST_F(MasterLists, AFailedLoadEmptiesTheGridAndAFailedExportKeepsItsRows) {
  // The three lists are opened and loaded while the relay still answers; the failures come
  // afterwards, over a page that was good.
  ListWindow<DataKas> kas;
  ASSERT_EQ(kas.rows(), 2u);
  ListWindow<DataSupplier> supplier;
  ASSERT_EQ(supplier.rows(), 3u);
  // the cost list shows its sums whatever rows it holds
  ListWindow<DataBiaya> biaya;
  ASSERT_NE(vrtest::find<Gtk::Label>(biaya, {.name = "datagrid-summary"}), nullptr);
  server.reset();  // the relay goes away
  // Searches through the dialog and waits for the load to fail. It is generic over the list
  // windows, and since an ASSERT leaves the lambda alone, the calls are wrapped in
  // ASSERT_NO_FATAL_FAILURE to stop the test.
  auto cari = [](auto& w, const char* teks) {
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(w, {.name = "Cari"})));
    Gtk::Window* dialog = nullptr;
    ASSERT_TRUE(vrtest::run_until([&] { return (dialog = vrtest::find_window("Cari")) != nullptr; }));
    vrtest::type_text(*vrtest::find<Gtk::Entry>(*dialog, {.name = "keycari"}), teks);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*dialog, {.name = "Cari"})));
    ASSERT_TRUE(vrtest::run_until([&] { return w.screen.notifier().ada_error; }, std::chrono::seconds(15)));
    w.loaded();
  };
  // its failed load leaves no sum of the load before
  ASSERT_NO_FATAL_FAILURE(cari(biaya, "Listrik"));
  EXPECT_EQ(vrtest::find<Gtk::Label>(biaya, {.name = "datagrid-summary"}), nullptr);
  ASSERT_NO_FATAL_FAILURE(cari(kas, "Kas"));
  EXPECT_EQ(kas.rows(), 0u);
  auto* box = vrtest::find<Gtk::EventBox>(kas, {.name = "datagrid-error"});
  ASSERT_NE(box, nullptr);
  // Looked up inside the error box, so the same text elsewhere in the window would not count; the
  // next check makes sure that the reason is not empty.
  EXPECT_NE(vrtest::find<Gtk::Label>(*box, {.label = kas.screen.notifier().pesan_error}), nullptr);
  EXPECT_FALSE(kas.screen.notifier().pesan_error.empty());
  EXPECT_EQ(vrtest::find<Gtk::Label>(kas, {.name = "datagrid-summary"}), nullptr);
  EXPECT_EQ(vrtest::find<Gtk::Button>(kas, {.label = "Reload All"}), nullptr);
  snap(kas, "master_list_kas_error");

  // the export's failure shows in the same box, over the rows of the page
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(supplier, {.name = "Export data"})));
  ASSERT_TRUE(vrtest::run_until([&] { return supplier.screen.notifier().ada_error; }, std::chrono::seconds(15)));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(supplier.rows(), 3u);
  auto* export_box = vrtest::find<Gtk::EventBox>(supplier, {.name = "datagrid-error"});
  ASSERT_NE(export_box, nullptr);
  EXPECT_NE(vrtest::find<Gtk::Label>(*export_box, {.label = supplier.screen.notifier().pesan_error}), nullptr);
  EXPECT_EQ(vrtest::find<Gtk::Label>(supplier, {.name = "datagrid-summary"}), nullptr);
  snap(supplier, "master_list_supplier_export_error");
}

TEST_F(MasterLists, HomeScreenShowsEachListForItsMenuKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"data_pelanggan", "Master Pelanggan"}, {"data_supplier", "Master Supplier"},
      {"data_kas", "Master Kas"}, {"data_biaya", "Master Biaya"}};
  for (auto [key, judul] : cases) {
    // Set before the home screen is built, which then shows the matching list in its main pane
    // without a click in the menu.
    globaltheme().main_menu = key;
    Gtk::Window win;
    win.set_default_size(1300, 700);
    HomeScreen home;
    win.add(home);
    win.show_all();
    vrtest::wait_until_drawn(win);
    EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Label>(win, {.label = judul}) != nullptr; })) << key;
    // The condition is never true, so this simply runs the main loop for 300 ms and lets the list
    // settle before the picture.
    vrtest::run_until([&] { return false; }, std::chrono::milliseconds(300));
    if (std::string(key) == "data_supplier") snap(win, "master_list_in_home");
  }
  // The key is global and would otherwise carry the last list over into later tests.
  globaltheme().main_menu = "login";
  Gtk::Window win;
  HomeScreen home;  // leaves the login screen in the main pane, as the program starts
  win.add(home);
}


// The page shows before its count: the total area says it is counting, then shows the count, or
// says why counting failed; never the figures of the load before.
TEST(MasterListCount, TheTotalAreaSaysItIsCountingUntilTheCountComes) {
  // A plain TEST without the fixture: no relay or database takes part, and the replies are given
  // by hand so that the time between page and count can be looked at.
  applyTheme("dark");
  // Declared before the notifier and the list, so it outlives them; the send function keeps a
  // reference to it. Requests stay here unanswered until the test calls the stored function.
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> kirim;  // result name, reply
  auto notifier = std::make_unique<MasterDataChangeNotifier>(
      "pelanggan", MasterDataOpsi{},
      [&](const std::string& envelope, ServerReply done) {
        kirim.emplace_back(nlohmann::json::parse(envelope).at("tabel").get<std::string>(),
                           [done](const std::string& text) { done(Reply::answered(text, false)); });
      },
      nullptr);
  // Builds the reply to a page request: the side lists that come with the customers, each empty,
  // and one customer with the given code. Each result stands under its name.
  auto page = [](const char* kode) {
    nlohmann::json r;
    for (const char* name : {"lokasi", "area", "instansi", "grouphrgpelanggan", "data_provinsi", "data_kota",
                             "data_kecamatan", "sales"})
      r[name] = {{"recordsTotal", 0}, {"data", nlohmann::json::array()}};
    r["pelanggan"] = {{"recordsTotal", 1}, {"data", nlohmann::json::array({nlohmann::json::array({kode, "Ani"})})}};
    return r.dump();
  };
  Gtk::Window w;
  w.set_default_size(1100, 500);
  DataPelanggan list(std::move(notifier));
  w.add(list);
  w.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(w));
  auto label = [&](const std::string& text) { return vrtest::find<Gtk::Label>(w, {.label = text}); };

  // One load sends two requests, first the page and then the count, so kirim[0] and kirim[1]
  // belong to page 1.
  list.notifier().bukadata(1);
  ASSERT_EQ(kirim.size(), 2u);
  EXPECT_EQ(kirim[1].first, "kunci_pelanggan;jumlah_pelanggan");
  kirim[0].second(page("P1"));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(list.grid().rows().size(), 1u);  // the page is there
  EXPECT_NE(label("Menghitung jumlah data ..."), nullptr);
  snap(w, "daftar_menghitung");
  // 250,000 records at 100 a page give the 2500 pages expected below.
  kirim[1].second(R"({"kunci_pelanggan":{"data":[]},"jumlah_pelanggan":{"data":[["250000"]]}})");
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(label("Menghitung jumlah data ..."), nullptr);
  EXPECT_EQ(list.notifier().jumlah_halaman, 2500);

  // the next load counts again; its count fails and says why, the page stays
  list.notifier().bukadata(2);
  // The second load adds its own pair, so its page request is at index 2 and its count at index 3.
  ASSERT_EQ(kirim.size(), 4u);
  kirim[2].second(page("P101"));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_NE(label("Menghitung jumlah data ..."), nullptr);
  kirim[3].second(R"({"error":"Lock wait timeout exceeded"})");
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_NE(label("Jumlah data tidak dapat dihitung: Lock wait timeout exceeded"), nullptr);
  EXPECT_EQ(list.grid().rows().size(), 1u);
  // A failed count is reported in the total area only; the list's error flag stays down, since the
  // page itself was loaded.
  EXPECT_FALSE(list.notifier().ada_error);
}

// A kind of its own whose code is its first column, as a new kind may have it: the item groups,
// named by their code alone or, as their table is keyed, by category and code.
class JenisGolongan : public JenisMaster<Golongan> {
 public:
  // The key columns are handed in, so the same kind can be tested with one column and with two.
  explicit JenisGolongan(std::vector<std::string> kunci) : kunci_(std::move(kunci)) {}
  std::vector<std::string> kolom_kunci() const override { return kunci_; }
  const std::map<std::string, Cari>& peta_cari() const override {
    // Static because a reference is returned: the map has to outlive the call.
    static const std::map<std::string, Cari> peta = {{"kode", jenis_daftar::like_on("kode")}};
    return peta;
  }
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override {
    // The search condition is appended to one that always stands, so the query is valid with an
    // empty search too. The last part orders the rows by code.
    b.utama = {"select SQL_CALC_FOUND_ROWS kategori,kode from golongan", "kode<>'' " + p.cari, "", "kode"};
    // The result is named "golongan" here, and `baca_halaman` reads rows and total under that same
    // name; the two must be changed together.
    b.tambah("golongan", b.utama.teks() + p.limit());
  }
  long long baca_halaman(const nlohmann::json& r, const MasterDataChangeNotifier&) override {
    list = jenis_daftar::baca_daftar<Golongan>(r, "golongan");
    return jenis_daftar::count_of(r, "golongan");
  }
  const std::vector<KolomJenis>& kolom() const override {
    // The order must match the cells built in `baris`: code first, category second.
    static const std::vector<KolomJenis> k = {{"kode", "Kode", Rata::kiri, 120}, {"kategori", "Kategori", Rata::kiri, 200}};
    return k;
  }
  BarisGrid baris(const Golongan& r) const override {
    return {{sel_grid::teks("kode", r.kode), sel_grid::teks("kategori", r.kategori)}, false};
  }

 private:
  std::vector<std::string> kunci_;
};

// A complete list screen made from the kind above, showing that the shared list needs nothing more
// than a kind, its settings and a total text.
struct DataGolongan : MasterListOf<JenisGolongan> {
  explicit DataGolongan(std::vector<std::string> kunci = {"kode"})
      : MasterListOf(setelan_master("golongan", false, nullptr, nullptr, nullptr, Gtk::EntryBuffer::create()),
                     std::make_unique<MasterDataChangeNotifier>(std::make_unique<JenisGolongan>(std::move(kunci)),
                                                                "golongan", MasterDataOpsi{.reload_data = true},
                                                                nullptr, nullptr)) {
    // Called in the constructor's body, once the base with its notifier is complete.
    mulai();
  }
  std::string teks_total() const override { return ""; }
};

// The list window creates its screen without arguments, so the two-column key needs a type of its
// own.
struct DataGolonganKategori : DataGolongan {
  DataGolonganKategori() : DataGolongan({"kategori", "kode"}) {}
};

// The delete names and deletes a record by the cell of its code, wherever its kind puts that
// column: here the first, where the other master lists show their name.
TEST_F(MasterLists, AKindWithItsCodeFirstDeletesTheRecordAskedAbout) {
  relaytest::off_loop([] {
    return vrtest::exec_sql("insert into golongan (kategori,kode) values ('MAKANAN','ROTI'),('MINUMAN','TEH')"), 0;
  });
  ListWindow<DataGolongan> win;
  ASSERT_EQ(win.rows(), 2u);
  win.screen.grid().set_selected_index(0);
  // Starts the delete directly instead of through the button; the question and its answer are the
  // same.
  win.screen.hapus_data_tahap1();
  EXPECT_TRUE(contains(answer("Hapus Data", "YES"), "Hapus Golongan : ROTI??"));
  ASSERT_TRUE(vrtest::run_until([&] { return win.rows() == 1; }, std::chrono::seconds(10)));
  // Code order puts ROTI in row 0 and TEH after it, so TEH alone remains.
  EXPECT_EQ(relaytest::off_loop([] { return vrtest::query_value("select group_concat(kode) from golongan"); }), "TEH");
}

// A kind keyed by two columns: the groups G1 of two categories are two records. The question names
// both cells, the delete takes the one asked about and the other stays, in the table and on the
// page; two chosen at once go together, and nothing else.
TEST_F(MasterLists, AKindKeyedByTwoColumnsDeletesOnlyTheRecordsAskedAbout) {
  relaytest::off_loop([] {
    return vrtest::exec_sql("insert into golongan (kategori,kode) values ('MAKANAN','G1'),('MINUMAN','G1'),"
                            "('MINUMAN','G2'),('MINUMAN','G3')"),
           0;
  });
  // Lists what is left as category/code, sorted by code and then category, so one string compares
  // the whole table whatever order the rows are stored in.
  auto sisa = [] {
    return relaytest::off_loop([] {
      return vrtest::query_value("select group_concat(kategori,'/',kode order by kode,kategori) from golongan");
    });
  };
  ListWindow<DataGolonganKategori> win;
  ASSERT_EQ(win.rows(), 4u);
  // A reference to the grid's rows, so the lookups below see the page as it is after each delete.
  const auto& rows = win.screen.grid().rows();
  // Needs both values, as G1 alone would fit two rows; gives -1 when the record is not on the
  // page.
  auto baris = [&](const std::string& kategori, const std::string& kode) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].cells[0].value == kode && rows[i].cells[1].value == kategori) return int(i);
    return -1;
  };
  ASSERT_GE(baris("MINUMAN", "G1"), 0);
  win.screen.grid().set_selected_index(baris("MINUMAN", "G1"));
  win.screen.hapus_data_tahap1();
  // The question follows the order of the key columns, category before code, although the grid
  // shows the code first.
  EXPECT_TRUE(contains(answer("Hapus Data", "YES"), "Hapus Golongan : MINUMAN, G1??"));
  ASSERT_TRUE(vrtest::run_until([&] { return win.rows() == 3; }, std::chrono::seconds(10)));
  EXPECT_EQ(sisa(), "MAKANAN/G1,MINUMAN/G2,MINUMAN/G3");
  EXPECT_EQ(baris("MINUMAN", "G1"), -1);
  EXPECT_GE(baris("MAKANAN", "G1"), 0);

  // several chosen: each by its own category and code
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Multiple Selection"})));
  auto& view = win.screen.grid().view();
  // Both positions are worked out before the first row is ticked. Each ticked code has a companion
  // that a wrong match would take: MINUMAN/G2 shares its category with G3 and must remain.
  for (int i : {baris("MAKANAN", "G1"), baris("MINUMAN", "G3")})
    view.row_activated(Gtk::TreeModel::Path(std::to_string(i)), *view.get_column(1));
  win.screen.hapus_data_tahap1();
  EXPECT_TRUE(contains(answer("Hapus Data", "YES"), "Hapus 2 golongan yang dipilih??"));
  ASSERT_TRUE(vrtest::run_until([&] { return win.rows() == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(sisa(), "MINUMAN/G2");
  snap(win, "daftar_kunci_dua_kolom");
}

}  // namespace
