// The sales report over a year of 1,000,000 sale lines (about 333,000 sales of three lines over the
// last 365 days), from "Proses" to page 1 on screen: the query of the screen's choices, the request
// through the gateway client and the relay (mode mysql5), the rows read, the document laid out and
// written, and page 1 read and drawn as the preview draws it.
//   LapPenjualan/0   detail by invoice for last month
//   LapPenjualan/1   summary by item for the last 365 days
//   LapPenjualan/2   summary by invoice for the last 365 days (the screen's start grouping): some
//                    9,300 pages; its counter whole_ms is the whole document, ready for "Print"
//   MariaDbLapPenjualan/<case>  MariaDB's own time for the same query on a direct connection
//   (page 1 of cases 1 and 2 within 1.3 times MariaDB's own time; the whole document of case 2
//   under 15 s)
//   LapPenjualanTahap/<case>    the same road step by step, each step's share as a counter (ms)
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='LapPenjualan' \
//     --benchmark_enable_random_interleaving=true
// It replaces the database "toko_1_3" of that server with db/schema.sql and the benchmark's sales.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_relay.h"
#include "global/async.h"
#include "global/balasan_query.h"
#include "global/fonts.h"
#include "global/global.h"
#include "global/server.h"
#include "halaman_pertama.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/laporan_penjualan.h"
#include "screens/pdf/lap_penjualan.h"
#include "vr_source_dir.h"

namespace {

using vrbench::pump_until;
using vrbench::run_sql;

constexpr int kBaris = 1000000;
constexpr int kPerFaktur = 3;
constexpr int kHari = 365;

void prepare_database() {
  MYSQL* h = vrbench::sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  const std::string faktur = std::to_string((kBaris + kPerFaktur - 1) / kPerFaktur);
  const std::string per = std::to_string(kPerFaktur);
  run_sql(h,
          "INSERT INTO barang (kode, nama, kategori, supplier, satuan, hpp, harga_toko) SELECT concat('B', LPAD(seq, 5, "
          "'0')), concat('Barang nomor ', seq), concat('KATEGORI ', seq % 20), concat('S', seq % 50), 'PCS', "
          "1000 + seq % 4000, 1300 + seq % 5000 FROM seq_1_to_5000;"
          "INSERT INTO pelanggan (kode, nama) SELECT concat('PL', LPAD(seq, 5, '0')), concat('Pelanggan ', seq) "
          "FROM seq_1_to_2000;"
          "INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, kode_kas, piutang, lunas, operator, "
          "jenis, lokasi_cabang) SELECT concat('PJT-', LPAD(seq, 8, '0')), DATE_SUB(CURDATE(), INTERVAL FLOOR(RAND(seq) * " +
              std::to_string(kHari) +
              ") DAY), IF(seq % 7 = 0, 30, 0), concat('PL', LPAD(seq % 2000 + 1, 5, '0')), concat('Pelanggan ', seq % "
              "2000 + 1), 'KAS', 0, 'True', ELT(seq % 3 + 1, 'admin', 'kasir1', 'kasir2'), 'PENJUALAN TOKO', '' "
              "FROM seq_1_to_" +
              faktur +
              ";INSERT INTO itempenjualan (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, hpp, modal, "
              "harga, diskon_rupiah, detail_disc_global, detail_tax) SELECT concat('PJT-', LPAD((seq - 1) DIV " +
              per + " + 1, 8, '0')), concat('B', LPAD(b, 5, '0')), concat('Barang nomor ', b), 'PCS', 1, 1 + seq % 5, "
                    "1 + seq % 5, 1000 + b % 4000, (1 + seq % 5) * (1000 + b % 4000), 1300 + b % 5000, "
                    "IF(seq % 11 = 0, 500, 0), 0, 0 FROM (SELECT seq, FLOOR(1 + RAND(seq + 7) * 5000) AS b "
                    "FROM seq_1_to_" +
              std::to_string(kBaris) + ") AS baris" + ";ANALYZE TABLE penjualan, itempenjualan, barang");
  mysql_close(h);
}

void relay() {
  static vrbench::DatabaseAndRelay instance(prepare_database);
  static const bool fonts = (registerBundleFonts(VR_SOURCE_DIR "/assets"), true);
  (void)fonts;
}

std::string hari(std::chrono::sys_days d) { return laporan::teks_hari(d); }

// The screen's choices: 0 detail by invoice for last month, 1 summary by item for a year, 2 summary
// by invoice for a year.
laporan::Permintaan permintaan(long kasus) {
  using namespace std::chrono;
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  PilihanLaporan p = pilihan_awal(setelan_laporan_penjualan({}, {}), now);
  const year_month_day hari_ini{floor<days>(system_clock::now())};
  if (kasus == 0) {
    const year_month_day awal{hari_ini.year() / hari_ini.month() / 1 - months(1)};
    p.group_by = "Faktur";
    p.detail = true;
    p.tanggal_awal = hari(sys_days(awal));
    p.tanggal_akhir = hari(sys_days(year_month_day{awal.year() / awal.month() / last}));
  } else {
    p.group_by = kasus == 1 ? "Barang" : "Faktur";
    p.detail = false;
    p.tanggal_awal = hari(sys_days(hari_ini) - days(364));
    p.tanggal_akhir = hari(sys_days(hari_ini));
  }
  return {p.jenis_laporan, query_penjualan(p, false), p.group_by, p.detail};
}

void kasus(benchmark::internal::Benchmark* b) {
  b->ArgName("kasus")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void BM_LapPenjualan(benchmark::State& state) {
  relay();
  vrbench::sampai_halaman_pertama(state, [&] { return permintaan(state.range(0)); });  // "Proses"
}
BENCHMARK(BM_LapPenjualan)->Apply(kasus);

void BM_MariaDbLapPenjualan(benchmark::State& state) {
  relay();
  vrbench::waktu_mariadb(state, permintaan(state.range(0)).query.teks());
}
BENCHMARK(BM_MariaDbLapPenjualan)->Apply(kasus);

// The road in its steps, to see where the time goes.
void BM_LapPenjualanTahap(benchmark::State& state) {
  relay();
  using clock = std::chrono::steady_clock;
  auto ms = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  double kirim = 0, baca = 0, susun = 0, tulis = 0, gambar = 0, rows = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    const auto d = definisi_lap_penjualan(permintaan(state.range(0)));
    std::optional<Reply> reply;
    laporan::minta_data(d.perintah, d.tabel, [&](Reply r) {
      run_later([&reply, r = std::move(r)]() mutable { reply = std::move(r); });
    });
    pump_until([&] { return reply.has_value(); });
    const auto t1 = clock::now();
    const auto baris = laporan::baca_balasan(d.baca, *reply).rows;
    const auto t2 = clock::now();
    const pdf::Dokumen doc = laporan::susun(d, baris);
    const auto t3 = clock::now();
    const std::string bytes = pdf::tulis_pdf(doc);
    const auto t4 = clock::now();
    vrbench::gambar_halaman_pertama(bytes);
    const auto t5 = clock::now();
    kirim += ms(t0, t1), baca += ms(t1, t2), susun += ms(t2, t3), tulis += ms(t3, t4), gambar += ms(t4, t5);
    rows = double(baris.size());
  }
  const double n = double(state.iterations());
  state.counters["rows"] = rows;
  state.counters["query_ms"] = kirim / n;
  state.counters["read_ms"] = baca / n;
  state.counters["group_ms"] = susun / n;
  state.counters["pdf_ms"] = tulis / n;
  state.counters["page1_ms"] = gambar / n;
}
BENCHMARK(BM_LapPenjualanTahap)->Apply(kasus);

// The document alone: a month of 10,000 invoices of three lines, detail by invoice, laid out and
// written (no database).
void BM_LapPenjualanDokumen(benchmark::State& state) {
  registerBundleFonts(VR_SOURCE_DIR "/assets");
  std::vector<LapPenjualan> rows;
  for (int i = 0; i < 30000; ++i) {
    LapPenjualan r;
    r.kode = "PJT-" + std::to_string(10000000 + i / 3);
    r.kode_barang = "B" + std::to_string(10000 + (i * 7) % 5000);
    r.nama_barang = "Barang nomor " + std::to_string((i * 7) % 5000);
    r.satuan = "PCS";
    r.qty = 1 + i % 5;
    r.harga = 1300 + (i * 7) % 5000;
    r.diskon = i % 11 ? 0 : 500;
    r.subtotal = r.qty * r.harga - r.diskon;
    r.modal = r.qty * (1000 + (i * 7) % 4000);
    r.tanggal = "0" + std::to_string(1 + i / 3000) + "/11/2026";
    r.pelanggan = "PL" + std::to_string(i % 2000);
    r.nama_pelanggan = "Pelanggan " + std::to_string(i % 2000);
    r.operator_ = "kasir1";
    rows.push_back(std::move(r));
  }
  const auto d = definisi_lap_penjualan({"Laporan Penjualan", {}, "Faktur", true});
  std::size_t bytes = 0;
  for (auto _ : state) bytes = pdf::tulis_pdf(laporan::susun(d, rows)).size();
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_LapPenjualanDokumen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
