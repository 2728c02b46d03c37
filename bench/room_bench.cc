// The floor plan of a large restaurant: 200 rooms and tables in the current branch (a quarter of
// them occupied, so their status lines scroll), 200 more in a second branch, 2,000 customers and
// the region tables, through the gateway client and the relay (mode mysql5) into MariaDB.
//
//   BM_DenahMuat200   the plan's load as the screen starts it: batch, relay, MariaDB, decoding
//   BM_DenahBuka200   the screen as the main pane creates it, in a window, until the loaded plan's
//                     first frame is drawn (the goal: under 200 ms)
//   BM_DenahGambar200 one full redraw of the 200 tiles
//
// Needs a display (xvfb-run) and the private test MariaDB, whose "toko_1_3" it replaces:
//   scripts/test-db.sh start DIR PORT
//   xvfb-run -a VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=Denah
#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm.h>
#include <mysql.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench_relay.h"
#include "global/config.h"
#include "global/login_values.h"
#include "screens/dataroom/data_room_view.h"

namespace {

void prepare_database() {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  vrbench::run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  vrbench::run_sql(h, vrbench::schema());
  vrbench::run_sql(
      h,
      "INSERT INTO cabang (kode, nama, alamat) VALUES ('01', 'PUSAT', 'Jl. Malioboro 1'), ('02', 'TIMUR', 'Jl. Solo 9');"
      "INSERT INTO tiperoom (kode, jenis) VALUES ('VIP', 'ROOM'), ('Reguler', 'ROOM'), ('Teras', 'TABLE');"
      // 20 rows of 10 tiles in each branch, overlapping so that all of them lie in the window:
      // rooms in the first two columns, tables after them
      "INSERT INTO room (kode, jenis, tipe, nomor, kiri, atas, no_faktur, nama_pelanggan, lokasi_cabang) "
      "SELECT CONCAT(c.kode, '_', IF(seq % 10 < 2, 'ROOM', 'TABLE'), '_', seq), IF(seq % 10 < 2, 'ROOM', 'TABLE'), "
      "IF(seq % 10 < 2, 'VIP', 'Teras'), seq, "
      "(seq % 10) * 150, (seq DIV 10) * 44, "
      "IF(seq % 4 = 0, CONCAT('PJT-010125-', LPAD(seq, 3, '0')), ''), IF(seq % 8 = 0, CONCAT('Tamu meja ', seq), ''), "
      "c.kode FROM seq_0_to_199, cabang c;"
      "INSERT INTO pelanggan (kode, nama, alamat) SELECT LPAD(seq, 8, '0'), CONCAT('Pelanggan ', seq), "
      "CONCAT('Jl. Mawar ', seq) FROM seq_1_to_2000;"
      "INSERT INTO data_provinsi (kode, nama) SELECT seq, CONCAT('Provinsi ', seq) FROM seq_1_to_34;"
      "INSERT INTO data_kota (kode, nama, kode_provinsi) SELECT seq, CONCAT('Kota ', seq), seq % 34 + 1 FROM seq_1_to_514;"
      "INSERT INTO data_kecamatan (kode, nama, kode_kabupaten, kode_provinsi) SELECT seq, CONCAT('Kecamatan ', seq), "
      "seq % 514 + 1, seq % 34 + 1 FROM seq_1_to_2000;");
  mysql_close(h);
}

void siapkan() {
  static vrbench::DatabaseAndRelay instance(prepare_database);
  vrbench::gtk_siap();
  kode_cabang = "01";
  insert_f_master_barang_qty = edit_f_master_barang_qty = hapus_f_master_barang_qty = true;
}

void BM_DenahMuat200(benchmark::State& state) {
  siapkan();
  size_t tiles = 0;
  for (auto _ : state) {
    DataRoomChangeNotifier n;
    vrbench::pump_until([&] { return !n.isLoading; });
    tiles = n.room_cabang().size();
  }
  if (tiles != 200) state.SkipWithError("the plan did not load its 200 tiles");
}
BENCHMARK(BM_DenahMuat200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The screen in `w` as the main pane creates it, shown, once the loaded plan has been drawn.
DataRoom& tampilkan(Gtk::Window& w) {
  w.set_default_size(1600, 1000);
  auto* plan = Gtk::make_managed<DataRoom>();
  bool digambar = false;
  plan->denah().signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        digambar = digambar || !plan->notifier().isLoading;
        return false;
      },
      false);
  w.add(*plan);
  w.show_all();
  vrbench::pump_until([&] { return digambar; });
  return *plan;
}

void BM_DenahBuka200(benchmark::State& state) {
  siapkan();
  size_t tiles = 0;
  for (auto _ : state) {
    Gtk::Window w;
    tiles = tampilkan(w).notifier().room_cabang().size();
    state.PauseTiming();
    w.hide();
    state.ResumeTiming();
  }
  if (tiles != 200) state.SkipWithError("the plan did not show its 200 tiles");
}
BENCHMARK(BM_DenahBuka200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DenahGambar200(benchmark::State& state) {
  siapkan();
  Gtk::Window w;
  auto& denah = tampilkan(w).denah();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, denah.get_allocated_width(),
                                             denah.get_allocated_height());
  for (auto _ : state) {
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(GTK_WIDGET(denah.gobj()), cr->cobj());
    surface->flush();
  }
  state.counters["px"] = denah.get_allocated_width() * denah.get_allocated_height();
  w.hide();
}
BENCHMARK(BM_DenahGambar200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
