// The report preview in a real window over the test database: "Print Data Pelanggan" on page 2 of
// the customer list opens the listing of every customer, page 1 on screen; "Print" and "Save as"
// hand the whole document to the printing plug-in; a failing query shows its reason and the back
// control still closes the page.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <sstream>

#include "db/relay_fixture.h"
#include "embedding/plugin_registry.h"
#include "global/fonts.h"
#include "main_view.h"
#include "printing/printing_plugin.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "screens/laporan/laporan_view.h"
#include "screens/login/nilai_login.h"
#include "support/penanti_muat.h"
#include "support/mode_guard.h"
#include "support/pdf_check.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

std::string seed() {
  std::string sql = "INSERT INTO pelanggan (kode, nama, saldo_piutang) VALUES ";
  for (int i = 1; i <= 120; ++i)
    sql += std::string(i > 1 ? "," : "") + "('C" + std::to_string(1000 + i) + "','Sari " + std::to_string(i) + "'," +
           std::to_string(i) + ")";
  return sql;
}

std::string isi_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Records what the preview hands over; "Save as" copies the file where the user chose.
struct PrintingDouble : vr::plugins::Printing {
  std::string job, printed, shared_name, saved_to = vrtest::artifacts_dir() + "/saved-report.pdf";
  void print_pdf(const std::string& path, const std::string& job_name,
                 std::function<void(const vr::plugins::PrintResult&)> done) override {
    job = job_name;
    printed = isi_file(path);
    done({});
  }
  void share_pdf(const std::string& path, const std::string& suggested_name,
                 std::function<void(const vr::plugins::PrintResult&)> done) override {
    shared_name = suggested_name;
    std::ofstream(saved_to, std::ios::binary) << isi_file(path);
    done({});
  }
};

class LaporanPreview : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  std::shared_ptr<PrintingDouble> printing = std::make_shared<PrintingDouble>();

  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    kode_api = relaytest::kApi;
    for (bool* hak : {&insert_f_master_pelanggan, &edit_f_master_pelanggan, &hapus_f_master_pelanggan}) *hak = true;
    plugin_registry().set<vr::plugins::Printing>(vr::plugins::kPrintingName, printing);
    start(vr::relay::Variant::Mysql5, seed());
  }
  void TearDown() override {
    plugin_registry().set<vr::plugins::Printing>(vr::plugins::kPrintingName, nullptr);
    vrtest::pump(std::chrono::milliseconds(50));
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  static Laporan* preview(const std::string& title) {
    Laporan* l = nullptr;
    vrtest::run_until([&] { return (l = dynamic_cast<Laporan*>(vrtest::find_window(title))) != nullptr; });
    return l;
  }
};

TEST_F(LaporanPreview, CustomerListPrintsEveryCustomerAndHandsTheDocumentOver) {
  Gtk::Window win;
  win.set_default_size(1100, 760);
  DataPelanggan list;
  vrtest::PenantiMuat muat(list.notifier());
  win.add(list);
  win.show_all();
  vrtest::wait_until_drawn(win);
  ASSERT_TRUE(muat.tunggu());
  // a page's button is made once the strip is laid out, a moment after the page has come
  Gtk::Button* dua = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (dua = vrtest::find<Gtk::Button>(win, {.label = "2"})) != nullptr; }));
  ASSERT_TRUE(vrtest::click(*dua));
  ASSERT_TRUE(muat.tunggu());
  ASSERT_EQ(list.notifier().halaman, 2);

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Print Data Pelanggan"})));
  Laporan* l = preview("Data Pelanggan");
  ASSERT_NE(l, nullptr);
  auto* print = vrtest::find<Gtk::Button>(*l, {.name = "print"});
  ASSERT_TRUE(vrtest::run_until([&] { return print->get_sensitive(); }, std::chrono::seconds(15)));
  ASSERT_TRUE(vrtest::run_until([&] { return l->waktu_halaman_pertama().count() > 0; }));
  vrtest::save_png(*l, "laporan_preview");
  EXPECT_GE(l->jumlah_halaman(), 3);
  EXPECT_LE(vrtest::find<Gtk::DrawingArea>(*l, {.name = "halaman"})->get_width(), l->get_width());

  vrtest::click(*print);
  ASSERT_TRUE(vrtest::run_until([&] { return !printing->printed.empty(); }));
  EXPECT_EQ(printing->job, "Document");
  const std::string text = vrtest::pdf_text(vrtest::save_pdf(printing->printed, "laporan-printed"));
  for (int i = 1; i <= 120; ++i) EXPECT_EQ(vrtest::count_of(text, "C" + std::to_string(1000 + i)), 1) << i;

  vrtest::click(*vrtest::find<Gtk::Button>(*l, {.name = "share"}));
  ASSERT_TRUE(vrtest::run_until([&] { return !printing->shared_name.empty(); }));
  EXPECT_EQ(printing->shared_name, "document.pdf");
  EXPECT_EQ(isi_file(printing->saved_to), printing->printed);

  vrtest::click(*vrtest::find<Gtk::Button>(*l, {.name = "kembali"}));
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Data Pelanggan") == nullptr; }));
  EXPECT_TRUE(list.is_visible());
}

// The stock report's three statements on a missing table fail each: the notice says why in
// Indonesian, then gives the server's text of each on a line of its own.
TEST_F(LaporanPreview, AFailingQueryShowsItsReasonAndBackStillWorks) {
  Gtk::Window win;
  win.set_default_size(900, 600);
  win.show_all();
  vrtest::wait_until_drawn(win);
  auto* l = new Laporan(win, {"select kode from barang_hilang", "", "", "nama"}, "Laporan Stok Barang", "", true);
  bool closed = false;
  l->open([&](bool) { closed = true; });
  auto* gagal = vrtest::find<Gtk::Label>(*l, {.name = "gagal"});
  ASSERT_TRUE(vrtest::run_until([&] { return gagal->is_visible() && !gagal->get_text().empty(); }, std::chrono::seconds(15)));
  std::vector<std::string> lines;
  std::istringstream in(gagal->get_text());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << gagal->get_text();
  EXPECT_EQ(lines[0], "Laporan gagal dibuat: tabel 'toko_1_3.barang_hilang' tidak ada");
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], "Table 'toko_1_3.barang_hilang' doesn't exist") << i;
  EXPECT_FALSE(vrtest::find<Gtk::Button>(*l, {.name = "print"})->get_sensitive());
  vrtest::pump(std::chrono::milliseconds(150));
  vrtest::save_png(*l, "laporan_gagal");
  vrtest::click(*vrtest::find<Gtk::Button>(*l, {.name = "kembali"}));
  EXPECT_TRUE(vrtest::run_until([&] { return closed; }));
}

}  // namespace
