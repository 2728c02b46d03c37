// The sale form's two hot paths in a window, in mode "mysql5" against MariaDB, up to the frame that
// shows the change: barcodes scanned among 100,000 items each give their line and a painted frame,
// and quantities typed into line 101 of a 200-line cart each land in that line and repaint. How long
// they take is measured by the benchmarks BM_SaleEntryWindowScan and BM_SaleEntryWindowLineEdit: a
// time asserted here would fail whenever the machine is busy.
#include <gtest/gtest.h>

#include <chrono>

#include "db/gateway_fixture.h"
#include "global/login_values.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "support/keranjang_panjang.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

// Counts the frames the form's window has painted.
struct Lukisan {
  explicit Lukisan(Gtk::Window& w) : jam_(gdk_window_get_frame_clock(w.get_window()->gobj())) {
    id_ = g_signal_connect(jam_, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer n) { ++*static_cast<int*>(n); }),
                           &jumlah);
  }
  ~Lukisan() { g_signal_handler_disconnect(jam_, id_); }
  int jumlah = 0;

 private:
  GdkFrameClock* jam_;
  gulong id_;
};

class SaleEntryWindow : public gatewaytest::GatewayTest {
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

TEST_F(SaleEntryWindow, ScannedLinesAndLineEditsAreDrawn) {
  TambahPenjualan& f = *form_;
  Lukisan lukisan(f);
  for (int i = 0; i < 30; ++i) {
    const size_t sebelum = f.model().listitempenjualan.size();
    ASSERT_TRUE(vrtest::type_text(f.grid().input(), "899" + std::to_string((i * 7907) % 100000 + 1)));
    vrtest::send_key(f.grid().input(), GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() > sebelum; }, 5s));
    const int frame = lukisan.jumlah;
    ASSERT_TRUE(vrtest::run_until([&] { return lukisan.jumlah > frame; }, 2s));
    ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  }

  // a 200-line cart; then quantities typed into line 101
  isi_keranjang(f.model(), f.layar(), 170);
  vrtest::pump(300ms);
  ASSERT_EQ(f.grid().jumlah_baris(), 200);
  auto* qty = dynamic_cast<Gtk::Entry*>(f.grid().sel(100, "__QTY"));
  ASSERT_TRUE(qty);
  qty->grab_focus();
  vrtest::pump(200ms);
  for (int i = 0; i < 40; ++i) {
    qty->set_text("");
    const int frame = lukisan.jumlah;
    ASSERT_TRUE(vrtest::type_text(*qty, std::to_string(i % 9 + 1)));
    ASSERT_TRUE(vrtest::run_until([&] { return lukisan.jumlah > frame; }, 2s));
    EXPECT_DOUBLE_EQ(f.model().listitempenjualan[100].qty, i % 9 + 1);
  }
}

}  // namespace
