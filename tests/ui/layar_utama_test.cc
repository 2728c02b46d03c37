// Every registered screen, opened by a click on its tile in the side menu of the home screen of a
// 1200 x 700 window, in each theme, as a cashier signed in with the view rights only: its tile
// stands in its group and opens it, every caption, title, column header and check box shows its
// text whole, and the version under the program's name reads against the menu. Each screen is
// saved as a PNG per theme.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <map>
#include <string>
#include <vector>

#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "screens/home/home_screen_view.h"
#include "screens/home/menu.h"
#include "screens/transaksi/cari_pembelian_view.h"
#include "support/kontras_view.h"
#include "support/penanti_muat.h"
#include "support/teks_terpotong_view.h"
#include "support/ui_harness_view.h"
#include "support/uji_tema_view.h"

namespace {

using namespace std::chrono_literals;

const char* kSeed = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN');
INSERT INTO barang (kode, kode_barcode, nama, kategori, satuan, hpp, harga_toko, toko) VALUES
  ('B1', '899001', 'Beras', 'MAKANAN', 'PCS', 700, 1000, 100);
INSERT INTO pelanggan (kode, nama) VALUES ('P1', 'Budi');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Sumber Rejeki');
INSERT INTO pembelian (kode, tanggal, supplier, kode_kas, jumlah, jt, hutang) VALUES
  ('PB1', CURDATE(), 'S1', 'KAS', 50000, 30, 50000);
INSERT INTO penjualan (kode, tanggal, jam, pelanggan, nama_pelanggan, kode_kas, jumlah, jenis) VALUES
  ('J1', CURDATE(), '09:00:00', 'P1', 'Budi', 'KAS', 3000, 'PENJUALAN TOKO');
INSERT INTO room (kode, jenis, tipe, nomor, kiri, atas, lokasi_cabang, no_faktur, nama_pelanggan) VALUES
  ('_TABLE_1', 'TABLE', 'Teras', '1', 10, 10, '', 'J1', 'Nur Hidayati'),
  ('_ROOM_2', 'ROOM', 'VIP', '2', 140, 10, '', '', '');
INSERT INTO level (kode, nama) VALUES ('KASIR', 'Kasir');
INSERT INTO karyawan (kode, nama, level) VALUES ('kasir', 'Nur Hidayati', 'KASIR');
)SQL";

// Nothing on the screen is loading: no spinner turns and no list is veiled.
bool tenang(Gtk::Widget& root) {
  for (GtkWidget* w : vrtest::find_all(root.gobj(), {})) {
    if (!gtk_widget_is_drawable(w)) continue;
    if (GTK_IS_SPINNER(w)) {
      gboolean aktif = FALSE;
      g_object_get(w, "active", &aktif, nullptr);
      if (aktif) return false;
    }
    if (gtk_style_context_has_class(gtk_widget_get_style_context(w), "datagrid-loading")) return false;
  }
  return true;
}

std::string baris(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += "  " + x + "\n";
  return s;
}

class LayarUtama : public vrtest::UjiTema {
 protected:
  std::string saved_user = username_program;

  void SetUp() override {
    username_program = "kasir";
    // a cashier: every screen may be seen, nothing added, changed or deleted
    for (bool* hak : {&f_master_barang_qty, &f_master_pelanggan, &f_master_supplier, &f_master_kas, &f_master_biaya,
                      &f_pembelian, &f_penjualan_toko, &f_bayar_hutang, &f_bayar_piutang, &f_pemasukan,
                      &f_pengeluaran, &f_mutasi_kas, &f_level})
      *hak = true;
    for (bool* hak : {&insert_f_master_barang_qty, &edit_f_master_barang_qty, &hapus_f_master_barang_qty,
                      &insert_f_master_pelanggan, &edit_f_master_pelanggan, &hapus_f_master_pelanggan,
                      &insert_f_master_supplier, &edit_f_master_supplier, &hapus_f_master_supplier,
                      &insert_f_master_kas, &edit_f_master_kas, &hapus_f_master_kas, &insert_f_master_biaya,
                      &edit_f_master_biaya, &hapus_f_master_biaya, &insert_f_pembelian, &hapus_f_pembelian,
                      &insert_f_penjualan_toko, &edit_f_penjualan_toko, &hapus_f_penjualan_toko,
                      &insert_f_bayar_hutang, &hapus_f_bayar_hutang, &insert_f_bayar_piutang, &hapus_f_bayar_piutang,
                      &insert_f_pemasukan, &hapus_f_pemasukan, &insert_f_pengeluaran, &hapus_f_pengeluaran,
                      &insert_f_mutasi_kas, &hapus_f_mutasi_kas})
      *hak = false;
    mulai(kSeed);
    login_selesai = true;
    globaltheme().status_login = "sudah_login";
    // where a completed login leaves the main pane (the login screen would sign in afresh)
    globaltheme().main_menu = "dashboard";
  }
  void TearDown() override {
    login_selesai = false;
    globaltheme().status_login = "belum_login";
    globaltheme().main_menu = "login";
    username_program = saved_user;
    UjiTema::TearDown();
  }
};

TEST_P(LayarUtama, EveryScreenShowsItsTextsWhole) {
  const std::string tema = GetParam();
  auto* home = Gtk::make_managed<HomeScreen>();
  win.add(*home);
  win.show_all();
  vrtest::wait_until_drawn(win);
  auto* versi = vrtest::find<Gtk::Label>(win, {.name = "versi"});
  ASSERT_NE(versi, nullptr);
  EXPECT_GE(vrtest::drawn_contrast(*versi), 4.5) << "the version in " << tema;
  {
    // the side menu holds a tile for each registered screen that has one and no other: the tiles
    // above the groups, then each group's, in the registration's order
    std::map<std::string, std::vector<std::string>> terdaftar, di_menu;
    for (const Layar& e : daftar_layar())
      if (e.grup) terdaftar[e.grup].push_back(e.caption);
    const auto tile_di = [](GtkWidget* w, std::vector<std::string>& ke) {
      const std::string nama = gtk_widget_get_name(w);
      if (GTK_IS_EVENT_BOX(w) && nama.rfind("tile:", 0) == 0) ke.push_back(nama.substr(5));
    };
    ASSERT_NE(versi->get_parent(), nullptr);
    for (Gtk::Widget* c : versi->get_parent()->get_children()) {
      const std::string nama = c->get_name();
      if (nama.rfind("group:", 0) == 0) {
        for (GtkWidget* w : vrtest::find_all(c->gobj(), {.type = GTK_TYPE_EVENT_BOX, .visible_only = false}))
          tile_di(w, di_menu[nama.substr(6)]);
      } else {
        tile_di(c->gobj(), di_menu[""]);
      }
    }
    EXPECT_EQ(di_menu, terdaftar);
  }
  std::string terpotong;
  for (const Layar& e : daftar_layar()) {
    if (!e.grup) continue;  // the login screen: no tile
    SCOPED_TRACE(e.kunci);
    // its tile, in its group of the side menu (the others shut, so that it stands in view), opens it
    for (const std::string& g : menu_groups()) {
      auto* ex = vrtest::find<Gtk::Expander>(win, {.name = "group:" + g});
      ASSERT_NE(ex, nullptr) << g;
      ex->set_expanded(g == e.grup);
    }
    vrtest::pump(50ms);
    // the menu is built anew when a tile is chosen: its tile is looked up each time
    auto tile = [&]() -> Gtk::EventBox* {
      Gtk::Widget* grup = &win;  // "": a tile above the groups
      if (*e.grup) grup = vrtest::find<Gtk::Expander>(win, {.name = std::string("group:") + e.grup});
      return grup ? vrtest::find<Gtk::EventBox>(*grup, {.name = std::string("tile:") + e.caption}) : nullptr;
    };
    ASSERT_NE(tile(), nullptr) << "no tile";
    ASSERT_TRUE(vrtest::click_at(*tile(), 10, 10));
    ASSERT_EQ(globaltheme().main_menu, e.kunci);
    EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = std::string("layar-kosong:") + e.kunci}), nullptr)
        << "no screen made for it";
    ASSERT_NE(tile(), nullptr);
    EXPECT_TRUE(tile()->get_style_context()->has_class("menu-terpilih")) << "its tile is not the chosen one";
    vrtest::pump(100ms);
    ASSERT_TRUE(vrtest::run_until([&] { return tenang(win); }, 15s));
    vrtest::pump(100ms);
    ASSERT_TRUE(vrtest::run_until([&] { return tenang(win); }, 15s));
    ASSERT_EQ(win.get_width(), 1200);
    Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height())
        ->save(vrtest::artifacts_dir() + "/layar_utama_" + tema + "_" + e.kunci + ".png", "png");
    const auto cut = vrtest::teks_terpotong(win);
    if (!cut.empty()) terpotong += std::string(e.kunci) + ":\n" + baris(cut);
  }
  // and the purchase-invoice search that a payment of payables opens over the window
  auto* cari = new CariPembelian(*home, "S1");
  cari->open([](std::optional<Pembelian>) {});
  ASSERT_TRUE(vrtest::PenantiMuat<MasterDataChangeNotifier>::dari_awal(cari->notifier()).tunggu());
  vrtest::wait_until_drawn(*cari);
  vrtest::pump(100ms);
  vrtest::save_screen_png(*cari, "layar_utama_" + tema + "_cari_pembelian");
  const auto cut = vrtest::teks_terpotong(*cari);
  if (!cut.empty()) terpotong += "cari_pembelian:\n" + baris(cut);
  // the grid scrolls sideways, but a payment looks for the due date: it stands in view
  auto* grid = vrtest::find<Gtk::TreeView>(*cari, {});
  ASSERT_NE(grid, nullptr);
  Gtk::TreeViewColumn* jt = nullptr;
  for (auto* c : grid->get_columns())
    if (auto* l = dynamic_cast<Gtk::Label*>(c->get_widget()); l && l->get_text().find("Jth Tempo") != Glib::ustring::npos) jt = c;
  ASSERT_NE(jt, nullptr);
  EXPECT_LE(jt->get_x_offset() + jt->get_width(), grid->get_parent()->get_allocated_width())
      << "the due date column in " << tema;
  const std::string judul = cari->get_title();
  vrtest::send_key(*cari, GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find_window(judul) == nullptr; }));
  EXPECT_EQ(terpotong, "") << "cut in " << tema;
}

INSTANTIATE_TEST_SUITE_P(EachTheme, LayarUtama, vrtest::semua_tema(), vrtest::nama_tema);

}  // namespace
