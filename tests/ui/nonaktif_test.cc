// A menu entry that a right or the state turns off looks off in every theme, dimmed beside the live
// entries: the cashier's "Edit", "Hapus" and "Isi Nomor Resi" in the sales list's row menu, and
// "Tahan penjualan ini" on an empty sale (live again once the sale has a line). An entry that is
// off does nothing when clicked.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>

#include "global/login_values.h"
#include "screens/transaksi/buka_penjualan_view.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "screens/transaksi/transaksi_penjualan_view.h"
#include "support/kontras_view.h"
#include "support/penjualan_view.h"
#include "support/ui_harness_view.h"
#include "support/uji_tema_view.h"

namespace {

using namespace std::chrono_literals;

const char* kSeed = R"SQL(
INSERT INTO barang (kode, kode_barcode, nama, satuan, hpp, harga_toko, toko) VALUES
  ('B1', '899001', 'Beras', 'PCS', 700, 1000, 100);
INSERT INTO penjualan (kode, tanggal, jam, nama_pelanggan, kode_kas, jumlah, jenis) VALUES
  ('J1', CURDATE(), '09:00:00', 'Budi', 'KAS', 3000, 'PENJUALAN TOKO');
)SQL";

// The entry of the menu named `nama`.
Gtk::MenuItem* entri(Gtk::Menu& menu, const std::string& nama) {
  for (auto* w : menu.get_children())
    if (w->get_name() == nama) return dynamic_cast<Gtk::MenuItem*>(w);
  return nullptr;
}

// Pops the menu up under `di` and waits until it is drawn.
void tampilkan(Gtk::Menu& menu, Gtk::Widget& di) {
  // as from a click on `di`: a menu pops up on an event
  GdkEvent* klik = gdk_event_new(GDK_BUTTON_PRESS);
  klik->button.window = GDK_WINDOW(g_object_ref(di.get_window()->gobj()));
  klik->button.button = 1;
  gdk_event_set_device(klik, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  menu.popup_at_widget(&di, Gdk::GRAVITY_CENTER, Gdk::GRAVITY_NORTH_WEST, klik);
  gdk_event_free(klik);
  vrtest::run_until([&] { return menu.get_mapped(); });
  vrtest::pump(150ms);
}

void simpan_layar(const std::string& nama) {
  auto root = Glib::wrap(gdk_get_default_root_window(), true);
  Gdk::Pixbuf::create(root, 0, 0, root->get_width(), root->get_height())
      ->save(vrtest::artifacts_dir() + "/" + nama + ".png", "png");
}

class Nonaktif : public vrtest::UjiTema {
 protected:
  void SetUp() override {
    // a cashier: sells, but changes and deletes no sale
    f_penjualan_toko = insert_f_penjualan_toko = true;
    edit_f_penjualan_toko = hapus_f_penjualan_toko = false;
    mulai(kSeed);
  }
};

TEST_P(Nonaktif, TheCashiersRowMenuDimsWhatTheRightsTurnOff) {
  auto* list = Gtk::make_managed<TransaksiPenjualan>();
  win.add(*list);
  win.show_all();
  vrtest::wait_until_drawn(win);
  ASSERT_TRUE(vrtest::run_until([&] { return !list->notifier().isLoading() && list->grid().rows().size() == 1; }, 15s));
  Gtk::Menu* menu = list->menu_baris(0);
  ASSERT_NE(menu, nullptr);
  tampilkan(*menu, list->grid().view());
  simpan_layar(std::string("nonaktif_menu_penjualan_") + GetParam());

  const double hidup = vrtest::drawn_contrast(*entri(*menu, "Cetak Ulang Nota"));
  EXPECT_GE(hidup, 3.0);
  for (const char* nama : {"Edit", "Hapus", "Isi Nomor Resi"}) {
    Gtk::MenuItem* item = entri(*menu, nama);
    ASSERT_NE(item, nullptr) << nama;
    EXPECT_FALSE(item->get_sensitive()) << nama;
    EXPECT_LT(vrtest::drawn_contrast(*item), 0.6 * hidup) << nama << " looks as live as \"Cetak Ulang Nota\"";
  }
  // a click on an entry that is off opens nothing and asks nothing
  ASSERT_TRUE(vrtest::click_at(*entri(*menu, "Hapus"), 10, 5));
  vrtest::pump(100ms);
  EXPECT_EQ(vrtest::find_window("Konfirmasi"), nullptr);
  EXPECT_EQ(vrtest::find_window("Penjualan"), nullptr);
  menu->popdown();
}

TEST_P(Nonaktif, HoldingAnEmptySaleIsOffUntilTheSaleHasALine) {
  const std::string dir = vrtest::artifacts_dir() + "/nonaktif_hold_" + GetParam();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("VR_CONFIG_DIR", dir.c_str(), 1);
  win.show_all();
  bool ditutup = false;
  tambah_edit_penjualan(win, "[baru]", "SEMUA PENJUALAN", std::make_shared<DaftarPenjualan>(), std::nullopt,
                        [&] { ditutup = true; });
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Penjualan")) != nullptr; }));
  auto& form = *dynamic_cast<TambahPenjualan*>(w);
  ASSERT_TRUE(vrtest::run_until([&] { return !form.model().isLoading && form.grid().input().has_focus(); }, 20s));
  auto* hold = vrtest::find<Gtk::Button>(form, {.name = "Hold"});
  ASSERT_NE(hold, nullptr);

  auto tahan_ini = [&](const std::string& png) {
    Gtk::Menu* menu = form.menu_tahan({});
    menu->attach_to_widget(*hold);
    tampilkan(*menu, *hold);
    simpan_layar(png);
    Gtk::MenuItem* item = entri(*menu, "Tahan penjualan ini");
    std::pair<bool, double> out{item && item->get_sensitive(), item ? vrtest::drawn_contrast(*item) : 0.0};
    menu->popdown();
    vrtest::pump(50ms);
    return out;
  };
  const auto [kosong_hidup, kosong] = tahan_ini(std::string("nonaktif_hold_kosong_") + GetParam());
  ASSERT_NO_FATAL_FAILURE(vrtest::scan_penjualan(form, "899001", 1, 1));
  const auto [baris_hidup, baris] = tahan_ini(std::string("nonaktif_hold_baris_") + GetParam());
  EXPECT_FALSE(kosong_hidup);
  EXPECT_TRUE(baris_hidup);
  EXPECT_GE(baris, 3.0);
  EXPECT_LT(kosong, 0.6 * baris) << "\"Tahan penjualan ini\" on an empty sale looks as live as with a line";

  vrtest::send_key(form.grid().input(), GDK_KEY_Escape);
  vrtest::answer("Confirm", "Yes");
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }, 20s));
}

INSTANTIATE_TEST_SUITE_P(EachTheme, Nonaktif, vrtest::semua_tema(), vrtest::nama_tema);

}  // namespace
