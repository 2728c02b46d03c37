// Window benchmark of the sale form, measured up to the frame that shows the change (the frame
// clock's paint), in mode "mysql5" against MariaDB: a barcode scanned among 100,000 items until its
// line is drawn, and a quantity typed into line 101 of a 200-line cart until the form is redrawn
// (the handling of the key plus the frame's layout and paint, without the wait for the display's
// next frame tick). Prints the median and worst of each; the medians must stay under 50 ms and
// 16 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "db/gateway_fixture.h"
#include "global/login_values.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;
using Jam = std::chrono::steady_clock;

// Counts the frames the form's window has painted, and when the last one began its layout.
struct Lukisan {
  explicit Lukisan(Gtk::Window& w) {
    jam_ = gdk_window_get_frame_clock(w.get_window()->gobj());
    id_ = g_signal_connect(jam_, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer n) { ++*static_cast<int*>(n); }),
                           &jumlah);
    id_layout_ = g_signal_connect(jam_, "layout", G_CALLBACK(+[](GdkFrameClock*, gpointer t) {
                                    *static_cast<Jam::time_point*>(t) = Jam::now();
                                  }),
                                  &layout);
  }
  ~Lukisan() {
    g_signal_handler_disconnect(jam_, id_);
    g_signal_handler_disconnect(jam_, id_layout_);
  }
  int jumlah = 0;
  Jam::time_point layout;

 private:
  GdkFrameClock* jam_;
  gulong id_, id_layout_;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class SaleEntryWindowBench : public gatewaytest::GatewayTest {
 protected:
  void SetUp() override {
    start("mysql5",
          "INSERT INTO barang (kode, kode_barcode, nama, satuan, hpp, harga_toko, toko) SELECT LPAD(seq, 8, '0'), "
          "concat('899', seq), concat('Barang ', (seq * 7919) % 100000), 'PCS', 500, 1000, 1000 "
          "FROM seq_1_to_100000; ANALYZE TABLE barang;");
    kode_cabang = "";
    stok_boleh_minus = false;
    win_.set_default_size(1400, 860);
    win_.show_all();
    vrtest::wait_until_drawn(win_);
    form_ = new TambahPenjualan(win_, "[baru]", kPenjualanToko, std::make_shared<DaftarPenjualan>(), std::nullopt);
    form_->open([](bool) {});
    vrtest::wait_until_drawn(*form_);
    ASSERT_TRUE(vrtest::run_until([&] { return form_->grid().input().has_focus(); }, 20s));
  }
  Gtk::Window win_;
  TambahPenjualan* form_ = nullptr;
};

TEST_F(SaleEntryWindowBench, ScanToDrawnLineAndLineEditRedraw) {
  TambahPenjualan& f = *form_;
  Lukisan lukisan(f);
  std::vector<double> scan;
  for (int i = 0; i < 30; ++i) {
    const size_t sebelum = f.model().listitempenjualan.size();
    ASSERT_TRUE(vrtest::type_text(f.grid().input(), "899" + std::to_string((i * 7907) % 100000 + 1)));
    const auto t0 = Jam::now();
    vrtest::send_key(f.grid().input(), GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() > sebelum; }, 5s));
    const int frame = lukisan.jumlah;
    ASSERT_TRUE(vrtest::run_until([&] { return lukisan.jumlah > frame; }, 2s));
    scan.push_back(std::chrono::duration<double, std::milli>(Jam::now() - t0).count());
    ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  }

  // a 200-line cart; then quantities typed into line 101
  for (int i = 0; i < 170; ++i) {
    Barang b;
    b.kode = "X" + std::to_string(i);
    b.nama = "Barang X" + std::to_string(i);
    b.satuan = "PCS";
    b.harga_toko = 1000;
    b.toko = 1000;
    layar_penjualan::tambah_barang(f.model(), f.layar(), b, kPenjualanToko);
  }
  f.model().notify();
  vrtest::pump(300ms);
  ASSERT_EQ(f.grid().jumlah_baris(), 200);
  auto* qty = dynamic_cast<Gtk::Entry*>(f.grid().sel(100, "__QTY"));
  ASSERT_TRUE(qty);
  qty->grab_focus();
  vrtest::pump(200ms);
  std::vector<double> edit;
  for (int i = 0; i < 40; ++i) {
    const int frame = lukisan.jumlah;
    const auto t0 = Jam::now();
    ASSERT_TRUE(vrtest::type_text(*qty, std::to_string(i % 9 + 1)));
    const auto t1 = Jam::now();
    ASSERT_TRUE(vrtest::run_until([&] { return lukisan.jumlah > frame; }, 2s));
    // the form's own work and the frame's layout and paint, without the wait for the frame tick
    edit.push_back(std::chrono::duration<double, std::milli>((t1 - t0) + (Jam::now() - lukisan.layout)).count());
    qty->set_text("");
  }
  EXPECT_DOUBLE_EQ(f.model().listitempenjualan[100].qty, 4);  // the last digit typed

  std::printf("scan to drawn line (100,000 items): median %.1f ms, worst %.1f ms\n", median(scan),
              *std::max_element(scan.begin(), scan.end()));
  std::printf("line edit in a 200-line cart, to the redrawn frame: median %.1f ms, worst %.1f ms\n", median(edit),
              *std::max_element(edit.begin(), edit.end()));
  EXPECT_LT(median(scan), 50);
  EXPECT_LT(median(edit), 16);
}

}  // namespace
