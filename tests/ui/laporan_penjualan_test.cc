// The sales report screen in a real window over the test database (relay, mode mysql5): the user
// groups by item, stretches the period back to last month's first day in the range picker, and "Proses" opens the
// preview with page 1 drawn, holding the sales of both months; an end date picked before the start
// date is refused with a message and opens nothing.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/catat.h"
#include "db/relay_fixture.h"
#include "embedding/plugin_registry.h"
#include "global/fonts.h"
#include "global/theme_view.h"
#include "printing/printing_plugin.h"
#include "screens/laporan/laporan_penjualan_view.h"
#include "screens/laporan/laporan_view.h"
#include "support/pdf_check.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// A sale on the first day of last month and one today, each of one item at a profit.
const char* kSeed = R"SQL(
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir', 'Zaenal', '2');
INSERT INTO penjualan (kode, tanggal, pelanggan, nama_pelanggan, operator, kode_kas, jenis) VALUES
  ('J-LALU', DATE_FORMAT(CURDATE() - INTERVAL 1 MONTH, '%Y-%m-01'), '', 'Tamu', 'admin', 'KAS', 'PENJUALAN TOKO'),
  ('J-INI', CURDATE(), '', 'Tamu', 'kasir', 'KAS', 'PENJUALAN TOKO');
INSERT INTO itempenjualan (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, hpp, modal, harga) VALUES
  ('J-LALU', 'B1', 'Teh Botol', 'BTL', 1, 4, 4, 4000, 16000, 5500),
  ('J-INI', 'B2', 'Kopi Sachet', 'PCS', 1, 10, 10, 1200, 12000, 1500);
)SQL";

std::string isi_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class T>
T& di(Gtk::Widget& root, const std::string& name) {
  T* w = vrtest::find<T>(root, {.name = name});
  if (!w) throw std::runtime_error("no widget " + name);
  return *w;
}

std::string nama_hari(std::chrono::year_month_day d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "day-%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
  return buf;
}

// A press of the first button on a date field, as a click on it delivers.
void tekan(Gtk::Entry& entry) {
  GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
  e->button.window = GDK_WINDOW(g_object_ref(entry.get_window()->gobj()));
  e->button.button = 1;
  e->button.time = GDK_CURRENT_TIME;
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(GTK_WIDGET(entry.gobj()), e);
  gdk_event_free(e);
}

class LaporanPenjualanLayar : public relaytest::ProgramRelayTest {
 protected:
  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    mulai(kSeed);
  }
  void TearDown() override {
    vrtest::pump(std::chrono::milliseconds(50));
    ProgramRelayTest::TearDown();
  }
};

TEST_F(LaporanPenjualanLayar, ProsesShowsPageOneOfTheChosenPeriod) {
  applyTheme("dark");
  Gtk::Window win;
  win.set_default_size(1200, 860);
  LaporanPenjualan layar;
  win.add(layar);
  win.show_all();
  vrtest::wait_until_drawn(win);
  auto& operator_ = di<Gtk::ComboBoxText>(win, "Operator");
  ASSERT_TRUE(vrtest::run_until([&] { return operator_.get_model()->children().size() == 3; }, std::chrono::seconds(10)));
  EXPECT_EQ(di<Gtk::ComboBoxText>(win, "Group by").get_active_id(), "Faktur");
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = "Cabang"}), nullptr);

  // the customer-master box shows while grouping by customer only
  const std::string master = "Nama Pelanggan Wajib ambil dari master pelanggan";
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = master}), nullptr);
  di<Gtk::ComboBoxText>(win, "Group by").set_active_id("Pelanggan");
  ASSERT_NE(vrtest::find<Gtk::CheckButton>(win, {.name = master}), nullptr);
  EXPECT_TRUE(vrtest::find<Gtk::CheckButton>(win, {.name = master})->get_active());
  vrtest::pump(std::chrono::milliseconds(100));
  vrtest::save_png(win, "laporan_penjualan");
  di<Gtk::ComboBoxText>(win, "Group by").set_active_id("Barang");
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = master}), nullptr);

  // the range picker opens on this month; a tap on the first of last month stretches the period back
  using namespace std::chrono;
  const year_month_day hari_ini{vr::today_local()};
  const year_month_day awal_lalu{hari_ini.year() / hari_ini.month() / 1 - months(1)};
  const year_month_day akhir_ini{hari_ini.year() / hari_ini.month() / last};
  vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Ganti Tanggal"}));
  Gtk::Window* picker = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w != &win && w->is_visible() && vrtest::find<Gtk::Button>(*w, {.label = "Apply"})) picker = w;
    return picker != nullptr;
  }));
  vrtest::wait_until_drawn(*picker);
  vrtest::click(*vrtest::find<Gtk::Button>(*picker, {.label = "<"}));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*picker, {.name = nama_hari(awal_lalu)})));
  vrtest::click(*vrtest::find<Gtk::Button>(*picker, {.label = "Apply"}));
  ASSERT_TRUE(vrtest::run_until([&] { return di<Gtk::Entry>(win, "Tanggal Awal").get_text() == laporan::teks_hari(sys_days(awal_lalu)); }));
  EXPECT_EQ(di<Gtk::Entry>(win, "Tanggal Akhir").get_text(), laporan::teks_hari(sys_days(akhir_ini)));

  // the query is written in the trace
  catat::set_jejak_aktif(true);
  testing::internal::CaptureStdout();
  vrtest::click(di<Gtk::Button>(win, "Proses"));
  const std::string keluar = testing::internal::GetCapturedStdout();
  catat::set_jejak_aktif(false);
  EXPECT_NE(keluar.find("select itempenjualan.kode,"), std::string::npos);  // the query, on one line
  Laporan* l = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (l = dynamic_cast<Laporan*>(vrtest::find_window("Laporan Penjualan"))); }));
  ASSERT_TRUE(vrtest::run_until([&] { return l->waktu_halaman_pertama().count() > 0; }, std::chrono::seconds(15)));
  vrtest::save_png(*l, "laporan_penjualan_preview");
  // the document's file for printing is written off the main loop; "Print" waits for it
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Button>(*l, {.name = "print"})->get_sensitive(); }));
  const std::string text = vrtest::pdf_text(vrtest::save_pdf(isi_file(l->path_pdf()), "laporan-penjualan-layar"));
  // one line per item, of both months
  EXPECT_TRUE(std::regex_search(text, std::regex("B2 +Kopi Sachet +15,000"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("B1 +Teh Botol +22,000"))) << text;
  EXPECT_NE(text.find("GrandTotal : 37,000"), std::string::npos) << text;
  vrtest::pdf_png(l->path_pdf(), 1, "laporan_penjualan_halaman1");
  vrtest::click(*vrtest::find<Gtk::Button>(*l, {.name = "kembali"}));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Laporan Penjualan") == nullptr; }));

  // an end date before the start date: refused, nothing opens
  auto& akhir = di<Gtk::Entry>(win, "Tanggal Akhir");
  tekan(akhir);
  Gtk::Calendar* kalender = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w->is_visible() && (kalender = vrtest::find<Gtk::Calendar>(*w))) return true;
    return false;
  }));
  const year_month_day sebelum{sys_days(awal_lalu) - days(1)};
  kalender->select_month(unsigned(sebelum.month()) - 1, int(sebelum.year()));
  kalender->select_day(unsigned(sebelum.day()));
  vrtest::click(*vrtest::find<Gtk::Button>(*kalender->get_parent(), {.label = "OK"}));
  ASSERT_TRUE(vrtest::run_until([&] { return akhir.get_text() == laporan::teks_hari(sys_days(sebelum)); }));
  vrtest::click(di<Gtk::Button>(win, "Proses"));
  const auto pesan = vrtest::answer("Error", "OK");
  EXPECT_TRUE(vrtest::contains(pesan, "lebih awal")) << (pesan.empty() ? "no message" : pesan.back());
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(vrtest::find_window("Laporan Penjualan"), nullptr);
  EXPECT_EQ(di<Gtk::ComboBoxText>(win, "Group by").get_active_id(), "Barang");  // the choices stay
}

}  // namespace
