// One 100-row item page with all its child statements over 100,000 items (5,000 kept by size and
// colour, 2,000 with serial numbers), end to end through the gateway client and the relay (mode
// mysql5) into MariaDB, beside MariaDB's own time for the same statements sent straight to it;
// the item search's first page; and the item list screen in a window until its first page shows.
// The loads come twice: as the screens send it now (the page's codes and the count at once, then
// the page's batch for those codes, without the lookup lists the list's first page brought; the
// time: until the count is in too, "shown_ms" and the search's time: until the page shows), and
// "Before": one batch whose page statement counts its own matches (a scan and sort of the whole
// wide rows) and that reads every lookup list again, as the item screens first sent it. Against the private
// test MariaDB, with a display for the window (xvfb-run):
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_TEST_DB_DIR=DIR VR_RELAY_PORT=<free port> xvfb-run -a benchmarks \
//     --benchmark_filter=Item
// It replaces the database "toko_1_3" of that server with db/schema.sql and the benchmark's items.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm.h>
#include <mysql.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_daftar.h"
#include "bench_relay.h"
#include "global/config.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "global/relay/statement_runner.h"
#include "screens/databarang/cari_barang.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/databarang/data_barang_view.h"

namespace {

using vrbench::db_port;
using vrbench::pump_until;
using vrbench::run_sql;
using vrbench::schema;

MYSQL* connect(const char* db) {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, db, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  return h;
}

void prepare_database() {
  MYSQL* h = connect(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, schema());
  run_sql(h,
          "INSERT INTO kategori (kode) SELECT concat('KAT', seq) FROM seq_1_to_40;"
          "INSERT INTO supplier (kode, nama) SELECT concat('S', seq), concat('Supplier ', seq) FROM seq_1_to_200;"
          "INSERT INTO cabang (kode, nama) VALUES ('C1', 'Pusat'), ('C2', 'Timur');"
          "INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Grosir');"
          "INSERT INTO barang (kode, kode_barcode, nama, kategori, supplier, satuan, hpp, harga_toko, toko, gudang, "
          "paket, sn, stok_by_ukuran_warna) SELECT LPAD(seq, 8, '0'), concat('899', seq), "
          "concat('Barang ', (seq * 7919) % 100000), concat('KAT', seq % 40 + 1), concat('S', seq % 200 + 1), 'PCS', "
          "seq % 1000, seq % 1000 + 500, seq % 50, seq % 30, 'False', IF(seq % 50 = 0, 'True', 'False'), "
          "IF(seq % 20 = 0, 'True', 'False') FROM seq_1_to_100000;"
          "INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga) "
          "SELECT LPAD(s.seq * 20, 8, '0'), u.k, 'Merah', 3, 1, 1000 FROM seq_1_to_5000 s, "
          "(SELECT 'S' k UNION ALL SELECT 'M' UNION ALL SELECT 'L') u;"
          "INSERT INTO serialnumber (kd_barang, sn, status, lokasi, ukuran, warna) "
          "SELECT LPAD(s.seq * 50, 8, '0'), concat('SN', s.seq, '-', n.seq), 'READY STOK', 'TOKO', '', '' "
          "FROM seq_1_to_2000 s, seq_1_to_3 n;"
          "INSERT INTO hrgpergroup (kdgrouphrg, kodebarang, hrg_toko_1) SELECT 1, LPAD(seq * 10, 8, '0'), 900 "
          "FROM seq_1_to_10000;"
          "INSERT INTO barang_diskon (kode, operator, jum1, jum2, nilai, satuan, isi, no) SELECT LPAD(seq * 10, 8, "
          "'0'), 'Antara', 10, 20, 800, 'PCS', 1, 1 FROM seq_1_to_10000;");
  mysql_close(h);
}

// The benchmark binary's one relay (bench_relay.h), started once the database is in place.
void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

DataBarangChangeNotifier& model() {
  static DataBarangChangeNotifier m("", "", {}, "SEMUA", "semua", "barang", "masterbarang");
  return m;
}

// A page's batch as the item screens sent it first: one request whose page statement
// counted its own matches (a scan and sort of the whole wide rows) and whose child statements read
// that statement whole.
BatchBarang batch_lama(DataBarangChangeNotifier& m, int page, int per) {
  m.sql_kode_halaman("nama", "", "", "", page, per);
  BatchBarang b = m.buat_batch({}, true);
  const std::string baru = m.sql_utama_plus_limit;
  const std::string lama = m.sql_utama.teks() + " limit " + std::to_string((page - 1) * per) + "," + std::to_string(per);
  const std::string lama_anak = tanpa_found_rows(lama);
  std::string& s = b.perintah;
  s.replace(0, baru.size(), lama);
  for (auto at = s.find(baru, lama.size()); at != std::string::npos; at = s.find(baru, at + lama_anak.size()))
    s.replace(at, baru.size(), lama_anak);
  return b;
}

// Sends a batch through the relay and waits for the whole reply.
void kirim_tunggu(DataBarangChangeNotifier& m, const BatchBarang& b, benchmark::State& state) {
  bool selesai = false;
  m.sender()(query_envelope(b.perintah, b.tabel), [&](const Reply& r) {
    const auto j = nlohmann::json::parse(r.text, nullptr, false);
    const auto e = j.is_object() ? j.find("error") : j.end();
    if (!r.ok || !j.is_object() || (e != j.end() && e->is_string() && !e->get<std::string>().empty()))
      state.SkipWithError(r.text.substr(0, 200).c_str());
    selesai = true;
  });
  pump_until([&] { return selesai; });
}

// state.range(0): the page, reached from the list's first page (which brought the lookup lists).
void BM_ItemPage(benchmark::State& state) {
  relay();
  auto& m = model();
  if (m.lookup_perlu()) {
    std::string hasil;
    m.generateEmployeeList("nama", "", "", "", 1, 100, [&](const std::string& h) { hasil = h; });
    pump_until([&] { return !hasil.empty(); });
  }
  double shown_ms = 0;
  for (auto _ : state) {
    std::string hasil;
    const gint64 t0 = g_get_monotonic_time();
    m._isLoading = true;
    m.generateEmployeeList("nama", "", "", "", static_cast<int>(state.range(0)), 100,
                           [&](const std::string& h) { hasil = h; });
    pump_until([&] { return !m.isLoading() || !hasil.empty(); });
    shown_ms += (g_get_monotonic_time() - t0) / 1000.0;
    pump_until([&] { return !hasil.empty(); });
    if (hasil != "OK" || m.list_barang->size() != 100) {
      state.SkipWithError(hasil.c_str());
      break;
    }
    benchmark::DoNotOptimize(m.barangDataSource()->rows().data());
  }
  state.counters["shown_ms"] = shown_ms / static_cast<double>(state.iterations());
  state.counters["serials"] = static_cast<double>(m.list_serialnumber.size());
  state.counters["sizes"] = static_cast<double>(m.list_stok_per_ukuran_warna.size());
}
BENCHMARK(BM_ItemPage)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ItemPageBefore(benchmark::State& state) {
  relay();
  auto& m = model();
  const int page = static_cast<int>(state.range(0));
  const BatchBarang b = batch_lama(m, page, 100);
  for (auto _ : state) kirim_tunggu(m, b, state);
}
BENCHMARK(BM_ItemPageBefore)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// MariaDB's own time for the same statements, one after the other on the program's account over
// TCP, as the relay runs them: state.range(1) 0 the page's codes and its batch for those codes
// without the lookup lists (until the page shows), 1 the count too (until the load is complete).
void BM_ItemPageMariaDB(benchmark::State& state) {
  relay();
  auto& m = model();
  const std::string kunci = m.sql_kode_halaman("nama", "", "", "", static_cast<int>(state.range(0)), 100);
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(h, "127.0.0.1", vrbench::program_user().c_str(), vrbench::program_password().c_str(),
                          "toko_1_3", db_port(), nullptr, 0)) {
    state.SkipWithError(mysql_error(h));
    mysql_close(h);
    return;
  }
  size_t n = 0;
  try {
    for (auto _ : state) {
      std::vector<std::string> kode;
      if (mysql_real_query(h, kunci.data(), kunci.size())) throw std::runtime_error(mysql_error(h));
      MYSQL_RES* r = mysql_store_result(h);
      while (MYSQL_ROW row = mysql_fetch_row(r)) kode.emplace_back(row[0]);
      mysql_free_result(r);
      std::vector<std::string> sql = vr::relay::split_statements(m.buat_batch(kode, false).perintah);
      if (state.range(1)) sql.push_back(m.sql_jumlah());
      vrbench::jalankan(h, sql);
      n = sql.size() + 1;
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.counters["statements"] = static_cast<double>(n);
  mysql_close(h);
}
BENCHMARK(BM_ItemPageMariaDB)
    ->ArgNames({"page", "part"})
    ->ArgsProduct({{1, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ItemPageMariaDBBefore(benchmark::State& state) {
  relay();
  auto& m = model();
  const std::string perintah = batch_lama(m, static_cast<int>(state.range(0)), 100).perintah;
  MYSQL* h = connect("toko_1_3");
  for (auto _ : state) run_sql(h, perintah);
  mysql_close(h);
}
BENCHMARK(BM_ItemPageMariaDBBefore)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The item search of a shop sale: its first page for a typed name.
cari_barang::Argumen cari_nama() {
  cari_barang::Argumen a;
  a.kode_cabang = "SEMUA";
  a.jenis = "PENJUALAN TOKO";
  a.keycari = "Barang 4";
  return a;
}

void BM_ItemSearchFirstPage(benchmark::State& state) {
  relay();
  double total_ms = 0;
  for (auto _ : state) {
    const gint64 t0 = g_get_monotonic_time();
    auto n = cari_barang::buat_model(cari_nama());
    pump_until([&] { return !n->isLoading(); });
    if (n->ada_error) {
      state.SkipWithError(n->pesan_error.c_str());
      break;
    }
    benchmark::DoNotOptimize(n->barangDataSource()->rows().data());
    state.PauseTiming();  // the total and the pager follow the page
    pump_until([&] { return n->recordsTotal > 0 || n->ada_error; });
    total_ms += (g_get_monotonic_time() - t0) / 1000.0;
    state.ResumeTiming();
  }
  state.counters["with_total_ms"] = total_ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ItemSearchFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ItemSearchFirstPageBefore(benchmark::State& state) {
  relay();
  auto n = cari_barang::buat_model(cari_nama());
  pump_until([&] { return !n->isLoading(); });
  const BatchBarang b = batch_lama(*n, 1, n->per_halaman);
  for (auto _ : state) kirim_tunggu(*n, b, state);
}
BENCHMARK(BM_ItemSearchFirstPageBefore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The item list as the main pane makes it, in a window: from its making until its first page (100
// of the 100,000 items) is in the grid and drawn; "with_total_ms": until its total line is in too.
void BM_ItemListWindow(benchmark::State& state) {
  relay();
  vrbench::gtk_siap();
  kode_cabang = "SEMUA";
  double total_ms = 0;
  for (auto _ : state) {
    const gint64 t0 = g_get_monotonic_time();
    Gtk::Window w;
    w.set_default_size(1300, 720);
    auto* list = Gtk::make_managed<DataBarang>();
    w.add(*list);
    w.show_all();
    pump_until([&] { return list->grid().rows().size() == 100 || list->notifier().ada_error; });
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);  // the rows drawn
    if (list->notifier().ada_error) {
      state.SkipWithError(list->notifier().pesan_error.c_str());
      break;
    }
    state.PauseTiming();
    pump_until([&] { return list->notifier().total_siap() || list->notifier().ada_error; });
    total_ms += (g_get_monotonic_time() - t0) / 1000.0;
    w.hide();
    state.ResumeTiming();
  }
  state.counters["with_total_ms"] = total_ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ItemListWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
