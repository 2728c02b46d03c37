// The stock transfer list and form in real windows against MariaDB through the relay (mode
// "mysql5"), as a user works them: "Data baru" opens the form, the outlets and sides are chosen,
// Ctrl+F picks an item and then a serial item with its serial, a quantity is typed, "Simpan" and
// "Sukses" start the next transfer, Escape closes the form and the list shows the transfer
// ".TOKO" -> ".GUDANG"; deleting it there puts the stock and the serial back.
#include <gtest/gtest.h>

#include <gdkmm/pixbuf.h>
#include <gtkmm/comboboxtext.h>

#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/transaksi/backoffice_mutasi_barang_view.h"
#include "screens/transaksi/tambah_mutasi_barang_view.h"
#include "support/penanti_muat.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

const char* kFixture =
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Gudang Timur');"
    "insert into barang (kode,nama,satuan,toko,gudang,sn,stok_by_ukuran_warna) values "
    "('B1','Beras','KG',10,0,'False','False'),('B2','Radio','PCS',1,0,'True','False');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,kd_cabang,ukuran,warna) values "
    "('B2','SN-1','READY STOK','TOKO','','','');";

std::string stok() {
  return vrtest::query_value("select group_concat(kode,':',toko,'/',gudang order by kode) from barang") + " " +
         vrtest::query_value("select concat(lokasi,'/',lokasi_before) from serialnumber");
}

Gtk::Window* tunggu_jendela(const std::string& title) {
  Gtk::Window* w = nullptr;
  vrtest::run_until([&] { return (w = vrtest::find_window(title)) != nullptr; }, 10s);
  if (w) vrtest::wait_until_drawn(*w);
  vrtest::pump(250ms);  // the load and the focus step after it
  return w;
}

void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(150ms);
  Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height())
      ->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

// Picks the search's row of item `kode` (and, for a serial item, its first serial).
void pilih_barang(TambahMutasiBarang& f, const std::string& kode, bool serial) {
  vrtest::send_key(f.grid().input(), GDK_KEY_f, GDK_CONTROL_MASK);
  auto* cari = dynamic_cast<CariBarang*>(tunggu_jendela("Cari Barang"));
  ASSERT_NE(cari, nullptr);
  const auto& rows = cari->grid().rows();
  auto kode_baris = [](const BarisGrid& r) {
    for (const auto& c : r.cells)
      if (c.columnName == "kode") return c.value;
    return std::string();
  };
  int i = 0;
  while (i < int(rows.size()) && kode_baris(rows[std::size_t(i)]) != kode) ++i;
  ASSERT_LT(i, int(rows.size())) << kode;
  cari->grid().set_selected_index(i);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.name = "Pilih"})));
  if (!serial) return;
  auto* sn = dynamic_cast<CariBarang_SerialNumber*>(tunggu_jendela("Pilih Serial Number"));
  ASSERT_NE(sn, nullptr);
  ASSERT_EQ(sn->grid().rows().size(), 1u);
  snap(*sn, "mutasi_barang_serial");
  // the focus a window manager gives a new window (none runs under Xvfb, and the form took it)
  sn->present();
  ASSERT_TRUE(vrtest::run_until([&] { return sn->grid().view().has_focus(); }));
  sn->grid().view().set_cursor(Gtk::TreeModel::Path("0"));
  vrtest::send_key(sn->grid().view(), GDK_KEY_space);  // tick the row under the cursor
  ASSERT_TRUE(vrtest::run_until([&] { return !sn->grid().selected_rows().empty(); }));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*sn, {.name = "Pilih"})));
}

class MutasiBarangWindow : public gatewaytest::GatewayTest {
 protected:
  bool saved[4] = {dual_stok, insert_f_bayar_hutang, edit_f_bayar_hutang, hapus_f_bayar_hutang};
  void SetUp() override {
    applyTheme("dark");
    globaltheme().maximized = false;
    start("mysql5", kFixture);
    dual_stok = insert_f_bayar_hutang = hapus_f_bayar_hutang = true;
    edit_f_bayar_hutang = false;
    stok_boleh_minus = false;
  }
  void TearDown() override {
    vrtest::pump(50ms);
    dual_stok = saved[0], insert_f_bayar_hutang = saved[1], edit_f_bayar_hutang = saved[2];
    hapus_f_bayar_hutang = saved[3];
    GatewayTest::TearDown();
  }
};

TEST_F(MutasiBarangWindow, ShopToWarehouseFromTheListAndBackByItsDelete) {
  const std::string sebelum = stok();
  Gtk::Window win;
  win.set_default_size(1300, 760);
  BackofficeMutasiBarang list;
  vrtest::PenantiMuat muat(list.notifier());
  win.add(list);
  win.show_all();
  vrtest::wait_until_drawn(win);
  ASSERT_TRUE(muat.tunggu());
  EXPECT_TRUE(vrtest::find<Gtk::Label>(win, {.label = "atau transfer stok antar lokasi"}));
  EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.name = "Edit data"}), nullptr);  // a saved transfer is not edited

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Data baru"})));
  auto* f = dynamic_cast<TambahMutasiBarang*>(tunggu_jendela("Mutasi Barang"));
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading(); }, 15s));
  const std::string K = f->notifier().kode();
  ASSERT_FALSE(K.empty());
  EXPECT_FALSE(f->grid().get_visible());  // no source side yet

  // outside mode "web" the stock is not kept per outlet: the sides are enough
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Dari"})->set_active_id("TOKO");
  vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Ke"})->set_active_id("GUDANG");
  EXPECT_EQ(vrtest::find<Gtk::Label>(*f, {.name = "ringkasan"})->get_text(),
            "Memindahkan stok barang dari TOKO ke GUDANG");
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));

  pilih_barang(*f, "B1", false);
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1; }));
  pilih_barang(*f, "B2", true);
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 2; }));
  auto& qty = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__QTY"));
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "5"));
  EXPECT_FALSE(vrtest::type_text(*f->grid().sel(1, "__QTY"), "2"));  // a serial line counts its serials
  snap(*f, "mutasi_barang_form");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Cetak Nota??"));
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading() && f->notifier().kode() != K; }, 15s));
  EXPECT_EQ(f->grid().jumlah_baris(), 0);
  EXPECT_EQ(stok(), "B1:5.00/5.00,B2:0.00/1.00 GUDANG/TOKO");

  // Escape gives the next number back and closes; the list shows the transfer
  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Mutasi Barang") == nullptr; }, 15s));
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().size() == 1 && !list.notifier().menghitung(); }, 15s));
  const auto row = list.grid().rows()[0].cells;
  EXPECT_EQ(row[0].value, K);
  EXPECT_EQ(row[2].value, ".TOKO");
  EXPECT_EQ(row[3].value, ".GUDANG");
  snap(win, "mutasi_barang_list");

  list.grid().set_selected_index(0);
  list.hapus_data_tahap1();
  const auto tanya = vrtest::answer("Hapus Data", "YES");
  // it names the transfer's number, its two places and its date
  EXPECT_TRUE(vrtest::contains(tanya, "Hapus Mutasi Barang : " + K + ", .TOKO, .GUDANG, " + row[1].value + "??"))
      << ::testing::PrintToString(tanya);
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().empty(); }, 15s));
  // the serial is back in the shop, which its side before still names
  EXPECT_EQ(sebelum, "B1:10.00/0.00,B2:1.00/0.00 TOKO/");
  EXPECT_EQ(stok(), "B1:10.00/0.00,B2:1.00/0.00 TOKO/TOKO");
}

}  // namespace
