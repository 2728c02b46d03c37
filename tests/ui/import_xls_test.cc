// The import screen driven as a user would: pick a file (the file dialog's double), map the
// columns in the grid, import, and check the rows in MariaDB; the grid of a large sheet scrolls
// without redrawing more than it shows.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "editor_fixture.h"
#include "file_selector/file_selector_plugin.h"
#include "global/color_constants.h"
#include "import-data/import_xls_view.h"
#include "main_view.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "screens/datamaster/data_supplier_view.h"
#include "screens/login/nilai_login.h"
#include "support/penanti_muat.h"
#include "support/xlsx_fixture.h"

namespace {

// The file dialog's double: "chooses" the path the test gives.
struct PilihFile : vr::plugins::FileSelector {
  std::string path;
  std::string judul;
  void open_file(const vr::plugins::OpenFileOptions& o, std::function<void(std::optional<std::string>)> done) override {
    judul = o.title;
    auto p = path;
    Glib::signal_idle().connect_once([p, done] { done(p.empty() ? std::nullopt : std::optional(p)); });
  }
};

class ImportXlsScreen : public editortest::EditorTest {
 protected:
  std::shared_ptr<PilihFile> pilih = std::make_shared<PilihFile>();
  std::string dir = vrtest::temp_dir();
  std::optional<bool> hasil_import;

  void SetUp() override {
    plugin_registry().set<vr::plugins::FileSelector>(vr::plugins::kFileSelectorName, pilih);
    Import_Xls::jeda_import = 0.3;
  }
  void TearDown() override {
    plugin_registry().set<vr::plugins::FileSelector>(vr::plugins::kFileSelectorName,
                                                     std::shared_ptr<vr::plugins::FileSelector>());
    EditorTest::TearDown();
  }
  Import_Xls* buka(const std::string& kind) {
    auto* imp = new Import_Xls(isi, kind);
    imp->open([this](bool r) { hasil_import = r; });
    vrtest::wait_until_drawn(*imp);
    return imp;
  }
  // "Open excel file" with the given file; waits until the read has ended.
  static void buka_file(Import_Xls& imp) {
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(imp, {.label = "Open excel file"})));
    ASSERT_TRUE(vrtest::run_until([&] { return imp.notifier().isLoading; }, std::chrono::seconds(5)));
    ASSERT_TRUE(vrtest::run_until([&] { return !imp.notifier().isLoading; }, std::chrono::seconds(20)));
    vrtest::pump(std::chrono::milliseconds(100));
  }
};

TEST_F(ImportXlsScreen, MapColumnsAndImportItems) {
  start();
  pilih->path = vrtest::xlsx_libreoffice(
      dir, {{"KODE_BARANG", "NAMA_BARANG", "merk", "", "HARGA_BELI", "kode_barang"},
            {"B1", "Kopi \"Luwak\"; asli", "ABC", "x", "12500", "lama"},
            {"B2", "Teh 'hijau' \\ ;", "", "", "7000.5", ""},
            {"B3", "Kue lapis légit 中文", "XYZ", "", "", ""}});
  auto* imp = buka("barang");
  vrtest::save_png(*imp, "import_start");
  buka_file(*imp);
  EXPECT_EQ(pilih->judul, "Pilih file xls yang akan dibuka");
  ASSERT_NE(imp->head(), nullptr);

  // exact captions are chosen; the lower-case ones wait for a choice
  auto teks = [&](int i) { return std::string(imp->head()->kolom(i)->get_active_text()); };
  EXPECT_EQ(teks(0), "KODE_BARANG");
  EXPECT_EQ(teks(1), "NAMA_BARANG");
  EXPECT_EQ(teks(2), "--Pilih Kolom--");
  EXPECT_EQ(teks(4), "HARGA_BELI");
  EXPECT_FALSE(imp->head()->kolom(3)->is_visible());  // no header text: width 0, not shown
  EXPECT_EQ(imp->head()->kolom(0)->get_model()->children().size(), 62u);
  imp->head()->kolom(2)->set_active_text("MERK");
  imp->head()->kolom(4)->set_active_text("--Pilih Kolom--");  // HARGA_BELI not imported after all

  // head and body scroll sideways together, row numbers and rows up and down together
  imp->hadj_body()->set_value(150);
  EXPECT_EQ(imp->hadj_head()->get_value(), 150);
  EXPECT_EQ(imp->head()->strip().get_hadjustment()->get_value(), 150);
  imp->hadj_head()->set_value(0);
  EXPECT_EQ(imp->hadj_body()->get_value(), 0);
  vrtest::pump(std::chrono::milliseconds(100));
  vrtest::save_png(*imp, "import_grid");

  auto* tombol = vrtest::find<Gtk::Button>(*imp, {.label = "Import"});
  ASSERT_TRUE(vrtest::click(*tombol));
  EXPECT_FALSE(vrtest::click(*tombol));  // a second press while it runs does nothing
  vrtest::pump(std::chrono::milliseconds(150));
  vrtest::save_png(*imp, "import_running");
  EXPECT_NE(jawab("Sukses", "OK").find("Import data sukses"), std::string::npos);
  EXPECT_EQ(vrtest::query_sql("select kode, nama, merk, hpp from barang order by kode"),
            (vrtest::Rows{{"B1", "Kopi \"Luwak\"; asli", "ABC", "0.00"},
                          {"B2", "Teh 'hijau' \\ ;", "", "0.00"},
                          {"B3", "Kue lapis légit 中文", "XYZ", "0.00"}}));
  // the grid stays, but the same rows are not sent twice
  EXPECT_TRUE(imp->head()->is_visible());
  EXPECT_FALSE(vrtest::click(*tombol));

  // "Cancel" goes back to the start; leaving tells the list to reload
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.label = "Cancel"})));
  EXPECT_NE(vrtest::find<Gtk::Button>(*imp, {.label = "Open excel file"}), nullptr);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.tooltip = "Kembali"})));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil_import.has_value(); }));
  EXPECT_TRUE(*hasil_import);
}

TEST_F(ImportXlsScreen, AFileThatIsNoWorkbookSaysErrorAndStartsOver) {
  start();
  pilih->path = dir + "/daftar.xlsx";
  std::ofstream(pilih->path) << "KODE;NAMA\n";
  auto* imp = buka("pelanggan");
  buka_file(*imp);
  EXPECT_NE(jawab("Error", "OK").find("bukan file xlsx"), std::string::npos);
  EXPECT_NE(vrtest::find<Gtk::Button>(*imp, {.label = "Open excel file"}), nullptr);
  EXPECT_EQ(vrtest::find<Gtk::Button>(*imp, {.label = "Import"}), nullptr);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.tooltip = "Kembali"})));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil_import.has_value(); }));
  EXPECT_FALSE(*hasil_import);
}

TEST_F(ImportXlsScreen, ALargeSheetOpensAndScrollsQuickly) {
  start();
  pilih->path = dir + "/besar.xlsx";
  lxw_workbook* wb = workbook_new(pilih->path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  for (int r = 0; r <= 10000; ++r)
    for (int c = 0; c < 60; ++c) {
      const std::string v = r == 0 ? "KOLOM_" + std::to_string(c) : std::to_string(r) + "/" + std::to_string(c);
      worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.c_str(), nullptr);
    }
  workbook_close(wb);
  auto* imp = buka("barang");
  // the window keeps drawing while the worker reads
  int frames = 0;
  auto tick = imp->add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    ++frames;
    return true;
  });
  buka_file(*imp);
  imp->remove_tick_callback(tick);
  EXPECT_GT(frames, 0);
  ASSERT_EQ(imp->notifier().rowcount, 10000);
  ASSERT_NE(imp->body(), nullptr);

  // a jump to the middle and a step sideways each draw in a few milliseconds
  auto& sel = imp->body()->sel();
  const int w = sel.get_allocated_width(), h = sel.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w, h);
  auto cr = Cairo::Context::create(surface);
  double terlama = 0;
  for (double v : {250000.0, 499000.0, 10.0}) {
    imp->body()->vadj()->set_value(v);
    imp->hadj_body()->set_value(v / 50);
    const auto t0 = std::chrono::steady_clock::now();
    gtk_widget_draw(GTK_WIDGET(sel.gobj()), cr->cobj());
    terlama = std::max(terlama, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  EXPECT_LT(terlama, 50);
  imp->body()->vadj()->set_value(5000 * 50);

  // each column's header stands over its column, also scrolled sideways to the far end
  const auto& lebar = imp->notifier().panjang_header;
  auto hadj = imp->hadj_body();
  for (double v : {0.0, 777.0, hadj->get_upper() - hadj->get_page_size()}) {
    SCOPED_TRACE(v);
    hadj->set_value(v);
    vrtest::pump(std::chrono::milliseconds(50));
    double kiri = 0;
    for (int i = 0; i < imp->notifier().colcount; ++i) {
      const double x = kiri - hadj->get_value();
      kiri += lebar[std::size_t(i)];
      if (x < 0 || x + lebar[std::size_t(i)] > sel.get_allocated_width()) continue;  // not in view whole
      auto* kepala = vrtest::find<Gtk::Widget>(*imp, {.name = "kolom-" + std::to_string(i)});
      ASSERT_NE(kepala, nullptr) << i;
      int hx = 0, hy = 0;
      ASSERT_TRUE(kepala->translate_coordinates(sel, 0, 0, hx, hy));
      EXPECT_NEAR(hx, x, 1.0) << "column " << i;
      EXPECT_NEAR(kepala->get_allocated_width(), lebar[std::size_t(i)], 1.0) << "column " << i;
    }
  }
  vrtest::pump(std::chrono::milliseconds(100));
  vrtest::save_png(*imp, "import_grid_large");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.tooltip = "Kembali"})));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil_import.has_value(); }));
}

// The customer list's "Import data": only with the insert right; a successful import reloads the list.
// A customer's opening receivable comes with the opening sale its editor writes.
TEST_F(ImportXlsScreen, TheCustomerListImportsWithItsInsertRight) {
  start();
  const bool saved = insert_f_master_pelanggan;
  pilih->path = vrtest::tulis_xlsx(
      dir, {{"KODE", "NAMA", "ALAMAT", "SALDO_PIUTANG"}, {"P1", "Ani", "Jl. Mawar", "500000"}, {"P2", "Budi", "", ""}},
      "data.xlsx", {3});
  for (bool hak : {false, true}) {
    insert_f_master_pelanggan = hak;
    Gtk::Window w;
    DataPelanggan list;
    vrtest::PenantiMuat muat(list.notifier());
    w.set_default_size(1100, 700);
    w.add(list);
    w.show_all();
    vrtest::wait_until_drawn(w);
    ASSERT_TRUE(muat.tunggu());
    auto* tombol = vrtest::find<Gtk::Button>(w, {.tooltip = "Import data"});
    ASSERT_NE(tombol, nullptr);
    EXPECT_EQ(vrtest::click(*tombol), hak);
    if (!hak) continue;
    Gtk::Window* imp = nullptr;
    ASSERT_TRUE(vrtest::run_until([&] { return (imp = vrtest::find_window("IMPORT EXCELL")) != nullptr; }));
    vrtest::wait_until_drawn(*imp);
    buka_file(*dynamic_cast<Import_Xls*>(imp));
    vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.label = "Import"}));
    EXPECT_NE(jawab("Sukses", "OK").find("Import data sukses"), std::string::npos);
    vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.tooltip = "Kembali"}));
    EXPECT_TRUE(vrtest::run_until([&] { return list.grid().rows().size() == 2; }, std::chrono::seconds(10)));
    vrtest::pump(std::chrono::milliseconds(150));
    vrtest::save_png(w, "import_pelanggan_saldo");
  }
  insert_f_master_pelanggan = saved;
  EXPECT_EQ(vrtest::query_sql("select kode, nama, alamat, saldo_piutang from pelanggan order by kode"),
            (vrtest::Rows{{"P1", "Ani", "Jl. Mawar", "500000.00"}, {"P2", "Budi", "", "0.00"}}));
  EXPECT_EQ(vrtest::query_sql("select kode, pelanggan, piutang, lunas from penjualan"),
            (vrtest::Rows{{"papP1", "P1", "500000.00", "False"}}));
}

// Mode "web" at a workstation without an outlet: the items' stock would belong to no outlet, so the
// import says so, sends nothing, and the sheet stays on the screen to be imported once an outlet is
// chosen.
TEST_F(ImportXlsScreen, AnItemsStockWithoutTheWorkstationsOutletIsRefusedOnScreen) {
  start();
  jenisserver = "web";  // put back by the fixture's mode guard
  kode_cabang = "";
  pilih->path = vrtest::tulis_xlsx(dir, {{"KODE_BARANG", "NAMA_BARANG", "STOK_TOKO"}, {"B1", "Beras", "10"}},
                                   "stok.xlsx", {2});
  auto* imp = buka("barang");
  buka_file(*imp);
  vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.label = "Import"}));
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; }, std::chrono::seconds(10)));
  vrtest::wait_until_drawn(*d);
  vrtest::save_png(*d, "import_barang_tanpa_outlet");
  EXPECT_NE(jawab("Error", "OK").find("Outlet komputer ini belum dipilih"), std::string::npos);
  EXPECT_NE(vrtest::find<Gtk::Button>(*imp, {.label = "Import"}), nullptr);
  EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.tooltip = "Kembali"})));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil_import.has_value(); }));
  EXPECT_FALSE(*hasil_import);
}

// The supplier list's "Import data" offers the supplier's columns: a sheet with a code twice is
// refused with nothing stored; the sheet put right lands, and the list's count follows.
// A cell the import refuses is named in the message, shown red in the grid and scrolled into view;
// nothing is stored.
TEST_F(ImportXlsScreen, ARefusedCellIsShownRed) {
  start();
  vrtest::Lembar lembar = {{"KODE_BARANG", "NAMA_BARANG", "HARGA_BELI"}};
  for (int i = 1; i <= 40; ++i) lembar.push_back({"B" + std::to_string(i), "Barang", "1,500"});
  lembar[35][2] = "1.500";  // read as 1.5 once; "1,234,567.89" is how the shop writes numbers here
  pilih->path = vrtest::tulis_xlsx(dir, lembar);
  auto* imp = buka("barang");
  buka_file(*imp);
  ASSERT_NE(imp->body(), nullptr);
  EXPECT_EQ(imp->body()->vadj()->get_value(), 0);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*imp, {.label = "Import"})));
  const std::string pesan = jawab("Error", "OK");
  EXPECT_NE(pesan.find("Baris 36, kolom HARGA_BELI: \"1.500\" salah tulis: paling banyak 2 angka di belakang \".\" "
                       "(tulis seperti 1,234,567.89). Tidak ada yang diimport."),
            std::string::npos)
      << pesan;
  EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");
  vrtest::pump(std::chrono::milliseconds(150));
  vrtest::save_png(*imp, "import_sel_ditolak");

  // the grid as drawn: the refused cell (data row 34, the third column) in red, its neighbour not
  Gtk::DrawingArea& sel = imp->body()->sel();
  const int w = sel.get_allocated_width(), h = sel.get_allocated_height();
  auto gambar = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w, h);
  gtk_widget_draw(GTK_WIDGET(sel.gobj()), Cairo::Context::create(gambar)->cobj());
  gambar->flush();
  auto warna = [&](double x, double y) {
    const int px = int(x - imp->hadj_body()->get_value()), py = int(y - imp->body()->vadj()->get_value());
    EXPECT_TRUE(px >= 0 && px < w && py >= 0 && py < h) << px << "," << py << " outside the view";
    if (px < 0 || px >= w || py < 0 || py >= h) return Argb(0);
    const unsigned char* p = gambar->get_data() + py * gambar->get_stride() + px * 4;
    return Argb(0xFF000000u | unsigned(p[2]) << 16 | unsigned(p[1]) << 8 | p[0]);
  };
  auto dekat = [](Argb a, Argb b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
  };
  EXPECT_TRUE(dekat(warna(2 * 300 + 200, 34 * 50 + 25), Red()));
  EXPECT_TRUE(dekat(warna(1 * 300 + 200, 34 * 50 + 25), secondaryColor()));
  imp->keluar_form();
}

TEST_F(ImportXlsScreen, TheSupplierListOffersItsColumnsAndRefusesACodeTwice) {
  start("INSERT INTO supplier (kode, nama) VALUES ('S0', 'Lama');");
  const bool saved = insert_f_master_supplier;
  insert_f_master_supplier = true;
  Gtk::Window w;
  DataSupplier list;
  vrtest::PenantiMuat muat(list.notifier());
  w.set_default_size(1200, 700);
  w.add(list);
  w.show_all();
  vrtest::wait_until_drawn(w);
  ASSERT_TRUE(muat.tunggu());
  EXPECT_NE(vrtest::find<Gtk::Label>(w, {.label = "Total Supplier : 1, Total Hutang : 0, Total Deposit : 0"}), nullptr);

  pilih->path = vrtest::tulis_xlsx(dir, {{"KODE", "NAMA", "KOTA", "SALDO_PIUTANG", "Catatan"},
                                         {"S1", "CV Maju", "Sleman", "1500", "x"},
                                         {"S2", "UD Jaya", "Bantul", "0", ""},
                                         {"S1", "CV Maju Lagi", "", "", ""}},
                                   "supplier.xlsx", {3});
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(w, {.tooltip = "Import data"})));
  Gtk::Window* win_imp = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (win_imp = vrtest::find_window("IMPORT EXCELL")) != nullptr; }));
  auto& imp = *dynamic_cast<Import_Xls*>(win_imp);
  vrtest::wait_until_drawn(imp);
  buka_file(imp);
  // every column offers the supplier's fields; the recognised captions are chosen, the other not
  ASSERT_NE(imp.head(), nullptr);
  auto* kota = imp.head()->kolom(2);
  ASSERT_NE(kota, nullptr);
  EXPECT_EQ(kota->get_active_text(), "KOTA");
  std::vector<std::string> entri;
  for (int i = 0; kota->get_model() && i < int(kota->get_model()->children().size()); ++i) {
    kota->set_active(i);
    entri.push_back(kota->get_active_text());
  }
  kota->set_active_text("KOTA");
  EXPECT_EQ(entri, (std::vector<std::string>{"--Pilih Kolom--", "KODE", "NAMA", "ALAMAT", "ALAMAT2", "KOTA", "TELP", "FAX",
                                             "EMAIL", "NO_NPWP", "SALDO_PIUTANG", "SALDO_DEPOSIT"}));
  ASSERT_NE(imp.head()->kolom(4), nullptr);
  EXPECT_EQ(imp.head()->kolom(4)->get_active_text(), "--Pilih Kolom--");
  vrtest::save_png(imp, "import_supplier");

  vrtest::click(*vrtest::find<Gtk::Button>(imp, {.label = "Import"}));
  EXPECT_NE(jawab("Error", "OK").find("Baris 4, kolom KODE: kode \"S1\" sudah ada di baris 2. Tidak ada yang diimport."),
            std::string::npos);
  EXPECT_EQ(vrtest::query_value("select count(*) from supplier"), "1");

  // the sheet put right
  pilih->path = vrtest::tulis_xlsx(dir, {{"KODE", "NAMA", "KOTA", "SALDO_PIUTANG"},
                                         {"S1", "CV Maju", "Sleman", "1500.5"},
                                         {"S2", "UD Jaya", "Bantul", "0"}},
                                   "supplier-2.xlsx", {3});
  buka_file(imp);
  vrtest::click(*vrtest::find<Gtk::Button>(imp, {.label = "Import"}));
  EXPECT_NE(jawab("Sukses", "OK").find("Import data sukses"), std::string::npos);
  vrtest::click(*vrtest::find<Gtk::Button>(imp, {.tooltip = "Kembali"}));
  EXPECT_TRUE(vrtest::run_until([&] { return list.grid().rows().size() == 3; }, std::chrono::seconds(10)));
  EXPECT_TRUE(vrtest::run_until([&] {
    return vrtest::find<Gtk::Label>(w, {.label = "Total Supplier : 3, Total Hutang : 1,500.5, Total Deposit : 0"}) != nullptr;
  }));
  EXPECT_EQ(vrtest::query_sql("select kode, nama, kota, saldo_piutang from supplier order by kode"),
            (vrtest::Rows{{"S0", "Lama", "", "0.00"}, {"S1", "CV Maju", "Sleman", "1500.50"}, {"S2", "UD Jaya", "Bantul", "0.00"}}));
  insert_f_master_supplier = saved;
}

}  // namespace
