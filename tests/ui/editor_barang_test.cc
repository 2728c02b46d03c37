// The item editor driven as a user would, saving through the real relay into MariaDB (mode
// "mysql5"); pictures go to the image stand-in.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>

#include "editor_fixture.h"
#include "embedding/plugin_registry.h"
#include "file_selector/file_selector_plugin.h"
#include "global/aplikasi.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/databarang/tambah_barang_gambar.h"
#include "screens/databarang/tambah_barang_view.h"
#include "support/standin_process.h"
#include "support/xlsx_fixture.h"

namespace {

using vrtest::query_sql;
using vrtest::query_value;

// The tests rely on these figures: stock 10 and price 3000 for item 00000011, and a single
// category and two units, which decide whether a typed value counts as new.
const char* kToko = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN');
INSERT INTO satuanjual (nama) VALUES ('PCS'), ('BOX');
INSERT INTO supplier (kode, nama) VALUES ('00000001', 'CV Pangan');
INSERT INTO barang (kode, nama, kategori, satuan, toko, hpp, harga_toko, gambar) VALUES
  ('00000011', 'Mie Goreng', 'MAKANAN', 'PCS', 10, 2000, 3000, ''),
  ('00000012', 'Kopi', 'MAKANAN', 'PCS', 4, 5000, 7000, '');
)SQL";

// The file dialog's double: "chooses" the path the test gives.
struct PilihFile : vr::plugins::FileSelector {
  // An empty path acts as a dialog that was cancelled.
  std::string path;
  void open_file(const vr::plugins::OpenFileOptions&, std::function<void(std::optional<std::string>)> done) override {
    auto p = path;
    // Answers from the main loop, after open_file has returned, as a real dialog would. The path
    // is copied first, so a test may change it before the answer arrives.
    Glib::signal_idle().connect_once([p, done] { done(p.empty() ? std::nullopt : std::optional(p)); });
  }
};

class BarangEditorTest : public editortest::EditorTest {
 protected:
  // These settings are globals shared by the whole program. They are read here, before a test can
  // change them, and put back in TearDown.
  bool saved_otomatis = kode_barang_otomatis, saved_dual = dual_stok;
  // The item list that the editor reads its choices from and updates after a save. Tests look into
  // it to see what the list would show.
  std::shared_ptr<DataBarangChangeNotifier> daftar = std::make_shared<DataBarangChangeNotifier>(
      "", "", std::vector<BarangInputed>{}, "SEMUA", "semua", "barang", "masterbarang");
  std::shared_ptr<PilihFile> pilih = std::make_shared<PilihFile>();
  std::string dir = vrtest::temp_dir();
  std::unique_ptr<vrtest::StandinProcess> host;

  // Fills the choices by hand, so they have to agree with the rows of kToko. The database is not
  // touched here: each test calls start() itself.
  void SetUp() override {
    plugin_registry().set<vr::plugins::FileSelector>(vr::plugins::kFileSelectorName, pilih);
    daftar->list_kategori = {"MAKANAN"};
    daftar->list_satuan = {"BOX", "PCS"};
    Supplier s;
    s.kode = "00000001";
    s.nama = "CV Pangan";
    daftar->list_supplier = {s};
  }
  // Undoes what the tests change outside the fixture: the registered file dialog, the image host's
  // address, the settings, the time limit and the password. The base class comes last.
  void TearDown() override {
    plugin_registry().set<vr::plugins::FileSelector>(vr::plugins::kFileSelectorName,
                                                     std::shared_ptr<vr::plugins::FileSelector>());
    g_unsetenv("VR_IMAGE_HOST_URL");
    kode_barang_otomatis = saved_otomatis;
    dual_stok = saved_dual;
    waktu_habis_gambar_ms = 30000;
    password_program.clear();
    EditorTest::TearDown();
  }
  void mulai_host(std::vector<std::string> extra = {}) {
    // the host checks the program user as the real one does
    password_program = "rahasia";
    std::vector<std::string> args = {"--dir", dir + "/host", "--log", dir + "/host.log", "--user", username_program,
                                     "--password", password_program};
    args.insert(args.end(), extra.begin(), extra.end());
    host = std::make_unique<vrtest::StandinProcess>("image_host_standin", args, "port");
    // A failed assertion here leaves this helper, not the test that called it.
    ASSERT_GT(host->port(), 0);
    g_setenv("VR_IMAGE_HOST_URL", ("http://127.0.0.1:" + std::to_string(host->port()) + "/").c_str(), TRUE);
  }
  // Reads the log afresh at each call. A file that does not exist reads as an empty string, which
  // is what a test expects when nothing was sent.
  std::string log_host() const {
    std::ifstream in(dir + "/host.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Opens an editor and waits until it is drawn. For an existing item, index is its place in
  // daftar->list_barang, where the saved values are written back; a new item has -1. The result
  // given on closing arrives in hasil.
  TambahBarang* buka(bool baru, Barang b = {}, int index = -1) {
    auto* ed = new TambahBarang(isi, baru, daftar, std::move(b), index, sender());
    ed->open(simpan_hasil());
    vrtest::wait_until_drawn(*ed);
    return ed;
  }
  // The list's copy of a stored item. Name and stock come from the database, so start() must have
  // run; cost and price are fixed at 5000 and 7000, which for 00000011 differ from the stored 2000
  // and 3000. That difference shows whose figures a save writes.
  static Barang barang_lama(const std::string& kode) {
    Barang b;
    b.kode = kode;
    b.nama = query_value("SELECT nama FROM barang WHERE kode='" + kode + "'");
    b.kategori = "MAKANAN";
    b.satuan = "PCS";
    b.toko = std::stod(query_value("SELECT toko FROM barang WHERE kode='" + kode + "'"));
    b.hpp = 5000;
    b.harga_toko = 7000;
    return b;
  }
  // Blue text marks a value that is not yet among the known choices. Colour channels run from 0 to
  // 1; the limit on red keeps white, which also has full blue, from passing.
  static bool biru(Gtk::Entry& e) {
    const auto c = e.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL);
    return c.get_blue() > 0.8 && c.get_red() < 0.3;
  }
};

TEST_F(BarangEditorTest, NewItemWithAutomaticCodeSavedByF8ThenYesOpensTheNext) {
  start(kToko);
  kode_barang_otomatis = true;
  auto* ed = buka(true);
  // The code is fetched from the database, so it appears some time after the editor is drawn.
  ASSERT_TRUE(vrtest::run_until([&] { return !entry(*ed, "Kode Barang").get_text().empty(); }));
  const std::string kode = entry(*ed, "Kode Barang").get_text();  // the database's next item code
  char berikut[24];
  // Codes are padded with zeros to eight digits: 00000013 is followed by 00000014.
  std::snprintf(berikut, sizeof berikut, "%08lld", std::stoll(kode) + 1);
  EXPECT_EQ(ed->get_focus(), &entry(*ed, "Nama Barang"));
  // Both kinds of quote, a semicolon, a backslash and a two-byte UTF-8 letter must all come back
  // from the database unchanged.
  const std::string nama = "Kopi \"Kapal\" O'Neil; a\\b \xC3\xA9";
  ketik(*ed, "Nama Barang", nama);
  ketik(*ed, "Kategori", "Minuman");
  ketik(*ed, "Satuan", "pcs");
  // Leaving the field is what settles the value: "pcs" matches the known unit PCS and takes its
  // spelling.
  vrtest::send_key(entry(*ed, "Satuan"), GDK_KEY_Tab);
  EXPECT_EQ(entry(*ed, "Satuan").get_text(), "PCS");
  EXPECT_FALSE(biru(entry(*ed, "Satuan")));
  EXPECT_TRUE(biru(entry(*ed, "Kategori")));
  ketik(*ed, "Harga Jual", "12a500");  // the letter is dropped as it is typed
  EXPECT_EQ(entry(*ed, "Harga Jual").get_text(), "12500");
  // The discount is kept as text, so the percent sign, semicolon and quotes must survive as well.
  ketik(*ed, "Diskon", "5%; 'x'");
  vrtest::save_png(*ed, "editor_barang_standart");

  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "Advance"}));
  // The unit chosen on the first page is carried over as unit 1 of the second.
  EXPECT_EQ(entry(*ed, "Satuan 1").get_text(), "PCS");
  ketik(*ed, "Satuan 2", "box");
  ketik(*ed, "Isi Sat 2", "12");
  ketik(*ed, "Ukuran", "XL \xE2\x80\x94 besar");
  vrtest::send_key(entry(*ed, "Ukuran"), GDK_KEY_Tab);
  EXPECT_TRUE(biru(entry(*ed, "Ukuran")));
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(*ed, "editor_barang_advance");

  vrtest::send_key(entry(*ed, "Isi Sat 2"), GDK_KEY_F8);
  // A second F8 before the first is answered must not save again; the count of 1 below proves it.
  vrtest::send_key(entry(*ed, "Isi Sat 2"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "YES").find("Tambah data lagi??"), std::string::npos);
  EXPECT_EQ(terkirim, 1);
  // Amounts come back as text with two decimals, so 12 reads "12.00". The unit typed as "box" is
  // stored in its known spelling.
  EXPECT_EQ(query_sql("SELECT kode, nama, kategori, satuan, satuan2, isi2, harga_toko, diskon_toko, ukuran FROM barang "
                      "WHERE kode='" + kode + "'"),
            (vrtest::Rows{{kode, nama, "Minuman", "PCS", "BOX", "12.00", "12500.00", "5%; 'x'",
                           "XL \xE2\x80\x94 besar"}}));
  // Saving an item also stores its new category, once, beside the existing one.
  EXPECT_EQ(query_sql("SELECT kode FROM kategori ORDER BY kode"), (vrtest::Rows{{"MAKANAN"}, {"Minuman"}}));
  EXPECT_EQ(query_value("SELECT COUNT(*) FROM satuanjual"), "2");  // no unit was new
  EXPECT_EQ(query_value("SELECT kode FROM ukuran"), "XL \xE2\x80\x94 besar");
  // The list in memory follows the database without being loaded again.
  ASSERT_EQ(daftar->list_barang->size(), 1u);
  EXPECT_EQ(daftar->list_kategori.back(), "Minuman");

  // "YES": a blank item with the next code, the previous one's values gone
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode Barang").get_text() == berikut; }));
  EXPECT_EQ(entry(*ed, "Nama Barang").get_text(), "");
  // Category and price sit on the first page, so the test returns there to see that they were
  // emptied too.
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "Standart"}));
  EXPECT_EQ(entry(*ed, "Kategori").get_text(), "");
  EXPECT_EQ(entry(*ed, "Harga Jual").get_text(), "");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "maksimal"}));
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(*ed, "editor_barang_maximized");
  vrtest::send_key(entry(*ed, "Nama Barang"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  // Leaving the blank item by Escape still reports true, since an item was added before it. The
  // edit in the next test reports false.
  EXPECT_TRUE(*hasil);
}

TEST_F(BarangEditorTest, StockOnlyEditIsOneUpdateByTheOldCodeAndEmptyNameIsRefused) {
  start(kToko);
  kode_barang_otomatis = false;
  daftar->list_barang->push_back(barang_lama("00000011"));
  auto* ed = buka(false, daftar->list_barang->front(), 0);
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode Barang").get_text() == "00000011"; }));
  // The code of an existing item is locked: the update finds the row by it.
  EXPECT_FALSE(entry(*ed, "Kode Barang").is_sensitive());
  ketik(*ed, "Stok Toko", "25");
  ketik(*ed, "Nama Barang", "");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_NE(jawab("Error", "OK").find("Nama barang harus diisi"), std::string::npos);
  // The empty name is caught before anything is sent, so the count of saves is still 0.
  EXPECT_EQ(terkirim, 0);
  ketik(*ed, "Nama Barang", "Mie Goreng");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  EXPECT_EQ(terkirim, 1);
  // one update, after the checks that the item is still stored as the editor read it
  std::vector<std::string> tulis;
  // Cuts the batch into statements and keeps those that do not start with "select ". This works
  // because none of the typed values holds a semicolon; a semicolon at the end would leave an
  // empty piece that counts as well.
  for (const auto& p : Glib::Regex::split_simple(";", batch_terakhir))
    if (p.rfind("select ", 0) != 0) tulis.push_back(p);
  ASSERT_EQ(tulis.size(), 1u) << batch_terakhir;
  EXPECT_EQ(tulis[0].rfind("update barang set kode='00000011',", 0), 0u);
  EXPECT_NE(tulis[0].find("where kode='00000011'"), std::string::npos);
  // Cost and price are those of the editor's copy, 5000 and 7000, not the 2000 and 3000 of kToko:
  // the update writes the form's fields and not just the changed stock.
  EXPECT_EQ(query_sql("SELECT kode, toko, hpp, harga_toko FROM barang WHERE kode='00000011'"),
            (vrtest::Rows{{"00000011", "25.00", "5000.00", "7000.00"}}));
  // The row at index 0 was changed in place.
  EXPECT_EQ(daftar->list_barang->front().toko, 25);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
}

// The item opened while the relay is gone: its stock could not be read, the editor says so, and
// its stock field shows no figure (not the 40 of the list's copy, which may not be what is stored).
TEST_F(BarangEditorTest, AStockThatCouldNotBeReadShowsNoFigure) {
  start(kToko);
  kode_barang_otomatis = false;
  daftar->list_barang->push_back(barang_lama("00000011"));
  // Unlike the 10 in the database, so a figure taken from the list would show itself.
  daftar->list_barang->front().toko = 40;
  // The relay goes away before the editor opens, so the very first read of the stock fails.
  relay.reset();
  auto* ed = buka(false, daftar->list_barang->front(), 0);
  EXPECT_NE(jawab("Error", "OK").find("Stok barang tidak dapat dibaca: "), std::string::npos);
  // After the message the form is still filled from the list's copy, code and name included; the
  // stock alone stays empty.
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode Barang").get_text() == "00000011"; }));
  EXPECT_EQ(entry(*ed, "Nama Barang").get_text(), daftar->list_barang->front().nama);
  EXPECT_EQ(entry(*ed, "Stok Toko").get_text(), "");
  vrtest::save_png(*ed, "editor_barang_stok_tidak_terbaca");
}

// The item opened on two workstations: A saves a new name, then B's save of another is refused
// with the message, and the item keeps A's.
TEST_F(BarangEditorTest, TheSecondOfTwoEditorsOfOneItemIsRefusedAndSaysSo) {
  start(kToko);
  kode_barang_otomatis = false;
  daftar->list_barang->push_back(barang_lama("00000011"));
  auto* a = buka(false, daftar->list_barang->front(), 0);
  // The second workstation has a list of its own, so A's save cannot reach B through shared
  // memory. B can learn of it from the database alone.
  auto b_ = std::make_shared<DataBarangChangeNotifier>("", "", std::vector<BarangInputed>{}, "SEMUA", "semua", "barang",
                                                       "masterbarang");
  b_->list_barang->push_back(barang_lama("00000011"));
  // Built by hand because buka() ties an editor to daftar and to hasil, which belong to A here.
  auto* b = new TambahBarang(isi, false, b_, b_->list_barang->front(), 0, sender());
  b->open([](bool) {});
  vrtest::wait_until_drawn(*b);
  // Both editors must have read the item before A saves; otherwise B would start from A's name and
  // have nothing to be refused for.
  for (auto* ed : {a, b})
    ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode Barang").get_text() == "00000011"; }));
  ketik(*a, "Nama Barang", "Mie dari A");
  vrtest::send_key(entry(*a, "Nama Barang"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  ketik(*b, "Nama Barang", "Mie dari B");
  vrtest::send_key(entry(*b, "Nama Barang"), GDK_KEY_F8);
  Gtk::Window* pesan = nullptr;
  // The message is found and pictured before jawab() presses its button and closes it.
  ASSERT_TRUE(vrtest::run_until([&] { return (pesan = vrtest::find_window("Error")) != nullptr; }));
  vrtest::wait_until_drawn(*pesan);
  vrtest::save_png(*pesan, "editor_barang_diubah_di_komputer_lain");
  // The whole dialog is compared: title, text and button, separated by bars. The single button
  // shows that B is offered no way to overwrite.
  EXPECT_EQ(jawab("Error", "OK"),
            "Error|Barang 00000011 sudah diubah di komputer lain setelah form ini membukanya. Tutup form ini dan buka "
            "lagi untuk melihat isinya yang terbaru\r\nTidak ada yang disimpan|OK|");
  EXPECT_EQ(query_value("SELECT nama FROM barang WHERE kode='00000011'"), "Mie dari A");
  EXPECT_EQ(entry(*b, "Nama Barang").get_text(), "Mie dari B");  // the form stays as typed
}

// A count typed after a sale made on another workstation is refused: the message names the stock
// the editor showed and the one stored, which the field then shows; typed again, it is stored.
TEST_F(BarangEditorTest, ACountTypedAfterASaleMadeMeanwhileIsRefusedAndTheStoredStockShown) {
  start(kToko);
  kode_barang_otomatis = false;
  daftar->list_barang->push_back(barang_lama("00000011"));
  auto* ed = buka(false, daftar->list_barang->front(), 0);
  // The sale must come after the editor has shown 10, the figure the refusal has to quote.
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Stok Toko").get_text() == "10"; }));
  // Written straight to the table, past the editor: 10 - 2 leaves 8.
  vrtest::exec_sql("update barang set toko=toko-2 where kode='00000011'");  // a sale elsewhere
  ketik(*ed, "Stok Toko", "25");
  ketik(*ed, "Harga Jual", "3,500");
  vrtest::send_key(entry(*ed, "Stok Toko"), GDK_KEY_F8);
  Gtk::Window* pesan = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (pesan = vrtest::find_window("Error")) != nullptr; }));
  vrtest::wait_until_drawn(*pesan);
  vrtest::save_png(*pesan, "editor_barang_stok_berubah");
  EXPECT_EQ(jawab("Error", "OK"),
            "Error|Stok barang 00000011 sudah berubah sejak form ini menampilkannya (toko 10): ada transaksi yang "
            "mengubah stoknya\r\nTidak ada yang disimpan\r\nStok yang tersimpan sekarang: toko 8. Itulah yang kini "
            "tampil: periksa lagi stoknya, ketik lalu simpan|OK|");
  // The refusal covers the whole save: the price typed along with the count was not stored either.
  EXPECT_EQ(query_sql("SELECT toko, harga_toko FROM barang WHERE kode='00000011'"), (vrtest::Rows{{"8.00", "3000.00"}}));
  EXPECT_EQ(entry(*ed, "Stok Toko").get_text(), "8");
  EXPECT_EQ(entry(*ed, "Harga Jual").get_text(), "3,500");  // what was typed elsewhere stays
  vrtest::save_png(*ed, "editor_barang_stok_tersimpan");
  ketik(*ed, "Stok Toko", "25");
  // The form now starts from the stored 8, so the same count passes this time.
  vrtest::send_key(entry(*ed, "Stok Toko"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  // The comma in "3,500" groups thousands and is no decimal point.
  EXPECT_EQ(query_sql("SELECT toko, harga_toko FROM barang WHERE kode='00000011'"), (vrtest::Rows{{"25.00", "3500.00"}}));
}

// The database takes the count and the connection breaks before the answer comes back, and stays
// down while the editor tries to read the stock again: the count sent again is stored once.
TEST_F(BarangEditorTest, AStockChangeWhoseAnswerWasLostIsNotAddedTwice) {
  start(kToko);
  kode_barang_otomatis = false;
  daftar->list_barang->push_back(barang_lama("00000011"));
  // putus means the line is down for reads; sudah_putus remembers that an answer was lost, so that
  // it happens once.
  bool putus = false, sudah_putus = false;
  // Stands between the editor and the real sender. It holds the two flags by reference, so they
  // must stay alive while the editor can still send.
  EditorSender kirim = [this, &putus, &sudah_putus](const std::string& text, bool execute, ServerReply done) {
    // Reads come with execute false. While the line is down they fail here and do not reach the
    // relay.
    if (putus && !execute) return done(Reply::lost("Koneksi terputus"));
    sender()(text, execute, [&putus, &sudah_putus, execute, done](const Reply& r) {
      // Reads, failed saves and everything after the first loss pass through unchanged.
      if (!execute || !r.ok || sudah_putus) return done(r);
      // At this point the database has already accepted the save; the editor is told that the
      // connection was lost and cannot know which it was.
      putus = sudah_putus = true;  // the first save's answer is lost
      done(Reply::lost("Koneksi terputus sebelum jawaban diterima"));
    });
  };
  auto* ed = new TambahBarang(isi, false, daftar, daftar->list_barang->front(), 0, kirim);
  ed->open(simpan_hasil());
  vrtest::wait_until_drawn(*ed);
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Stok Toko").get_text() == "10"; }));
  ketik(*ed, "Stok Toko", "25");
  vrtest::send_key(entry(*ed, "Stok Toko"), GDK_KEY_F8);
  Gtk::Window* pesan = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (pesan = vrtest::find_window("Error")) != nullptr; }));
  vrtest::wait_until_drawn(*pesan);
  vrtest::save_png(*pesan, "editor_barang_stok_tak_pasti");
  EXPECT_EQ(jawab("Error", "OK"),
            "Error|Koneksi terputus sebelum jawaban diterima\r\nStok yang tersimpan tidak bisa dibaca: tutup form lalu "
            "buka lagi|OK|");
  // The count is stored although the editor reported an error.
  EXPECT_EQ(query_value("SELECT toko FROM barang WHERE kode='00000011'"), "25.00");
  // sudah_putus stays set, so the answer to the second save gets through.
  putus = false;  // back: the same count sent again passes, as stored already
  vrtest::send_key(entry(*ed, "Stok Toko"), GDK_KEY_F8);
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  // Both saves really went out; the second was not held back in the editor.
  EXPECT_EQ(terkirim, 2);
  // Adding the difference of 15 twice would have given 10 + 15 + 15 = 40.
  EXPECT_EQ(query_value("SELECT toko FROM barang WHERE kode='00000011'"), "25.00");
}

TEST_F(BarangEditorTest, PictureGoesToTheHostAndItsNameIntoTheItemOnSave) {
  start(kToko);
  mulai_host();
  const std::string png = dir + "/foto.png";
  {
    auto pb = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 40, 30);
    pb->fill(0x3366ccff);
    pb->save(png, "png");
    std::ofstream(dir + "/bukan.png") << "not a picture";
    std::ofstream besar(dir + "/besar.jpg", std::ios::binary);
    // Seeking past the end and writing one byte gives a file just over 30 MiB without producing
    // its contents.
    besar.seekp(30 * 1024 * 1024);
    besar.put('\0');
  }
  daftar->list_barang->push_back(barang_lama("00000012"));
  auto* ed = buka(false, daftar->list_barang->front(), 0);
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode Barang").get_text() == "00000012"; }));
  auto* slot2 = vrtest::find<Gtk::Button>(*ed, {.name = "Foto 2"});
  ASSERT_NE(slot2, nullptr);
  // Both files are refused with their own message. The first has the right extension, so it is the
  // content that gives it away.
  for (auto [file, pesan] : {std::pair{"/bukan.png", "bukan gambar"}, {"/besar.jpg", "terlalu besar"}}) {
    pilih->path = dir + file;
    vrtest::click(*slot2);
    EXPECT_NE(jawab("Error", "OK").find(pesan), std::string::npos) << file;
  }
  pilih->path = png;
  // Measured before the picture arrives, to compare with the layout after it.
  const int lebar = slot2->get_allocated_width(), lebar_editor = ed->get_allocated_width();
  vrtest::click(*slot2);
  // The name is made of the item's code, the number of the slot and the extension.
  ASSERT_TRUE(vrtest::run_until([&] { return ed->state().gambar2_baru == "00000012_2.png"; }));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(slot2->get_allocated_width(), lebar) << "the picture's panel keeps its width";
  EXPECT_EQ(ed->get_allocated_width(), lebar_editor);
  // The number of the slot is part of the field names too, and the file keeps its own name on the
  // way to the host.
  EXPECT_NE(log_host().find("konekvia=local imei_hp=- usernya=kasir1 password kd_barang=00000012 extension2=png "
                            "uploaded_file2=foto.png"),
            std::string::npos)
      << log_host();
  vrtest::send_key(entry(*ed, "Nama Barang"), GDK_KEY_F8);
  jawab("Sukses", "OK");
  // The upload alone gave the form the name; saving puts it into the item's row.
  EXPECT_EQ(query_value("SELECT gambar2 FROM barang WHERE kode='00000012'"), "00000012_2.png");
  EXPECT_TRUE(g_file_test((dir + "/host/00000012_2.png").c_str(), G_FILE_TEST_EXISTS));

  // opened again, the stored picture comes from the host; removing it and leaving unsaved keeps it
  auto* ed2 = buka(false, daftar->list_barang->front(), 0);
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed2, "Kode Barang").get_text() == "00000012"; }));
  vrtest::pump(std::chrono::milliseconds(300));
  vrtest::save_png(*ed2, "editor_barang_picture");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed2, {.name = "Hapus Foto 2"}));
  // Escape drops the removal, so neither the file on the host nor the name in the row may be gone.
  vrtest::send_key(entry(*ed2, "Nama Barang"), GDK_KEY_Escape);
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(g_file_test((dir + "/host/00000012_2.png").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_EQ(query_value("SELECT gambar2 FROM barang WHERE kode='00000012'"), "00000012_2.png");

  // the host deletes nothing for a request with the wrong password, as the real host does
  password_program = "salah";
  std::optional<HasilGambar> hapus;
  hapusImage("00000012", 2, "png", [&](const HasilGambar& h) { hapus = h; });
  ASSERT_TRUE(vrtest::run_until([&] { return hapus.has_value(); }));
  EXPECT_FALSE(hapus->ok);
  EXPECT_EQ(hapus->teks, "Login gagal");
  EXPECT_TRUE(g_file_test((dir + "/host/00000012_2.png").c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(BarangEditorTest, SilentImageHostEndsInAMessage) {
  start(kToko);
  // This host takes the request and gives no answer, so the time limit has to end the wait.
  mulai_host({"--silent"});
  // Half a second in place of the usual 30 keeps the test short; TearDown restores it.
  waktu_habis_gambar_ms = 500;
  const std::string png = dir + "/foto.png";
  auto pb = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 8, 8);
  pb->save(png, "png");
  auto* ed = buka(true);
  // Without a code the picture would be refused before any request is made.
  ketik(*ed, "Kode Barang", "B1");
  pilih->path = png;
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "Foto 1"}));
  EXPECT_NE(jawab("Error", "OK").find("tidak menjawab"), std::string::npos);
  // A failed upload leaves no picture name in the form that a later save could store.
  EXPECT_EQ(ed->state().gambar_baru, "");
}

// A picture is named after the item's code: a new item's picture waits for its code.
TEST_F(BarangEditorTest, ANewItemsPictureWaitsForItsCode) {
  start(kToko);
  mulai_host();
  // With automatic codes the field would fill by itself and there would be nothing to wait for.
  kode_barang_otomatis = false;
  const std::string png = dir + "/foto.png";
  Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 8, 8)->save(png, "png");
  auto* ed = buka(true);
  pilih->path = png;
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "Foto 1"}));
  EXPECT_NE(jawab("Error", "OK").find("Isi dulu Kode Barang"), std::string::npos);
  // Gives a request time to show up in the host's log, so the empty log below means something.
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_EQ(log_host(), "");  // nothing went to the host
  EXPECT_EQ(ed->state().gambar_baru, "");
  ketik(*ed, "Kode Barang", "B7");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "Foto 1"}));
  // Once the code is there the same choice goes through, named after code and slot.
  ASSERT_TRUE(vrtest::run_until([&] { return ed->state().gambar_baru == "B7_1.png"; }));
}

// Prices and stock per branch are kept in web mode only: elsewhere the editor shows the item's
// one price and stock, and saves what is typed there.
TEST_F(BarangEditorTest, OutsideWebModeBranchPricesShowTheItemsOwnAndSaveThem) {
  start(kToko);
  // TearDown does not cover these two settings, so the test keeps their values and puts them back
  // at its end.
  const bool jual = harga_jual_beda_cabang, beli = harga_beli_beda_cabang;
  harga_jual_beda_cabang = harga_beli_beda_cabang = true;
  // Two branches, so that separate prices per branch would have something to show.
  for (const char* k : {"C01", "C02"}) {
    Cabang c;
    c.kode = c.nama = k;
    daftar->list_cabang.push_back(c);
  }
  daftar->list_barang->push_back(barang_lama("00000011"));
  auto* ed = buka(false, daftar->list_barang->front(), 0);
  ASSERT_TRUE(vrtest::run_until([&] { return entry(*ed, "Kode Barang").get_text() == "00000011"; }));
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(*ed, "editor_barang_harga_di_luar_web");
  ketik(*ed, "Harga Jual", "4,500");
  ketik(*ed, "Harga Beli", "2,500");
  ketik(*ed, "Stok Toko", "12");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  EXPECT_NE(jawab("Sukses", "OK").find("Edit data sukses"), std::string::npos);
  // What was typed ended in the item's own price, cost and stock columns, with the thousands
  // commas removed.
  EXPECT_EQ(query_sql("SELECT harga_toko, hpp, toko FROM barang WHERE kode='00000011'"),
            (vrtest::Rows{{"4500.00", "2500.00", "12.00"}}));
  harga_jual_beda_cabang = jual, harga_beli_beda_cabang = beli;
}

}  // namespace
