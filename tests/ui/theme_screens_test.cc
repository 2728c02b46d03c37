// Every screen reads in every theme: the sales list, the sale form with a line and its payment
// form, the floor plan, the item list (switched to the theme while it is shown) with its editor
// and every tab of it, the settings with every tab, and the stock report's preview. A text, a
// value in a field or an icon that stands out from its ground by less than 3:1 fails the theme.
// Each screen is saved as a PNG per theme. Toolbar buttons that are off look off.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>

#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "screens/databarang/data_barang_view.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "screens/dataroom/data_room_view.h"
#include "screens/laporan/laporan_view.h"
#include "screens/login/nilai_login.h"
#include "screens/setting/setting_view.h"
#include "screens/transaksi/backoffice_kas_view.h"
#include "screens/transaksi/buka_penjualan_view.h"
#include "screens/transaksi/form_pembayaran_view.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "screens/transaksi/transaksi_bayar_hutang_view.h"
#include "screens/transaksi/transaksi_penjualan_view.h"
#include "support/kontras_view.h"
#include "support/mode_guard.h"
#include "support/penjualan_view.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"
#include "support/uji_tema_view.h"

namespace {

using namespace std::chrono_literals;

const char* kSeed = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN');
INSERT INTO barang (kode, kode_barcode, nama, kategori, satuan, hpp, harga_toko, toko) VALUES
  ('B1', '899001', 'Beras', 'MAKANAN', 'PCS', 700, 1000, 100), ('B2', '899002', 'Gula', 'MAKANAN', 'PCS', 500, 900, 3);
INSERT INTO pelanggan (kode, nama) VALUES ('P1', 'Budi');
INSERT INTO penjualan (kode, tanggal, jam, pelanggan, nama_pelanggan, kode_kas, jumlah, jenis) VALUES
  ('J1', CURDATE(), '09:00:00', 'P1', 'Budi', 'KAS', 3000, 'PENJUALAN TOKO');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Sumber Rejeki');
INSERT INTO hutang (kode, tanggal, supplier, jumlah, kode_kas) VALUES ('BH-1512260001', CURDATE(), 'S1', 350000, 'KAS');
INSERT INTO piutang (kode, tanggal, pelanggan, jumlah, kode_kas) VALUES ('TP-1512260001', CURDATE(), 'P1', 125000, 'KAS');
INSERT INTO pemasukan (kode, tanggal, keterangan, kode_kas, jumlah) VALUES ('PM-1512260001', CURDATE(), 'Sewa', 'KAS', 50000);
INSERT INTO pengeluaran (kode, tanggal, keterangan, kode_kas, jumlah) VALUES ('PG-1512260001', CURDATE(), 'Listrik', 'KAS', 75000);
INSERT INTO room (kode, jenis, tipe, nomor, kiri, atas, lokasi_cabang) VALUES
  ('_TABLE_1', 'TABLE', 'Teras', '1', 10, 10, ''), ('_ROOM_2', 'ROOM', 'VIP', '2', 140, 10, '');
)SQL";

class ThemeScreens : public vrtest::UjiTema {
 protected:
  void SetUp() override {
    for (bool* hak : {&f_master_barang_qty, &insert_f_master_barang_qty, &edit_f_master_barang_qty,
                      &hapus_f_master_barang_qty, &f_penjualan_toko, &insert_f_penjualan_toko, &edit_f_penjualan_toko,
                      &hapus_f_penjualan_toko, &insert_f_master_pelanggan, &edit_f_master_pelanggan,
                      &hapus_f_master_pelanggan, &f_level})
      *hak = true;
    mulai(kSeed);
  }

  // Saves the window as drawn and checks every text on it.
  void lihat(Gtk::Window& w, const std::string& name) {
    vrtest::wait_until_drawn(w);
    vrtest::pump(200ms);
    const std::string theme = GetParam();
    // the window's pixels, as the check reads them (a tree view's header included)
    Gdk::Pixbuf::create(w.get_window(), 0, 0, w.get_width(), w.get_height())
        ->save(vrtest::artifacts_dir() + "/layar_" + theme + "_" + name + ".png", "png");
    const auto kurang = vrtest::teks_kurang_kontras(w);
    EXPECT_TRUE(kurang.empty()) << name << " in " << theme << ":\n" << [&] {
      std::string s;
      for (const auto& k : kurang) s += "  " + k + "\n";
      return s;
    }();
  }
  // `screen` alone in the test's window, until `ready`.
  void tampilkan(Gtk::Widget& screen, const std::function<bool()>& ready) {
    win.add(screen);
    win.show_all();
    vrtest::wait_until_drawn(win);
    EXPECT_TRUE(vrtest::run_until(ready, 15s));
  }
  // The window shown over the test's window that holds a widget named `name`.
  Gtk::Window* jendela_dengan(const std::string& name) {
    Gtk::Window* found = nullptr;
    vrtest::run_until([&] {
      for (auto* w : Gtk::Window::list_toplevels())
        if (w != &win && w->get_visible() && vrtest::find_widget(GTK_WIDGET(w->gobj()), {.name = name})) found = w;
      return found != nullptr;
    });
    return found;
  }
};

TEST_P(ThemeScreens, SalesListSaleFormAndPayment) {
  auto* list = Gtk::make_managed<TransaksiPenjualan>();
  tampilkan(*list, [&] { return !list->notifier().isLoading() && !list->notifier().menghitung(); });
  lihat(win, "transaksi_penjualan");

  auto daftar = std::make_shared<DaftarPenjualan>();
  bool ditutup = false;
  tambah_edit_penjualan(win, "[baru]", "SEMUA PENJUALAN", daftar, std::nullopt, [&] { ditutup = true; });
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Penjualan")) != nullptr; }));
  auto& form = *dynamic_cast<TambahPenjualan*>(w);
  ASSERT_TRUE(vrtest::run_until([&] { return !form.model().isLoading && form.grid().input().has_focus(); }, 20s));
  ASSERT_NO_FATAL_FAILURE(vrtest::scan_penjualan(form, "899001", 1, 1));
  lihat(form, "penjualan");

  vrtest::send_key(form.grid().input(), GDK_KEY_F8);
  Gtk::Window* bayar = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (bayar = vrtest::find_window("Pembayaran")) != nullptr; }));
  lihat(*bayar, "pembayaran");
  vrtest::send_key(*bayar, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembayaran") == nullptr; }));
  vrtest::send_key(form.grid().input(), GDK_KEY_Escape);
  vrtest::answer("Confirm", "Yes");
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }, 20s));
}

// The cash lists at 1200 x 700: the payments, the receipts, the income and the expenses, each
// with its row and its footer of totals.
TEST_P(ThemeScreens, CashLists) {
  const std::pair<std::string, std::function<DaftarDokumen*()>> daftar[] = {
      {"bayar_hutang", [] { return Gtk::make_managed<TransaksiBayarHutang>(); }},
      {"penerimaan_piutang", [] { return Gtk::make_managed<TransaksiPenerimaanPiutang>(); }},
      {"pemasukan", [] { return Gtk::make_managed<BackofficePemasukan>(); }},
      {"pengeluaran", [] { return Gtk::make_managed<BackofficePengeluaran>(); }},
  };
  for (bool* hak : {&insert_f_bayar_hutang, &hapus_f_bayar_hutang, &insert_f_bayar_piutang, &hapus_f_bayar_piutang,
                    &insert_f_pemasukan, &hapus_f_pemasukan, &insert_f_pengeluaran, &hapus_f_pengeluaran})
    *hak = true;
  for (const auto& [nama, buat] : daftar) {
    SCOPED_TRACE(nama);
    if (win.get_child()) win.remove();
    DaftarDokumen* list = buat();
    tampilkan(*list, [&] {
      return !list->notifier().isLoading() && !list->notifier().menghitung() && list->grid().rows().size() == 1;
    });
    lihat(win, nama);
  }
}

TEST_P(ThemeScreens, FloorPlanAndReportPreview) {
  auto* plan = Gtk::make_managed<DataRoom>();
  tampilkan(*plan, [&] { return !plan->notifier().isLoading; });
  lihat(win, "data_room");

  auto* l = new Laporan(win, {"select kode,nama from barang", "", "", "nama"}, "Laporan Stok Barang", "", true);
  bool closed = false;
  l->open([&](bool) { closed = true; });
  ASSERT_TRUE(vrtest::run_until([&] { return l->jumlah_halaman() > 0; }, 15s));
  lihat(*l, "laporan");
  vrtest::click(*vrtest::find<Gtk::Button>(*l, {.name = "kembali"}));
  ASSERT_TRUE(vrtest::run_until([&] { return closed; }));
}

// The item list is shown in the theme before, then switched, as "Change Theme" does.
TEST_P(ThemeScreens, ItemListAfterASwitchAndTheItemEditorsTabs) {
  const std::string theme = GetParam();
  vrtest::pakai_tema(theme == "dark" ? "green" : theme == "light" ? "dark" : "light");
  auto* list = Gtk::make_managed<DataBarang>();
  tampilkan(*list, [&] { return !list->notifier().isLoading(); });
  vrtest::pakai_tema(theme);
  lihat(win, "data_barang");

  // the first item in its editor: every field that has a value shows it
  list->grid().set_selected_index(0);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Edit data"})));
  Gtk::Window* ed = jendela_dengan("Nama Barang");
  ASSERT_NE(ed, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(*ed, {.name = "Nama Barang"})->get_text() != ""; }));
  for (const char* tab : {"Standart", "Advance", "Harga Pelanggan", "Harga Agen", "Harga Bertingkat", "Ukuran & Warna",
                          "Serial Number"}) {
    SCOPED_TRACE(tab);
    auto* b = vrtest::find<Gtk::Button>(*ed, {.name = tab});
    ASSERT_NE(b, nullptr);
    vrtest::click(*b);
    lihat(*ed, std::string("editor_barang_") + tab);
  }
  vrtest::send_key(*ed, GDK_KEY_Escape);
}

TEST_P(ThemeScreens, SettingsEveryTab) {
  auto* screen = Gtk::make_managed<Setting>();
  tampilkan(*screen, [&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; });
  for (const auto& tab : Setting::tabs()) {
    vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "tab:" + tab}));
    lihat(win, "setting_" + tab.substr(0, tab.find(' ')));
  }
}

// The settings and the floor plan, open in the theme before when "Change Theme" switches: every
// name and caption takes the new palette at once, without the screen being opened again.
TEST_P(ThemeScreens, OpenScreensFollowASwitch) {
  const std::string theme = GetParam();
  const std::string sebelum = theme == "dark" ? "green" : theme == "light" ? "dark" : "light";
  vrtest::pakai_tema(sebelum);
  auto* setting = Gtk::make_managed<Setting>();
  tampilkan(*setting, [&] { return setting->notifier().sudah_dimuat && !setting->notifier().isLoading; });
  vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "tab:User & Akses"}));
  vrtest::pump(200ms);
  vrtest::pakai_tema(theme);
  lihat(win, "setting_sesudah_ganti_tema");
  win.remove();

  vrtest::pakai_tema(sebelum);
  auto* plan = Gtk::make_managed<DataRoom>();
  tampilkan(*plan, [&] { return !plan->notifier().isLoading; });
  vrtest::pakai_tema(theme);
  lihat(win, "data_room_sesudah_ganti_tema");
}

// "Data baru", "Edit data" and "Hapus data" without the right look off beside one that is on.
TEST_P(ThemeScreens, ToolbarButtonsWithoutTheRightLookOff) {
  insert_f_master_pelanggan = hapus_f_master_pelanggan = false;
  auto* list = Gtk::make_managed<DataPelanggan>();
  tampilkan(*list, [&] { return !list->notifier().isLoading() && !list->notifier().menghitung(); });
  vrtest::pump(200ms);
  auto kontras = [&](const char* tip) {
    auto* b = vrtest::find<Gtk::Button>(win, {.tooltip = tip});
    return b ? vrtest::drawn_contrast(*b) : 0.0;
  };
  const double on = kontras("Edit data");
  EXPECT_GE(on, 3.0);
  for (const char* off : {"Data baru", "Hapus data"}) {
    EXPECT_LT(kontras(off), 2.0) << off;
    EXPECT_LT(kontras(off), on / 2) << off;
  }
  vrtest::save_png(win, std::string("layar_") + GetParam() + "_tombol_tanpa_hak");
}

INSTANTIATE_TEST_SUITE_P(EachTheme, ThemeScreens, vrtest::semua_tema(), vrtest::nama_tema);

}  // namespace
