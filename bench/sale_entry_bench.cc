// The sale form's two hot paths without a window, against the private test MariaDB:
//   BM_SaleEntryBarcodeScan: one scanned barcode among 100,000 items, through the gateway client
//     and the relay (mode mysql5) into MariaDB and back, decoded and merged into the cart.
//   BM_SaleEntryLineEdit: a quantity typed into one line of a 200-line cart (the line, the totals
//     and the stock marks of every line).
// And the same two in the form's window (mode mysql5, a display is needed), each until the frame
// that shows the change is painted:
//   BM_SaleEntryWindowScan: a barcode scanned into the input row (the scanner's Enter) of a cart of
//     up to 30 lines until its line is drawn. Goal: a median under 50 ms.
//   BM_SaleEntryWindowLineEdit: a digit typed into the quantity of line 101 of a 200-line cart: the
//     key's handling plus the frame's layout and paint, without the wait for the display's next
//     frame tick. Goal: a median under 16 ms.
//   Both report their median and worst as the counters median_ms and worst_ms.
//   scripts/test-db.sh start DIR PORT
//   xvfb-run -a env VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=SaleEntry
// It replaces the database "toko_1_3" of that server with db/schema.sql and 100,000 items.
#include <benchmark/benchmark.h>
#include <gtkmm.h>
#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench_relay.h"
#include "global/config.h"
#include "screens/databarang/cari_barang.h"
#include "global/login_values.h"
#include "screens/transaksi/tambah_penjualan.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "support/keranjang_panjang.h"
#include "tombol.h"

namespace {

namespace lp = layar_penjualan;

void prepare_database() {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  vrbench::run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  vrbench::run_sql(h, vrbench::schema());
  vrbench::run_sql(h,
                   "INSERT INTO barang (kode, kode_barcode, nama, satuan, satuan2, isi2, hpp, harga_toko, harga_toko2, "
                   "toko, gudang) SELECT LPAD(seq, 8, '0'), concat('899', seq), concat('Barang ', (seq * 7919) % 100000), "
                   "'PCS', 'BOX', 12, seq % 1000, seq % 1000 + 500, (seq % 1000 + 500) * 11, 1000, 0 "
                   "FROM seq_1_to_100000;"
                   "INSERT INTO barang_diskon (kode, operator, jum1, jum2, nilai, satuan, isi, no) SELECT LPAD(seq * 10, "
                   "8, '0'), 'Antara', 10, 20, 800, 'PCS', 1, 1 FROM seq_1_to_10000;"
                   "ANALYZE TABLE barang, barang_diskon");
  mysql_close(h);
}

void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

std::unique_ptr<TambahPenjualanChangeNotifier> keranjang() {
  auto m = std::make_unique<TambahPenjualanChangeNotifier>("[baru]", [](const std::string&, bool, ServerReply) {});
  m->isLoading = false;
  return m;
}

void BM_SaleEntryBarcodeScan(benchmark::State& state) {
  relay();
  kode_cabang = "";
  auto m = keranjang();
  lp::Layar l;
  long long n = 0;
  for (auto _ : state) {
    // a different item each time, spread over the whole table
    const std::string barcode = "899" + std::to_string((n++ * 7907) % 100000 + 1);
    std::optional<cari_barang::HasilBarcode> hasil;
    cari_barang::CariBarcode cari({barcode, kode_cabang, "", kPenjualanToko, lp::barang_inputed(*m)},
                                  [&](cari_barang::HasilBarcode h) { hasil = std::move(h); });
    vrbench::pump_until([&] { return hasil.has_value(); });
    if (!hasil->error.empty() || !hasil->barang) {
      state.SkipWithError((barcode + ": " + hasil->error).c_str());
      break;
    }
    lp::tambah_barang(*m, l, *hasil->barang, kPenjualanToko);
    if (m->listitempenjualan.size() > 200) m->listitempenjualan.clear();
  }
}
BENCHMARK(BM_SaleEntryBarcodeScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaleEntryLineEdit(benchmark::State& state) {
  auto m = keranjang();
  lp::Layar l;
  for (int i = 0; i < 200; ++i) {
    Barang b;
    b.kode = "B" + std::to_string(i);
    b.nama = "Barang " + std::to_string(i);
    b.satuan = "PCS";
    b.harga_toko = 1000 + i;
    b.toko = 50;
    lp::tambah_barang(*m, l, b, kPenjualanToko);
  }
  int q = 1;
  for (auto _ : state) {
    lp::ganti_qty(*m, l, 100, std::to_string(q++ % 90 + 1));
    // what the form's drawing does: the cart's stock once, for the line marks and the card
    const auto stok = m->stok_baris();
    benchmark::DoNotOptimize(lp::teks_peringatan_stok(*m, l, stok));
  }
}
BENCHMARK(BM_SaleEntryLineEdit)->Unit(benchmark::kMicrosecond);

// ---- in the form's window ---------------------------------------------------------------------

using Jam = std::chrono::steady_clock;

// Counts the frames a window has painted, and when the last one began its layout.
struct Lukisan {
  explicit Lukisan(Gtk::Window& w) : jam_(gdk_window_get_frame_clock(w.get_window()->gobj())) {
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
  // Waits for the next painted frame.
  void tunggu_frame() {
    const int frame = jumlah;
    vrbench::pump_until([&] { return jumlah > frame; });
  }
  int jumlah = 0;
  Jam::time_point layout;

 private:
  GdkFrameClock* jam_;
  gulong id_ = 0, id_layout_ = 0;
};

// The goals are on the median: one slow frame (the machine busy elsewhere) is reported as the worst.
void median_dan_terburuk(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}

// A new sale's form, shown in a 1400 x 860 window, with the input row focused.
struct JendelaJual {
  const bool siap = (relay(), vrbench::gtk_siap(), true);  // before the first widget
  Gtk::Window opener;
  TambahPenjualan* form;
  JendelaJual() {
    kode_cabang = "";
    stok_boleh_minus = false;
    opener.set_default_size(1400, 860);
    opener.show_all();
    form = new TambahPenjualan(opener, "[baru]", kPenjualanToko, std::make_shared<DaftarPenjualan>(), std::nullopt);
    form->open([](bool) {});
    vrbench::pump_until([&] { return form->get_mapped() && form->grid().input().has_focus(); });
  }
  ~JendelaJual() { delete form; }
};

void BM_SaleEntryWindowScan(benchmark::State& state) {
  JendelaJual j;
  TambahPenjualan& f = *j.form;
  Lukisan lukisan(f);
  std::vector<double> kali;
  long long n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (f.model().listitempenjualan.size() >= 30) {
      f.model().listitempenjualan.clear();
      f.model().notify();
      lukisan.tunggu_frame();
    }
    const size_t sebelum = f.model().listitempenjualan.size();
    f.grid().input().set_text("899" + std::to_string((n++ * 7907) % 100000 + 1));
    state.ResumeTiming();
    const auto t0 = Jam::now();
    kirim_tombol(f, GDK_KEY_Return);
    vrbench::pump_until([&] { return f.model().listitempenjualan.size() > sebelum; });
    lukisan.tunggu_frame();
    kali.push_back(std::chrono::duration<double, std::milli>(Jam::now() - t0).count());
    state.PauseTiming();
    vrbench::pump_until([&] { return f.grid().input().has_focus(); });
    state.ResumeTiming();
  }
  median_dan_terburuk(state, kali);
}
BENCHMARK(BM_SaleEntryWindowScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

void BM_SaleEntryWindowLineEdit(benchmark::State& state) {
  JendelaJual j;
  TambahPenjualan& f = *j.form;
  isi_keranjang(f.model(), f.layar(), 200);
  Lukisan lukisan(f);
  lukisan.tunggu_frame();
  auto* qty = dynamic_cast<Gtk::Entry*>(f.grid().sel(100, "__QTY"));
  if (!qty) return state.SkipWithError("line 101 has no quantity cell");
  qty->grab_focus();
  qty->set_text("");
  lukisan.tunggu_frame();
  std::vector<double> kali;
  int i = 0;
  bool sampai = true;
  for (auto _ : state) {
    const int frame = lukisan.jumlah;
    const auto t0 = Jam::now();
    // typed as the input method hands a digit to the cell
    int akhir = qty->get_text_length();
    const int digit = i++ % 9 + 1;
    qty->insert_text(std::to_string(digit), 1, akhir);
    const auto t1 = Jam::now();
    vrbench::pump_until([&] { return lukisan.jumlah > frame; });
    // the form's own work and the frame's layout and paint, without the wait for the frame tick
    const double detik = std::chrono::duration<double>((t1 - t0) + (Jam::now() - lukisan.layout)).count();
    state.SetIterationTime(detik);
    kali.push_back(detik * 1000);
    // the line holds the digit (the emptied cell then puts back the quantity it had before)
    sampai = sampai && f.model().listitempenjualan[100].qty == digit;
    qty->set_text("");
  }
  median_dan_terburuk(state, kali);
  if (!sampai) state.SkipWithError("the key did not reach line 101");
}
BENCHMARK(BM_SaleEntryWindowLineEdit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

}  // namespace
