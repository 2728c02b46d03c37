// The item search in real windows over the test database (relay, mode "mysql5"): a shop sale sees
// the stock less what its lines hold and gets the item with its tier rows; a size-and-colour item
// with serials goes through both pickers (only sizes with stock left, only READY STOK serials at
// the shop that are not on the lines, nothing ticked is no choice); and the package editor picks
// two components through the search and saves them.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/floating_editor.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/server.h"
#include "global/theme_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "support/mode_guard.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// The expected numbers below come from these rows. B03's stock is kept twice and agrees: its size
// rows add up to 2 + 1 + 0 = 3 in the shop and 0 + 0 + 4 = 4 in the warehouse, the same as toko
// and gudang on the item. Of its five serials just SN-M1 and SN-M2 are READY STOK at TOKO in size
// M. Changing a row here means checking the counts in each test.
const char* kSeed = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN'), ('PAKAIAN');
INSERT INTO barang (kode, nama, kategori, satuan, hpp, harga_toko, toko, gudang, paket, sn, stok_by_ukuran_warna)
VALUES ('B01', 'Mie Goreng', 'MAKANAN', 'PCS', 2000, 3000, 10, 5, 'False', 'False', 'False'),
       ('B02', 'Mie Kuah', 'MAKANAN', 'PCS', 1500, 2500, 4, 0, 'False', 'False', 'False'),
       ('B03', 'Kaos Polos', 'PAKAIAN', 'PCS', 30000, 50000, 3, 4, 'False', 'True', 'True');
INSERT INTO barang_diskon (kode, operator, jum1, jum2, nilai, satuan, isi, no) VALUES
  ('B01', 'Antara', 10, 20, 2800, 'PCS', 1, 1);
INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga) VALUES
  ('B03', 'M', 'Merah', 2, 0, 55000), ('B03', 'L', 'Merah', 1, 0, 56000), ('B03', 'XL', 'Biru', 0, 4, 57000);
INSERT INTO serialnumber (kd_barang, sn, status, lokasi, ukuran, warna) VALUES
  ('B03', 'SN-M1', 'READY STOK', 'TOKO', 'M', 'Merah'), ('B03', 'SN-M2', 'READY STOK', 'TOKO', 'M', 'Merah'),
  ('B03', 'SN-M3', 'TERJUAL', 'TOKO', 'M', 'Merah'), ('B03', 'SN-M4', 'READY STOK', 'GUDANG', 'M', 'Merah'),
  ('B03', 'SN-L1', 'READY STOK', 'TOKO', 'L', 'Merah');
)SQL";

// The window must already be on screen, since its pixels are copied from its GDK window. The short
// pump lets pending redraws finish first, so that the picture shows the state the test has just
// reached.
void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(std::chrono::milliseconds(150));
  auto shot = Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height());
  shot->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

// Returns nullptr when no window with the title appears within ten seconds, so callers assert on
// the result before they use it. When it does return a window, that window has been drawn and has
// had a further 250 ms of main loop.
Gtk::Window* tunggu_jendela(const std::string& title) {
  Gtk::Window* w = nullptr;
  vrtest::run_until([&] { return (w = vrtest::find_window(title)) != nullptr; }, std::chrono::seconds(10));
  if (w) vrtest::wait_until_drawn(*w);
  vrtest::pump(std::chrono::milliseconds(250));  // the load and the focus step after it
  return w;
}

// The host window and its box serve as the opener that the search and the package editor are built
// on. Each test gets a fresh relay and database from the seed, so what one test saves is not seen
// by the next.
class ItemSearch : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  // Copied while the fixture is constructed, which is before SetUp overwrites the global, so
  // TearDown can put the former value back for tests that run later in the same process.
  std::string saved_api = kode_api;
  Gtk::Window host;
  Gtk::Box box;

  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    applyTheme("dark");
    kode_api = relaytest::kApi;
    // The relay starts only after kode_api holds the test's value, and before any window that
    // would query it is opened.
    start(vr::relay::Variant::Mysql5, kSeed);
    host.set_default_size(1300, 760);
    host.add(box);
    host.show_all();
    vrtest::wait_until_drawn(host);
  }
  void TearDown() override {
    // Closing windows can leave events queued. They run here, while kode_api and the relay are
    // still those of the test.
    vrtest::pump(std::chrono::milliseconds(50));
    kode_api = saved_api;
    RelayTest::TearDown();
  }
};

// The sale already holds 3 of the 10 pieces of B01 in the shop, so both the grid and the returned
// item must say 10 - 3 = 7. The 5 pieces in the warehouse play no part in a shop sale.
TEST_F(ItemSearch, ShopSaleSeesStockLessItsLinesAndGetsTheTierRows) {
  cari_barang::Argumen a;
  a.keycari = "Mie Goreng";
  a.kode_cabang = "SEMUA";
  a.jenis = "PENJUALAN TOKO";
  // Size and colour stay empty because B01 is not stocked by size; the 3 is the quantity already
  // on the sale's lines.
  a.barang_inputed = {BarangInputed{"B01", "TOKO", "", "", 3}};
  std::optional<Barang> hasil;
  // An empty result is also a valid answer, so a separate flag tells "the callback has run" from
  // "no item was chosen".
  bool selesai = false;
  auto* cari = new CariBarang(box, a);
  cari->open([&](std::optional<Barang> b) {
    hasil = std::move(b);
    selesai = true;
  });
  Gtk::Window* w = tunggu_jendela("Cari Barang");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(cari->grid().rows().size(), 1u);
  // Cells hold display text, hence the comparison with a string; cell 6 is the stock column.
  EXPECT_EQ(cari->grid().rows()[0].cells[6].value, "7");
  // The row is selected without any key or click, and that is why "Pilih" can be pressed straight
  // away below.
  EXPECT_TRUE(cari->grid().rows()[0].selected);
  EXPECT_EQ(cari->grid().selected_index(), 0);
  snap(*w, "cari_barang");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*w, {.name = "Pilih"})));
  ASSERT_TRUE(vrtest::run_until([&] { return selesai; }));
  ASSERT_TRUE(hasil);
  EXPECT_EQ(hasil->kode, "B01");
  // The item handed back carries the reduced stock and not the 10 in the database, so the caller
  // need not subtract its lines again.
  EXPECT_DOUBLE_EQ(hasil->toko, 7);
  EXPECT_EQ(hasil->lokasi_stok, "toko");
  // The one seeded tier, 10 to 20 pieces at 2800, has to travel with the item.
  ASSERT_EQ(hasil->barang_diskon.size(), 1u);
}

// A double click on a row picks that row's item, as Enter does.
TEST_F(ItemSearch, DoubleClickOnARowPicksIt) {
  cari_barang::Argumen a;
  // "Mie" matches Mie Goreng and Mie Kuah but not Kaos Polos, which gives the two rows needed to
  // tell the second from the preselected first.
  a.keycari = "Mie";
  a.kode_cabang = "SEMUA";
  a.jenis = "PENJUALAN TOKO";
  std::optional<Barang> hasil;
  auto* cari = new CariBarang(box, a);
  cari->open([&](std::optional<Barang> b) { hasil = std::move(b); });
  ASSERT_NE(tunggu_jendela("Cari Barang"), nullptr);
  ASSERT_EQ(cari->grid().rows().size(), 2u);
  // The code is read from the grid rather than written out, so the test does not depend on the
  // sort order. It is copied before the double click because the pick may close the window and its
  // grid.
  const std::string kedua = cari->grid().rows()[1].cells[1].value;
  auto& view = cari->grid().view();
  Gdk::Rectangle sel;
  // Tree view cell areas are relative to the bin window, which lies below the column headers. The
  // click is therefore sent to the bin window; the same numbers on the widget's own window would
  // land too high.
  view.get_cell_area(Gtk::TreeModel::Path("1"), *view.get_column(1), sel);
  vrtest::double_click_at(view.get_bin_window()->gobj(), sel.get_x() + 5, sel.get_y() + 5);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_EQ(hasil->kode, kedua);
}

// Down then Enter picks the row Down went to, whether the keys come as soon as the rows show or
// after a pause.
TEST_F(ItemSearch, DownThenEnterPicksTheRowDownWentTo) {
  for (bool segera : {true, false}) {
    SCOPED_TRACE(segera ? "at once" : "after a pause");
    cari_barang::Argumen a;
    a.keycari = "Mie";
    a.kode_cabang = "SEMUA";
    a.jenis = "PENJUALAN TOKO";
    // The outer optional is filled once the callback has run, and the inner one is empty when the
    // search ended without an item.
    std::optional<std::optional<Barang>> hasil;
    auto* cari = new CariBarang(box, a);
    cari->open([&](std::optional<Barang> b) { hasil = std::move(b); });
    Gtk::Window* w = nullptr;
    // tunggu_jendela is not used here because its closing 250 ms pump would turn the "at once"
    // case into a second "after a pause". This loop stops as soon as the window is mapped with
    // both rows in place.
    ASSERT_TRUE(vrtest::run_until(
        [&] { return (w = vrtest::find_window("Cari Barang")) && w->get_mapped() && cari->grid().rows().size() == 2; },
        std::chrono::seconds(10)));
    if (!segera) vrtest::pump(std::chrono::milliseconds(300));
    const std::string kedua = cari->grid().rows()[1].cells[1].value;
    vrtest::send_key(*w, GDK_KEY_Down);  // to the focused widget, wherever the keyboard is
    vrtest::send_key(*w, GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
    ASSERT_TRUE(*hasil);
    EXPECT_EQ((*hasil)->kode, kedua);
    // The first pass's window must be gone, or find_window would hand the old one to the second
    // pass.
    ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Cari Barang") == nullptr; }));
  }
}

// One item runs through three windows: the search, the size picker and the serial picker. The
// search's callback comes only after the last, with the chosen size, its price and the serial all
// in one Barang.
TEST_F(ItemSearch, SizeAndColourThenSerialsOfThatSize) {
  cari_barang::Argumen a;
  a.keycari = "Kaos";
  a.kode_cabang = "SEMUA";
  a.jenis = "PENJUALAN TOKO";
  a.barang_inputed = {BarangInputed{"B03", "TOKO", "L", "Merah", 1}};  // the last L/Merah is on a line
  // With SN-M1 on a line, SN-M2 is the only serial left for M/Merah: SN-M3 is sold, SN-M4 lies in
  // the warehouse and SN-L1 belongs to another size.
  a.sn_inputed = {SnInputed{"SN-M1", "TOKO", "B03"}};
  std::optional<Barang> hasil;
  bool selesai = false;
  auto* cari = new CariBarang(box, a);
  cari->open([&](std::optional<Barang> b) {
    hasil = std::move(b);
    selesai = true;
  });
  Gtk::Window* w = tunggu_jendela("Cari Barang");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(cari->grid().rows().size(), 1u);
  // Enter on the grid is used here instead of the button. For an item stocked by size it leads to
  // the size picker rather than ending the search.
  vrtest::send_key(cari->grid().view(), GDK_KEY_Return);

  Gtk::Window* uw = tunggu_jendela("Pilih Ukuran & Warna");
  ASSERT_NE(uw, nullptr);
  // The lookup by title yields a plain window; the cast gives access to the picker's grid and
  // fails if some other window bears that title.
  auto* ukuran = dynamic_cast<CariBarang_UkuranDanWarna*>(uw);
  ASSERT_NE(ukuran, nullptr);
  // Of the three seeded sizes, L/Merah has 1 - 1 = 0 left after the line and XL/Biru has 0 in the
  // shop, so M/Merah with 2 remains.
  ASSERT_EQ(ukuran->grid().rows().size(), 1u) << "L/Merah is taken, XL/Biru has no shop stock";
  EXPECT_EQ(ukuran->grid().rows()[0].cells[0].value, "M");
  snap(*uw, "cari_barang_ukuran_warna");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*uw, {.name = "Pilih"})));

  Gtk::Window* sw = tunggu_jendela("Pilih Serial Number");
  ASSERT_NE(sw, nullptr);
  auto* serial = dynamic_cast<CariBarang_SerialNumber*>(sw);
  ASSERT_NE(serial, nullptr);
  ASSERT_EQ(serial->grid().rows().size(), 1u);
  EXPECT_EQ(serial->grid().rows()[0].cells[0].value, "SN-M2");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*sw, {.name = "Pilih"})));
  Gtk::Window* err = tunggu_jendela("Err");
  ASSERT_NE(err, nullptr) << "nothing ticked is no choice";
  vrtest::click(*vrtest::find<Gtk::Button>(*err, {.label = "OK"}));
  vrtest::run_until([&] { return vrtest::find_window("Err") == nullptr; });
  // The refusal must leave the serial picker open and the search unanswered, so that the user can
  // still tick a serial.
  EXPECT_FALSE(selesai);
  // Selecting a row and ticking it are different things: this moves to the row, and the space key
  // then ticks it. "Pilih" goes by the ticks, which selected_rows reports.
  serial->grid().set_selected_index(0);
  vrtest::send_key(serial->grid().view(), GDK_KEY_space);  // tick the row
  snap(*sw, "cari_barang_serial");
  ASSERT_FALSE(serial->grid().selected_rows().empty());
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*sw, {.name = "Pilih"})));

  ASSERT_TRUE(vrtest::run_until([&] { return selesai; }));
  ASSERT_TRUE(hasil);
  EXPECT_EQ(hasil->ukuran_terpilih, "M");
  EXPECT_EQ(hasil->warna_terpilih, "Merah");
  // The line holding L/Merah does not lower the stock of M/Merah, and neither does SN-M1 being in
  // use, so the figure stays at the seeded 2.
  EXPECT_DOUBLE_EQ(hasil->toko_ukuran_warna, 2);
  // The price comes from the size row, 55000, and replaces the item's general 50000.
  EXPECT_DOUBLE_EQ(hasil->harga_toko, 55000);
  ASSERT_EQ(hasil->sn_terpilih.size(), 1u);
  EXPECT_EQ(hasil->sn_terpilih[0].sn, "SN-M2");
  EXPECT_EQ(hasil->sn_terpilih[0].lokasi, "TOKO");
}

TEST_F(ItemSearch, PackageEditorPicksTwoComponentsAndSavesThem) {
  // The editor and the test share this list, so a successful save can be checked on it directly.
  // The true and -1 open the editor for a new package; the edit test below passes false and an
  // index.
  auto list = daftar_baru<Barang>();
  bool tutup = false;
  auto* editor = new TambahBarangPaket(box, list, true, -1);
  editor->open([&](bool) { tutup = true; });
  Gtk::Window* w = tunggu_jendela("Tambah Barang Paket");
  ASSERT_NE(w, nullptr);
  vrtest::type_text(editor->nama(), "Paket Mie");
  vrtest::type_text(editor->harga(), "5000");
  vrtest::type_text(editor->kode(), "P02");
  for (const char* nama : {"Mie Goreng", "Mie Kuah"}) {
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*w, {.name = "Tambah Barang Baru"})));
    Gtk::Window* c = tunggu_jendela("Cari Barang");
    ASSERT_NE(c, nullptr);
    auto* cari = dynamic_cast<CariBarang*>(c);
    // The entry is emptied first so that the typed name is the whole search text.
    cari->search_entry().set_text("");
    vrtest::type_text(cari->search_entry(), nama);
    vrtest::send_key(cari->search_entry(), GDK_KEY_Return);
    // Both conditions matter: one row shows that the new search has replaced any earlier result,
    // and index 0 that "Pilih" has a row to take.
    ASSERT_TRUE(vrtest::run_until([&] { return cari->grid().rows().size() == 1 && cari->grid().selected_index() == 0; }));
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*c, {.name = "Pilih"})));
    // The next round looks for a window with the same title, so this one has to be closed first.
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Cari Barang") == nullptr; }));
  }
  ASSERT_EQ(editor->notifier().komponen.size(), 2u);
  snap(*w, "paket_barang");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*w, {.name = "Simpan"})));
  Gtk::Window* q = tunggu_jendela("Sukses");
  ASSERT_NE(q, nullptr);
  // "NO" ends the editor, and its close callback is awaited before the tables are read.
  vrtest::click(*vrtest::find<Gtk::Button>(*q, {.label = "NO"}));
  ASSERT_TRUE(vrtest::run_until([&] { return tutup; }));
  // The unit PAKET was never typed; the editor sets it itself. The price typed as 5000 comes back
  // as text with two decimals.
  EXPECT_EQ(vrtest::query_sql("select paket,satuan,harga_toko from barang where kode='P02'"),
            (vrtest::Rows{{"True", "PAKET", "5000.00"}}));
  // Ordering by id shows that components are stored in the order they were picked, each with a
  // quantity of 1.
  EXPECT_EQ(vrtest::query_sql("select kode_barang,qty from item_barang where kode='P02' order by id"),
            (vrtest::Rows{{"B01", "1.00"}, {"B02", "1.00"}}));
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->at(0).kode, "P02");
}

// The package editor saves only what it has: not while its stored components are loading or
// failed to load, not without a code, once per press run, and the list shows the package only
// when the database took it.
TEST_F(ItemSearch, PackageEditorRefusesWhatItCannotSaveAndChangesTheListOnlyOnOk) {
  vrtest::exec_sql("insert into barang (kode,nama,satuan,harga_toko,paket) values ('P01','Paket Mie','PAKET',5000,'True');"
                   "insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values ('P01','B01','Mie Goreng',"
                   "'PCS',2)");
  // The list row that matches the stored package. A fresh copy goes into each case's list, so no
  // case sees another's changes.
  Barang lama;
  lama.kode = "P01", lama.nama = "Paket Mie", lama.harga_toko = 5000, lama.paket = true;
  // The one case that saves stands last, because it alone changes the stored package that the
  // others load.
  struct Kasus {
    const char* nama;
    bool muat_gagal;     // the components' load fails
    const char* kode;    // typed into "Kode"
    const char* pesan;   // the refusal, "" for a save
    const char* qty = nullptr;  // typed into the first component's quantity
  } kasus[] = {{"components failed to load", true, "P01", "Isi paket gagal dimuat"},
               {"no code", false, " ", "Kode paket harus diisi"},
               {"a code the item editor refuses", false, "P'1", "Kode paket tidak boleh memuat ; # ' \" ` atau \\"},
               // a component of -1 would give stock back with every package sold
               {"negative quantity", false, "P01", "QTY Mie Goreng harus berupa angka lebih dari 0", "-1"},
               {"quantity no number", false, "P01", "QTY Mie Goreng harus berupa angka lebih dari 0", "abc"},
               {"a save pressed twice", false, "P01", ""}};
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    auto list = daftar_baru<Barang>();
    list->push_back(lama);
    int dikirim = 0;
    std::vector<std::function<void()>> tertahan;  // execute replies held back until released
    // Stands between the editor and the gateway. Reads either fail or pass through, while writes
    // are counted and kept, which gives the test a moment when a save is on its way but
    // unanswered. The failure flag is copied into the lambda; the counter and the queue are shared
    // with the test body.
    EditorSender kirim = [&, gagal = k.muat_gagal](const std::string& text, bool execute, ServerReply done) {
      // The failure is delivered later from the main loop, so the editor does not get its reply
      // while still inside the call that sent the request.
      if (!execute && gagal) return run_later([done] { done(Reply::failed("Koneksi terputus")); });
      if (!execute) return gateway_sender()(text, execute, std::move(done));
      ++dikirim;
      tertahan.push_back([text, done] { gateway_sender()(text, true, done); });
    };
    auto* editor = new TambahBarangPaket(box, list, false, 0, kirim);
    editor->open([](bool) {});
    Gtk::Window* w = tunggu_jendela("Edit Barang Paket");
    ASSERT_NE(w, nullptr);
    // Loading ends on failure as well as on success, so this wait fits every case.
    ASSERT_TRUE(vrtest::run_until([&] { return !editor->notifier().isloading; }));
    if (k.muat_gagal) {
      EXPECT_NE(vrtest::find<Gtk::Label>(*w, {.name = "pesan_error"}), nullptr);
    }
    // In the "no code" case this is a single space, which must count as empty.
    editor->kode().set_text(k.kode);
    editor->nama().set_text("Paket Mie Baru");
    if (k.qty) {
      auto* qty = vrtest::find<Gtk::Entry>(*w, {.name = "qty-0"});
      qty->set_text(k.qty);
      // text the number format does not read turns the cell red; -1 reads, and is refused by the save
      EXPECT_EQ(qty->get_style_context()->has_class("error"), std::string(k.qty) == "abc");
    }
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*w, {.name = "Simpan"})));
    // An empty message marks the case that saves; testing the first character is enough to tell.
    if (*k.pesan) {
      if (k.muat_gagal) snap(*w, "paket_barang_gagal_muat");
      EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), k.pesan)) << k.pesan;
    } else {
      ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*w, {.name = "Simpan"})));  // ignored: one on its way
    }
    // Gives a wrongly sent second request time to reach the counter before it is checked.
    vrtest::pump(std::chrono::milliseconds(100));
    EXPECT_EQ(dikirim, *k.pesan ? 0 : 1);
    EXPECT_EQ(list->at(0).nama, "Paket Mie");  // nothing in the list before the database answered
    // Only now do the held writes reach the database, and their replies go back to the editor.
    for (auto& f : tertahan) f();
    if (!*k.pesan) {
      EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "OK"), "Edit data sukses"));
      EXPECT_EQ(list->at(0).nama, "Paket Mie Baru");
      // the stored components were kept
      EXPECT_EQ(vrtest::query_sql("select kode_barang,qty from item_barang where kode='P01'"),
                (vrtest::Rows{{"B01", "2.00"}}));
    } else {
      // A refusal leaves the editor open, so it is closed here before the next case opens a window
      // of the same title.
      editor->keluar_form();
    }
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Edit Barang Paket") == nullptr; }));
  }
}

}  // namespace
