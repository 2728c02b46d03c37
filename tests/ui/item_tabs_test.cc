// The item editor's price-group, tier, size-and-colour and serial pages in a real window, driven as
// a user would, then saved through the relay into MariaDB (mode "mysql5").
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "editor_fixture.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/server.h"
#include "screens/databarang/barang_tabs.h"
#include "screens/databarang/barang_tabs_view.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/databarang/tambah_barang_view.h"

namespace {

using vrtest::query_sql;
using vrtest::Rows;

// Codes 1, 2 and 4 are taken, so 3 is the free code a new group must get. VIP (4) is used by one
// customer and one item price, the two counts the delete question names. K1 starts with 5 in the
// shop, a second unit DUS of 12 PCS, and both the serial and the size-and-colour switch off.
const char* kSeed = R"SQL(
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Umum'), (2, 'Grosir'), (4, 'VIP');
INSERT INTO pelanggan (kode, nama, kdgrouphrg) VALUES ('P1', 'Budi', '4');
INSERT INTO barang (kode, nama, satuan, satuan2, isi2, toko, sn, stok_by_ukuran_warna) VALUES
  ('K1', 'Teh', 'PCS', 'DUS', 12, 5, 'False', 'False');
INSERT INTO hrgpergroup (kdgrouphrg, kodebarang, hrg_toko_1) VALUES (4, 'K1', 10);
INSERT INTO ukuran (kode) VALUES ('M'), ('L');
INSERT INTO warna (kode) VALUES ('Merah');
)SQL";

// The pages are built here without the item editor: `tabs` holds their data, `host` stands in for
// the editor's fields, and simpan() turns the data into SQL. Members are destroyed in reverse
// order, so the pages go before the notebook and window that show them and before the `tabs` and
// `host` they were built from. Keep the pages declared last.
class ItemTabsWindow : public editortest::EditorTest {
 protected:
  std::unique_ptr<DataBarangChangeNotifier> list;
  TabsBarang tabs;
  TabBarangHost host;
  // The editor's two stock fields as text. The 5 matches the seeded row; a page replaces both
  // through host.set_stok, and simpan() checks and stores what stands here at that moment.
  std::string toko = "5", gudang = "";
  Gtk::Window win;
  Gtk::Notebook buku;
  std::unique_ptr<TabHargaGroup> pelanggan;
  std::unique_ptr<TabHargaBertingkat> tingkat;
  std::unique_ptr<TabUkuranWarna> uw;
  std::unique_ptr<TabSerialNumber> serial;

  void SetUp() override {
    schema_serial_size_colour = true;
    start(kSeed);
    list = std::make_unique<DataBarangChangeNotifier>("", "", std::vector<BarangInputed>{}, "SEMUA", "toko", "barang",
                                                      "masterbarang", DataBarangOpsi{"masterbarang", false});
    std::string hasil;
    // The answer comes through the callback while the main loop runs, so an empty `hasil` means no
    // answer yet. The wait ends on any answer, and the next check accepts "OK" alone, so a failed
    // load is reported with its own text.
    list->generateEmployeeList("nama", "", "", "", 1, 100, [&](const std::string& h) { hasil = h; });
    ASSERT_TRUE(vrtest::run_until([&] { return !hasil.empty(); }, std::chrono::seconds(20)));
    ASSERT_EQ(hasil, "OK");
    // Row 0 is K1 because the seed holds a single item. The data is loaded before the pages are
    // constructed on it below.
    tabs.muat(*list, list->list_barang->at(0));

    host.kode = [] { return std::string("K1"); };
    // The units must agree with the seeded row: PCS counts 1, DUS counts 12. The two unused units
    // have an empty name and factor 1.
    host.satuan = [] { return SatuanItem{{{"PCS", 1}, {"DUS", 12}, {"", 1}, {"", 1}}}; };
    host.toko = [this] { return toko; };
    host.gudang = [this] { return gudang; };
    host.set_stok = [this](double t, double g) {
      toko = double_to_string_formatted(t);
      gudang = double_to_string_formatted(g);
    };
    // The caller's tab numbers run two ahead of this notebook's pages: tab 2 is page 0 (customer
    // prices) and tab 6 is page 4 (serial numbers).
    host.ke_tab = [this](int t) { buku.set_current_page(t - 2); };
    pelanggan = std::make_unique<TabHargaGroup>(tabs.grup, HargaGroupBarang::kPelanggan, host);
    tingkat = std::make_unique<TabHargaBertingkat>(tabs.tingkat, host);
    // The size-and-colour page and the serial page each get the other's data as well as their own,
    // in swapped order, so both must be given the same `tabs` members.
    uw = std::make_unique<TabUkuranWarna>(tabs.uw, tabs.sn, host);
    serial = std::make_unique<TabSerialNumber>(tabs.sn, tabs.uw, host);
    // A size-and-colour row can ask for its serials: this opens page 4 and hands over the row and
    // its location. `serial` is looked up when the call comes, not when the callback is set.
    uw->isi_serial = [this](const Stok_Per_Ukuran_Warna& r, const std::string& lokasi) {
      buku.set_current_page(4);
      serial->dari_ukuran_warna(r, lokasi);
    };
    buku.append_page(*pelanggan, "Harga Pelanggan");
    // A plain label holds index 1, so that tiers stay at 2, sizes and colours at 3 and serials at
    // 4. The tests and the callbacks above open the pages by these numbers.
    buku.append_page(*Gtk::make_managed<Gtk::Label>("agen"), "Harga Agen");
    buku.append_page(*tingkat, "Harga Bertingkat");
    buku.append_page(*uw, "Ukuran & Warna");
    buku.append_page(*serial, "Serial Number");
    win.set_default_size(1200, 700);
    win.add(buku);
    win.show_all();
    vrtest::wait_until_drawn(win);
  }

  // What the editor's save does with the pages: the checks, then one batch.
  std::string simpan() {
    const KonteksSerial k{false, &tabs.uw, "K1", toko, gudang, nullptr};
    // A refusal returns here as "title: message" before any SQL is built, so the tests can compare
    // the whole text and know that nothing was sent.
    const TolakSimpan t = tabs.periksa(k, host.satuan());
    if (t.ada()) return t.judul + ": " + t.pesan;
    std::vector<std::string> perintah{"update barang set toko='" + english(angka(toko)) + "',sn=" +
                                      "'" + booltostr(tabs.sn.aktif) + "' where kode='K1'"};
    Konteks konteks = Konteks::sekarang();
    // The batch is written for the non-web mode whatever the current context says; the other
    // values of the context are kept.
    konteks.web = false;
    tabs.tulis(perintah, "K1", host.satuan(), konteks);
    std::string batch;
    // The separator goes before each command except the first, so a, b and c become "a;b;c" with
    // no empty command at either end.
    for (const auto& p : perintah) batch += (batch.empty() ? "" : ";") + p;
    std::string hasil;
    sendtoServer(batch, true, [&](const Reply& r) { hasil = r.ok ? "OK" : r.text; });
    // If no answer comes within 20 seconds `hasil` is still empty. The tests compare with "OK" or
    // expect an exact message, so a timeout in a save that should succeed fails there.
    vrtest::run_until([&] { return !hasil.empty(); }, std::chrono::seconds(20));
    return hasil;
  }

  // Finds a widget by name below `akar`, an entry unless another type is given. The widget must
  // exist at the time of the call, so tests first wait with run_until for rows and fields that
  // appear after an action.
  template <class T = Gtk::Entry>
  T& di(Gtk::Widget& akar, const std::string& nama) {
    auto* w = vrtest::find<T>(akar, {.name = nama});
    EXPECT_NE(w, nullptr) << nama;
    return *w;
  }
  // The field is emptied first so the keys replace the old text: a Jum 2 that goes from 1 to 12
  // would otherwise keep its old digit.
  void ketik(Gtk::Widget& akar, const std::string& nama, const std::string& teks) {
    auto& e = di(akar, nama);
    e.set_text("");
    EXPECT_TRUE(vrtest::type_text(e, teks)) << nama;
  }
};

TEST_F(ItemTabsWindow, NewGroupTakesTheFreeCodeAndTypedPricesSurvive) {
  // Typed before the new group is made, so there is an unsaved price the rebuilt page could lose.
  ketik(di<Gtk::Widget>(*pelanggan, "Group 1"), "PCS", "1,250");
  vrtest::click(di<Gtk::Button>(*pelanggan, "+ GROUP BARU"));
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Tambah Group Pelanggan")) != nullptr; }));
  vrtest::wait_until_drawn(*d);
  EXPECT_TRUE(vrtest::type_text(di(*d, "Nama Group"), "Member"));
  vrtest::send_key(di(*d, "Nama Group"), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(*pelanggan, {.name = "Group 3"}); }));
  EXPECT_EQ(di(di<Gtk::Widget>(*pelanggan, "Group 1"), "PCS").get_text(), "1,250");  // survived the rebuild
  ketik(di<Gtk::Widget>(*pelanggan, "Group 3"), "PCS", "900");
  ketik(di<Gtk::Widget>(*pelanggan, "Group 3"), "DUS", "10,000");

  // deleting a group asks first and says who uses it
  vrtest::click(di<Gtk::Button>(di<Gtk::Widget>(*pelanggan, "Group 4"), "Hapus"));
  // The seed gives both counts: K1 has a price in group 4, and P1 belongs to it.
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Hapus Data", "YES"), "dipakai oleh 1 barang dan 1 pelanggan"));
  ASSERT_TRUE(vrtest::run_until([&] { return !vrtest::find<Gtk::Widget>(*pelanggan, {.name = "Group 4"}); }));
  vrtest::pump(std::chrono::milliseconds(100));
  vrtest::save_png(win, "item_tab_harga_pelanggan");

  // a customer still in VIP keeps it: the whole save is refused
  EXPECT_NE(simpan(), "OK");
  // Group 3 is missing as well as group 4 still being there: the refused delete also undid the new
  // group that was in the same batch.
  EXPECT_EQ(query_sql("select kode from grouphrgpelanggan order by kode"), (Rows{{"1"}, {"2"}, {"4"}}));
  vrtest::exec_sql("update pelanggan set kdgrouphrg='' where kode='P1'");
  // The pages still hold the unsaved changes, so the same save is simply sent again once no
  // customer is in VIP.
  ASSERT_EQ(simpan(), "OK");
  EXPECT_EQ(query_sql("select kode,nama from grouphrgpelanggan order by kode"),
            (Rows{{"1", "Umum"}, {"2", "Grosir"}, {"3", "Member"}}));
  // The first price column is PCS and the second DUS. Group 2 gets a row of zeros although nothing
  // was typed for it, and the seeded price of 10 for group 4 is gone with its group.
  EXPECT_EQ(query_sql("select kdgrouphrg,hrg_toko_1,hrg_toko_2 from hrgpergroup where kodebarang='K1' order by id"),
            (Rows{{"1", "1250.00", "0.00"}, {"2", "0.00", "0.00"}, {"3", "900.00", "10000.00"}}));
}

TEST_F(ItemTabsWindow, TierRowsOfTheSecondUnit) {
  buku.set_current_page(2);
  tingkat->masuk();
  vrtest::click(di<Gtk::Button>(*tingkat, "Satuan 2"));
  vrtest::click(di<Gtk::Button>(*tingkat, "+ BARU"));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(*tingkat, {.name = "Tingkat 0"}); }));
  auto& baris = di<Gtk::Widget>(*tingkat, "Tingkat 0");
  ketik(baris, "Jum 1", "2");
  ketik(baris, "Jum 2", "1");
  ketik(baris, "Nilai", "50,000");
  vrtest::wait_until_drawn(win);
  vrtest::save_png(win, "item_tab_harga_bertingkat");
  // Jum 1 is 2 and Jum 2 is 1, so the range runs backwards. The message names DUS because the row
  // was added under the second unit.
  EXPECT_EQ(simpan(), "Error: Harga bertingkat: Jum 2 tidak boleh lebih kecil dari Jum 1 (satuan DUS, Jum 1 2)");
  ketik(di<Gtk::Widget>(*tingkat, "Tingkat 0"), "Jum 2", "12");
  ASSERT_EQ(simpan(), "OK");
  // The factor 12 comes from the unit DUS, not from the Jum 2 that happens to be 12 too. No period
  // was entered, so both dates are stored as NULL, which query_sql returns as "<NULL>".
  EXPECT_EQ(query_sql("select satuan,isi,operator,jum1,jum2,pilihan,nilai,periode_mulai,periode_sampai from "
                      "barang_diskon where kode='K1'"),
            (Rows{{"DUS", "12.00", "Antara", "2.00", "12.00", "Harga", "50000.00", "<NULL>", "<NULL>"}}));
}

TEST_F(ItemTabsWindow, SizesAndColoursSumIntoTheStock) {
  buku.set_current_page(3);
  di<Gtk::Switch>(*uw, "Stok berdasarkan Ukuran & Warna").activate();  // as the keyboard toggles it
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::ComboBoxText>(*uw, {.name = "Ukuran"}); }));
  // Each field is looked up anew by name, so no reference is kept from one row to the next. Return
  // in the price field is what adds the row.
  auto tambah = [&](const std::string& u, const std::string& w, const std::string& stok) {
    di<Gtk::ComboBoxText>(*uw, "Ukuran").set_active_id(u);
    di<Gtk::ComboBoxText>(*uw, "Warna").set_active_id(w);
    ketik(*uw, "Stok", stok);
    ketik(*uw, "Harga Jual PCS", "45,000");
    vrtest::send_key(di(*uw, "Harga Jual PCS"), GDK_KEY_Return);
  };
  tambah("M", "Merah", "3");
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(*uw, {.name = "Baris 0"}); }));
  // a new colour through the prompt, chosen at once
  vrtest::click(di<Gtk::Button>(*uw, "+ Warna Baru"));
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Warna Baru")) != nullptr; }));
  vrtest::wait_until_drawn(*d);
  EXPECT_TRUE(vrtest::type_text(di(*d, "teks"), "Biru"));
  vrtest::send_key(di(*d, "teks"), GDK_KEY_Return);
  // Waits on the page's data, not on a widget: the new colour has to be the chosen one there
  // before the next row is entered.
  ASSERT_TRUE(vrtest::run_until([&] { return tabs.uw.warna_input == "Biru"; }));
  vrtest::pump(std::chrono::milliseconds(50));
  tambah("L", "Biru", "4");
  // the same size and colour again is refused
  tambah("L", "Biru", "1");
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Stok untuk ukuran dan warna sudah diinput"));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(*uw, {.name = "Baris 1"}); }));
  EXPECT_EQ(di<Gtk::Label>(*uw, "Total stok toko").get_text(), "Total stok toko : 7");
  // The page replaced the seeded 5 through host.set_stok with the sum 3 + 4. The refused third row
  // added nothing, or this would be 8.
  EXPECT_EQ(toko, "7");
  vrtest::save_png(win, "item_tab_ukuran_warna");

  ASSERT_EQ(simpan(), "OK");
  EXPECT_EQ(query_sql("select toko from barang where kode='K1'"), (Rows{{"7.00"}}));
  EXPECT_EQ(query_sql("select ukuran,warna,toko,harga from stok_per_ukuran_warna where kode_barang='K1' order by id"),
            (Rows{{"M", "Merah", "3.00", "45000.00"}, {"L", "Biru", "4.00", "45000.00"}}));
  EXPECT_EQ(query_sql("select kode from warna order by kode"), (Rows{{"Biru"}, {"Merah"}}));
}

TEST_F(ItemTabsWindow, StockOfFiveNeedsFiveSerials) {
  buku.set_current_page(4);
  di<Gtk::Switch>(*serial, "Barang mempunyai serial number").activate();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(*serial, {.name = "Serial Number Baru"}); }));
  // The shop stock is 5 and no serial has been entered, so 5 are missing. The part before the
  // colon is the title of the refusal, joined on by simpan().
  EXPECT_EQ(simpan(), "Serial number masih kurang: Serial number yang dimasukkan masih kurang\r\nlokasi: TOKO, perlu 5 lagi");

  auto& sn = di(*serial, "Serial Number Baru");
  ketik(*serial, "Serial Number Baru", "SN-1");
  vrtest::send_key(sn, GDK_KEY_Return);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Pilih dulu lokasi simpan (TOKO atau GUDANG)"));
  di<Gtk::ComboBoxText>(*serial, "Filter Lokasi").set_active_id("TOKO");
  vrtest::pump(std::chrono::milliseconds(50));
  // SN-1 is accepted now because its first try, without a location, stored nothing. The quote and
  // semicolon in the third serial would break the joined batch if they were not escaped.
  for (const char* s : {"SN-1", "SN-2", "SN'3;", "SN-4", "SN-5"}) {
    auto& e = di(*serial, "Serial Number Baru");
    e.set_text("");
    vrtest::type_text(e, s);
    vrtest::send_key(e, GDK_KEY_Return);
    // An emptied field is the sign that the serial was taken; typing the next one earlier would
    // mix the two.
    ASSERT_TRUE(vrtest::run_until([&] { return e.get_text().empty(); })) << s;
    vrtest::pump(std::chrono::milliseconds(120));  // the field takes the focus back for the next scan
    EXPECT_TRUE(e.has_focus()) << s;
  }
  // a second scan of the same serial is refused
  ketik(*serial, "Serial Number Baru", "sn-2");
  // This differs from SN-2 only in upper and lower case, and must still count as the same serial.
  vrtest::send_key(di(*serial, "Serial Number Baru"), GDK_KEY_Return);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Serial number ini sudah dimasukkan"));
  EXPECT_EQ(di<Gtk::Label>(*serial, "Status Serial").get_text(), "Selesai...");
  vrtest::save_png(win, "item_tab_serial_number");

  ASSERT_EQ(simpan(), "OK");
  EXPECT_EQ(query_sql("select sn,status,lokasi,sn_plus_kd_brg from serialnumber where kd_barang='K1' order by id"),
            (Rows{{"SN-1", "READY STOK", "TOKO", "SN-1K1"},
                  {"SN-2", "READY STOK", "TOKO", "SN-2K1"},
                  {"SN'3;", "READY STOK", "TOKO", "SN'3;K1"},
                  {"SN-4", "READY STOK", "TOKO", "SN-4K1"},
                  {"SN-5", "READY STOK", "TOKO", "SN-5K1"}}));
}

}  // namespace

// ---- through the item editor ------------------------------------------------------------------------

namespace {

// K1 starts with no stock, so the total the test expects can come only from the size rows. K5 has
// 5 pieces and no serials, which makes its first save fail once serials are switched on.
const char* kEditorSeed = R"SQL(
INSERT INTO ukuran (kode) VALUES ('M'), ('L');
INSERT INTO warna (kode) VALUES ('Merah');
INSERT INTO barang (kode, nama, satuan, toko, sn, stok_by_ukuran_warna) VALUES
  ('K1', 'Kaos', 'PCS', 0, 'False', 'False'), ('K5', 'Radio', 'PCS', 5, 'False', 'False');
)SQL";

// The same pages inside the real item editor, where the stock field, the tab buttons and F8 take
// the place of the other fixture's host, notebook and simpan().
class ItemTabsEditor : public editortest::EditorTest {
 protected:
  std::shared_ptr<DataBarangChangeNotifier> daftar = std::make_shared<DataBarangChangeNotifier>(
      "", "", std::vector<BarangInputed>{}, "SEMUA", "semua", "barang", "masterbarang");

  void SetUp() override {
    schema_serial_size_colour = true;
    start(kEditorSeed);
    std::string hasil;
    daftar->generateEmployeeList("nama", "", "", "", 1, 100, [&](const std::string& h) { hasil = h; });
    ASSERT_TRUE(vrtest::run_until([&] { return !hasil.empty(); }, std::chrono::seconds(20)));
    ASSERT_EQ(hasil, "OK");
  }
  // Looks the item up by code because the editor needs both the row and its index in the list. An
  // unknown code records a failure and returns null, so callers check the pointer before using it.
  TambahBarang* buka(const std::string& kode) {
    auto& list = *daftar->list_barang;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].kode == kode) {
        auto* ed = new TambahBarang(isi, false, daftar, list[i], static_cast<int>(i), sender());
        ed->open(simpan_hasil());
        vrtest::wait_until_drawn(*ed);
        vrtest::run_until([&] { return entry(*ed, "Kode Barang").get_text() == kode; });
        return ed;
      }
    ADD_FAILURE() << kode;
    return nullptr;
  }
  static void tab(TambahBarang& ed, const std::string& nama) {
    vrtest::click(*vrtest::find<Gtk::Button>(ed, {.name = nama}));
    vrtest::pump(std::chrono::milliseconds(50));
  }
};

TEST_F(ItemTabsEditor, SizesAndColoursBecomeTheItemsStock) {
  auto* ed = buka("K1");
  ASSERT_NE(ed, nullptr);
  tab(*ed, "Ukuran & Warna");
  vrtest::find<Gtk::Switch>(*ed, {.name = "Stok berdasarkan Ukuran & Warna"})->activate();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::ComboBoxText>(*ed, {.name = "Warna"}); }));
  auto tambah = [&](const std::string& u, const std::string& w, const std::string& stok) {
    vrtest::find<Gtk::ComboBoxText>(*ed, {.name = "Ukuran"})->set_active_id(u);
    vrtest::find<Gtk::ComboBoxText>(*ed, {.name = "Warna"})->set_active_id(w);
    ketik(*ed, "Stok", stok);
    ketik(*ed, "Harga Jual PCS", "45000");
    vrtest::send_key(entry(*ed, "Harga Jual PCS"), GDK_KEY_Return);
    vrtest::pump(std::chrono::milliseconds(50));
  };
  tambah("M", "Merah", "3");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "+ Warna Baru"}));
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Warna Baru")) != nullptr; }));
  vrtest::wait_until_drawn(*d);
  vrtest::type_text(*vrtest::find<Gtk::Entry>(*d, {.name = "teks"}), "Biru");
  vrtest::send_key(*vrtest::find<Gtk::Entry>(*d, {.name = "teks"}), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return ed->state().tabs.uw.warna_input == "Biru"; }));
  vrtest::pump(std::chrono::milliseconds(50));
  tambah("L", "Biru", "4");
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Label>(*ed, {.name = "Total stok toko"}); }));
  EXPECT_EQ(vrtest::find<Gtk::Label>(*ed, {.name = "Total stok toko"})->get_text(), "Total stok toko : 7");
  vrtest::save_png(*ed, "editor_barang_ukuran_warna");
  tab(*ed, "Standart");
  // The sum made on the other page has reached the editor's own stock field, the counterpart of
  // set_stok in the fixture above.
  EXPECT_EQ(entry(*ed, "Stok Toko").get_text(), "7");

  vrtest::send_key(entry(*ed, "Nama Barang"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  EXPECT_EQ(query_sql("select toko,stok_by_ukuran_warna from barang where kode='K1'"), (Rows{{"7.00", "True"}}));
  EXPECT_EQ(query_sql("select ukuran,warna,toko from stok_per_ukuran_warna where kode_barang='K1' order by id"),
            (Rows{{"M", "Merah", "3.00"}, {"L", "Biru", "4.00"}}));
  EXPECT_EQ(query_sql("select kode from warna order by kode"), (Rows{{"Biru"}, {"Merah"}}));
}

TEST_F(ItemTabsEditor, StockOfFiveRefusesTheSaveUntilFiveSerials) {
  auto* ed = buka("K5");
  ASSERT_NE(ed, nullptr);
  tab(*ed, "Serial Number");
  vrtest::find<Gtk::Switch>(*ed, {.name = "Barang mempunyai serial number"})->activate();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(*ed, {.name = "Serial Number Baru"}); }));
  vrtest::send_key(entry(*ed, "Serial Number Baru"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Serial number masih kurang", "OK"), "lokasi: TOKO, perlu 5 lagi"));
  // The refusal comes before anything is sent. The later check for exactly 1 therefore counts the
  // second F8 alone.
  EXPECT_EQ(terkirim, 0);

  vrtest::find<Gtk::ComboBoxText>(*ed, {.name = "Filter Lokasi"})->set_active_id("TOKO");
  vrtest::pump(std::chrono::milliseconds(50));
  for (const char* s : {"R-1", "R-2", "R-3", "R-4", "R-5"}) {
    auto& e = entry(*ed, "Serial Number Baru");
    vrtest::type_text(e, s);
    vrtest::send_key(e, GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return e.get_text().empty(); })) << s;
  }
  vrtest::pump(std::chrono::milliseconds(150));
  vrtest::save_png(*ed, "editor_barang_serial_number");
  vrtest::send_key(entry(*ed, "Serial Number Baru"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  EXPECT_EQ(terkirim, 1);
  EXPECT_EQ(query_sql("select sn from barang where kode='K5'"), (Rows{{"True"}}));
  EXPECT_EQ(query_sql("select sn,status,lokasi,sn_plus_kd_brg from serialnumber where kd_barang='K5' order by id"),
            (Rows{{"R-1", "READY STOK", "TOKO", "R-1K5"},
                  {"R-2", "READY STOK", "TOKO", "R-2K5"},
                  {"R-3", "READY STOK", "TOKO", "R-3K5"},
                  {"R-4", "READY STOK", "TOKO", "R-4K5"},
                  {"R-5", "READY STOK", "TOKO", "R-5K5"}}));
}

}  // namespace
