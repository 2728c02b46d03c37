// The report screen built from a settings value, in a real window over the test database: the
// panel shows the filter kinds it lists, the shared lists arrive by one request, choices hide and
// show what depends on them, the range picker's "Semua" lifts the period, the party filter adds
// and clears codes, and "Proses" hands the choices to the report's query and opens the preview.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>

#include "db/relay_fixture.h"
#include "global/form/isian_view.h"
#include "global/theme_view.h"
#include "screens/laporan/laporan_view.h"
#include "screens/laporan/layar_laporan_view.h"
#include "support/mode_guard.h"
#include "support/test_db.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

const char* kSeed = R"SQL(
INSERT INTO cabang (kode, nama) VALUES ('C1', 'Barat');
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1');
INSERT INTO kas (kode, nama) VALUES ('K9', 'Bank A');
INSERT INTO penjualan (kode, tanggal, pelanggan, operator, kode_kas) VALUES
  ('J1', '2001-02-03', 'C''1', 'admin', 'K9'), ('J2', CURDATE(), 'C2', 'kasir', 'K9');
)SQL";

// Picks two customers, one of them with a quote in its code.
PembukaPicker picker_uji(int& dibuka) {
  return [&dibuka](Gtk::Widget&, const PilihanLaporan&, std::function<void(std::vector<std::string>)> pilih) {
    ++dibuka;
    run_later([pilih] { pilih({"C'1", "C2"}); });
  };
}

// What the screen handed on: the choices "Proses" gave the query, the query, the picker's openings.
struct Catatan {
  std::optional<PilihanLaporan> diproses;
  std::string sql;
  int dibuka = 0;
};

SetelanLaporan setelan(Catatan& c) {
  SetelanLaporan s;
  s.judul = "Laporan Uji";
  Filter kas_saja = kas();
  kas_saja.tampil = [](const PilihanLaporan& p) {
    return p.nilai("jenis_pembayaran") == "SEMUA" || p.nilai("jenis_pembayaran") == "Cash";
  };
  s.baris = {{jenis_laporan({"Laporan Penjualan", "Laporan Penjualan + Laba"}), group_by({"Faktur", "Pelanggan"}), detail()},
             {periode()},
             {pilihan("Jenis Pembayaran", "jenis_pembayaran", {"SEMUA", "Cash", "1 Bulan"}), kas_saja},
             {pihak("Filter Pelanggan", "Pilih pelanggan", picker_uji(c.dibuka))},
             {cabang(), operator_()}};
  s.query = [&c](const PilihanLaporan& p) {
    c.diproses = p;
    const sql::Select q{"select kode from penjualan",
                        "kode<>''" + laporan::kondisi_periode("tanggal", p) +
                            laporan::kondisi_kode("operator", p.kode_operator) +
                            laporan::kondisi_kode("kode_kas", p.kode_kas) + laporan::kondisi_daftar("pelanggan", p.pihak),
                        "", "kode"};
    c.sql = q.teks();
    return q;
  };
  return s;
}

template <class T>
T& di(Gtk::Widget& root, const std::string& name) {
  T* w = vrtest::find<T>(root, {.name = name});
  if (!w) throw std::runtime_error("no widget " + name);
  return *w;
}

class LayarLaporanTest : public relaytest::ProgramRelayTest {
 protected:
  void SetUp() override {
    kode_cabang = "C1";
    mulai(kSeed);
  }
  void TearDown() override {
    vrtest::pump(std::chrono::milliseconds(50));
    ProgramRelayTest::TearDown();
  }
};

TEST_F(LayarLaporanTest, ThePanelFollowsItsSettingsAndProsesHandsTheChoicesOn) {
  applyTheme("dark");
  Catatan c;
  Gtk::Window win;
  win.set_default_size(1200, 700);
  LayarLaporan layar(setelan(c));
  win.add(layar);
  win.show_all();
  vrtest::wait_until_drawn(win);
  auto& kas_pilihan = di<Gtk::ComboBoxText>(win, "Kas");
  ASSERT_TRUE(vrtest::run_until([&] { return kas_pilihan.get_model()->children().size() == 3; }, std::chrono::seconds(10)));
  EXPECT_EQ(kas_pilihan.get_active_id(), "SEMUA");
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = "Cabang"}), nullptr);  // branches in mode web only
  EXPECT_EQ(di<Gtk::ComboBoxText>(win, "Operator").get_active_id(), "SEMUA");
  EXPECT_EQ(di<Gtk::Entry>(win, "Filter Pelanggan").get_text(), "SEMUA");

  di<Gtk::ComboBoxText>(win, "Group by").set_active_id("Pelanggan");
  vrtest::click(di<Gtk::CheckButton>(win, "Tampilkan Detail"));
  kas_pilihan.set_active_id("K9");
  di<Gtk::ComboBoxText>(win, "Operator").set_active_id("admin");
  // a credit term hides the cash account; cash shows it again with the earlier choice
  auto& bayar = di<Gtk::ComboBoxText>(win, "Jenis Pembayaran");
  bayar.set_active_id("1 Bulan");
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = "Kas"}), nullptr);
  bayar.set_active_id("Cash");
  ASSERT_NE(vrtest::find<Gtk::Widget>(win, {.name = "Kas"}), nullptr);
  EXPECT_EQ(kas_pilihan.get_active_id(), "K9");

  // "Semua" in the range picker: both fields read the all-dates value
  vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Ganti Tanggal"}));
  Gtk::Button* semua = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w != &win && w->is_visible() && (semua = vrtest::find<Gtk::Button>(*w, {.label = "Semua"}))) return true;
    return false;
  }));
  vrtest::click(*semua);
  ASSERT_TRUE(vrtest::run_until([&] { return di<Gtk::Entry>(win, "Tanggal Awal").get_text() == "1899-01-01"; }));
  EXPECT_EQ(di<Gtk::Entry>(win, "Tanggal Akhir").get_text(), "1899-01-01");

  // the party filter: picked codes join the field; "clear" empties it
  auto& pelanggan = di<Gtk::Entry>(win, "Filter Pelanggan");
  vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Pilih pelanggan"}));
  ASSERT_TRUE(vrtest::run_until([&] { return pelanggan.get_text() == "C'1,C2"; }));
  vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "clear"}));
  EXPECT_EQ(pelanggan.get_text(), "SEMUA");
  vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Pilih pelanggan"}));
  ASSERT_TRUE(vrtest::run_until([&] { return pelanggan.get_text() == "C'1,C2"; }));
  EXPECT_EQ(c.dibuka, 2);
  vrtest::save_png(win, "layar_laporan");

  vrtest::click(di<Gtk::Button>(win, "Proses"));
  ASSERT_TRUE(c.diproses.has_value());
  const PilihanLaporan& p = *c.diproses;
  EXPECT_EQ(p.jenis_laporan, "Laporan Penjualan");
  EXPECT_EQ(p.group_by, "Pelanggan");
  EXPECT_TRUE(p.detail);
  EXPECT_EQ(p.kode_kas, "K9");
  EXPECT_EQ(p.kode_operator, "admin");
  EXPECT_EQ(p.kode_cabang, "C1");
  EXPECT_EQ(p.nilai("jenis_pembayaran"), "Cash");
  // the query of those choices runs as written: no period, the quoted code matched
  const auto rows = vrtest::query_sql(c.sql);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "J1");
  Laporan* preview = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (preview = dynamic_cast<Laporan*>(vrtest::find_window("Laporan Penjualan"))); }));
  vrtest::click(*vrtest::find<Gtk::Button>(*preview, {.name = "kembali"}));
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Laporan Penjualan") == nullptr; }));
  EXPECT_EQ(di<Gtk::Entry>(win, "Filter Pelanggan").get_text(), "C'1,C2");  // the choices stay
}

TEST_F(LayarLaporanTest, TheBranchChoiceShowsInModeWeb) {
  vrtest::ModeGuard web{"web", "C1"};
  Catatan c;
  Gtk::Window win;
  LayarLaporan layar(setelan(c),
                     std::make_unique<LaporanPenjualanChangeNotifier>([](const std::string&, ServerReply) {}));
  win.add(layar);
  win.show_all();
  vrtest::wait_until_drawn(win);
  EXPECT_NE(vrtest::find<Gtk::Widget>(win, {.name = "Cabang"}), nullptr);
  EXPECT_EQ(layar.pilihan().kode_cabang, "C1");
}

// A workstation in mode web whose user has no outlet: "Proses" says so instead of a report of no
// outlet, which would be empty; with an outlet (or SEMUA) chosen it reports.
TEST_F(LayarLaporanTest, AnEmptyOutletIsNamedInsteadOfAnEmptyReport) {
  vrtest::ModeGuard web{"web", ""};
  applyTheme("dark");
  Catatan c;
  Gtk::Window win;
  win.set_default_size(1200, 700);
  // the shared lists as the gateway answers them
  LayarLaporan layar(setelan(c), std::make_unique<LaporanPenjualanChangeNotifier>([](const std::string&, ServerReply d) {
                       run_later([d] {
                         d(Reply::answered(R"({"cabang":{"data":[["C1","Barat"]]},"karyawan":{"data":[]},)"
                                           R"("kas":{"data":[]}})",
                                           false));
                       });
                     }));
  win.add(layar);
  win.show_all();
  vrtest::wait_until_drawn(win);
  auto& cabang = di<Gtk::ComboBoxText>(win, "Cabang");
  ASSERT_TRUE(vrtest::run_until([&] { return cabang.get_model()->children().size() == 2; }, std::chrono::seconds(10)));
  vrtest::click(di<Gtk::Button>(win, "Proses"));
  Gtk::Window* e = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (e = vrtest::find_window("Error")) != nullptr; }));
  vrtest::wait_until_drawn(*e);
  vrtest::save_png(*e, "layar_laporan_outlet_kosong");
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"),
                               "Outlet belum dipilih: pilih Cabang (atau SEMUA), lalu Proses lagi"));
  EXPECT_FALSE(c.diproses.has_value());

  cabang.set_active_id("SEMUA");
  vrtest::click(di<Gtk::Button>(win, "Proses"));
  ASSERT_TRUE(c.diproses.has_value());
  EXPECT_EQ(c.diproses->kode_cabang, "SEMUA");
  Laporan* preview = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (preview = dynamic_cast<Laporan*>(vrtest::find_window("Laporan Penjualan"))); }));
  vrtest::click(*vrtest::find<Gtk::Button>(*preview, {.name = "kembali"}));
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Laporan Penjualan") == nullptr; }));
}

}  // namespace
