// The sale save against the private test MariaDB (scripts/test-db.sh start DIR PORT, then
// VR_TEST_DB_PORT=PORT benchmarks --benchmark_filter=Sale).
//
//   BM_SaleBatchBuild: the batch text of a 200-line sale.
//   BM_SaleCommit200: a new number and the 200-line batch, committed through the relay's runner.
//   BM_SaleWorkstations: 20 workstations, each with its own MySQL connection, selling 3-line
//     cash sales for VR_BENCH_SALE_SECONDS seconds (60 by default); afterwards no sale may be
//     lost, no number used twice, and stock and cash must equal the sum of the sales.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mysql.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_relay.h"
#include "global/config.h"
#include "global/global.h"
#include "global/relay/kode_baru.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/statement_runner.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/simpan_penjualan.h"

namespace {

using vr::relay::MysqlConnection;
using vr::relay::Variant;

unsigned db_port() { return vr::relay::port_from_env("VR_TEST_DB_PORT", 33306); }

void run_direct(const std::string& sql) {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  if (mysql_real_query(h, sql.data(), sql.size())) throw std::runtime_error(mysql_error(h));
  for (int more = 0; more == 0;) {
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
    more = mysql_next_result(h);
    if (more > 0) throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  }
  mysql_close(h);
}

std::string first_cell(const std::string& sql) {
  MYSQL* h = mysql_init(nullptr);
  vrbench::admin_connect(h, "toko_1_3", 0);
  std::string out;
  if (mysql_query(h, sql.c_str()) == 0)
    if (MYSQL_RES* r = mysql_store_result(h)) {
      if (MYSQL_ROW row = mysql_fetch_row(r); row && row[0]) out = row[0];
      mysql_free_result(r);
    }
  mysql_close(h);
  return out;
}

// A fresh "toko_1_3" with `items` items of 1,000,000 in shop stock.
void fresh_database(int items) {
  std::ifstream f(std::filesystem::path(__FILE__).parent_path().parent_path() / "db" / "schema.sql");
  std::stringstream schema;
  schema << f.rdbuf();
  run_direct("DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;" + schema.str() +
             "\nINSERT INTO barang (kode,nama,satuan,hpp,harga_toko,toko) SELECT concat('B',seq),"
             "concat('Barang ',seq),'PCS',700,1000,1000000 FROM seq_1_to_" + std::to_string(items));
}

std::shared_ptr<MysqlConnection> connect() {
  auto c = MysqlConnection::create(Variant::Mysql5, vrbench::program_settings("toko_1_3"));
  std::string error = "?";
  c->open([&](const std::string& e) { error = e; });
  while (error == "?") g_main_context_iteration(nullptr, TRUE);
  if (!error.empty()) throw std::runtime_error(error);
  return c;
}

// A cash cart of `lines` lines (items B1.. in order, quantity 2), its number `kode`.
std::unique_ptr<TambahPenjualanChangeNotifier> keranjang(int lines, const std::string& kode) {
  auto m = std::make_unique<TambahPenjualanChangeNotifier>("[baru]", [](const std::string&, bool, ServerReply) {});
  m->penjualan.kode = kode;
  m->penjualan.kode_kas = "KAS";
  m->penjualan.tanggal = tanggal_sekarang();
  m->penjualan.diskon = "5";
  for (int i = 1; i <= lines; ++i) {
    Barang b;
    b.kode = "B" + std::to_string(i);
    b.nama = "Barang " + std::to_string(i);
    b.satuan = "PCS";
    b.harga_toko = 1000;
    b.hpp = 700;
    b.sudah_ppn = i % 2;
    m->input_item_penjualan(b, {}, kPenjualanToko);
    m->listitempenjualan.back().qty = 2;
    m->kalkulasikan(i - 1);
  }
  m->ppn_persen = 11;
  m->kalkulasikan(-1);
  siapkan_kepala(*m, {}, "10:00:00");
  return m;
}

std::string batch_of(TambahPenjualanChangeNotifier& m) {
  const double jumlah = m.penjualan.jumlah;
  return batch_simpan_penjualan(m, false, {}, {"UANG PAS", "", double_to_string_english(jumlah), "0"});
}

// Reserves a number, then saves a `lines`-line sale under it; `done` gets the outcome.
void satu_penjualan(const std::shared_ptr<MysqlConnection>& c, int lines,
                    std::function<void(bool ok, double jumlah, std::string kode)> done) {
  vr::relay::Request minta{false, "SELECT KODE PENJUALAN BARU", {"kodebaru"}};
  vr::relay::run_request(c, minta, {"bench"}, [c, lines, done](vr::relay::RequestOutcome out) {
    if (!out.ok) return done(false, 0, out.reply);
    std::string kode;
    try {
      kode = nlohmann::json::parse(out.reply)["kodebaru"]["data"][0][0].get<std::string>();
    } catch (const std::exception& e) {
      return done(false, 0, out.reply);
    }
    auto m = keranjang(lines, kode);
    const double jumlah = m->penjualan.jumlah;
    vr::relay::run_request(c, {true, batch_of(*m), {}}, {"bench"},
                           [done, jumlah, kode](vr::relay::RequestOutcome o) { done(o.ok, jumlah, o.ok ? kode : o.reply); });
  });
}

void BM_SaleBatchBuild(benchmark::State& state) {
  jenisserver = "mysql5";
  auto m = keranjang(200, "PJT-010126001");
  for (auto _ : state) benchmark::DoNotOptimize(batch_of(*m));
}
BENCHMARK(BM_SaleBatchBuild)->Unit(benchmark::kMillisecond);

void BM_SaleCommit200(benchmark::State& state) {
  jenisserver = "mysql5";
  fresh_database(200);
  auto c = connect();
  for (auto _ : state) {
    bool finished = false, ok = false;
    satu_penjualan(c, 200, [&](bool o, double, std::string) { finished = true, ok = o; });
    while (!finished) g_main_context_iteration(nullptr, TRUE);
    if (!ok) state.SkipWithError("sale failed");
  }
}
BENCHMARK(BM_SaleCommit200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaleWorkstations(benchmark::State& state) {
  jenisserver = "mysql5";
  const int seconds = std::getenv("VR_BENCH_SALE_SECONDS") ? std::atoi(std::getenv("VR_BENCH_SALE_SECONDS")) : 60;
  for (auto _ : state) {
    fresh_database(3);
    std::vector<std::shared_ptr<MysqlConnection>> ws;
    for (int i = 0; i < 20; ++i) ws.push_back(connect());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int running = 20, saved = 0, failed = 0;
    double total = 0;
    std::function<void(std::shared_ptr<MysqlConnection>)> jual = [&](std::shared_ptr<MysqlConnection> c) {
      if (std::chrono::steady_clock::now() >= until) return void(--running);
      satu_penjualan(c, 3, [&, c](bool ok, double jumlah, std::string) {
        ok ? (++saved, total += jumlah) : ++failed;
        jual(c);
      });
    };
    for (auto& c : ws) jual(c);
    while (running > 0) g_main_context_iteration(nullptr, TRUE);

    const int stored = std::atoi(first_cell("select count(*) from penjualan").c_str());
    const int distinct = std::atoi(first_cell("select count(distinct kode) from penjualan").c_str());
    const double stock_taken = 3 * 1000000.0 - std::atof(first_cell("select sum(toko) from barang").c_str());
    const double cash = std::atof(first_cell("select saldo from kas where kode='KAS'").c_str());
    std::fprintf(stderr, "sales %d failed %d stored %d distinct %d stock taken %.0f cash %.2f sum %.2f\n", saved, failed,
                 stored, distinct, stock_taken, cash, total);
    state.counters["sales"] = saved;
    state.counters["failed"] = failed;
    state.counters["sales_per_s"] = double(saved) / seconds;
    if (failed > 0) state.SkipWithError("a save failed");
    if (stored != saved || distinct != saved) state.SkipWithError("a sale was lost or a number used twice");
    if (stock_taken != saved * 3 * 2.0) state.SkipWithError("stock differs from the sales");
    if (std::abs(cash - total) > 0.01 * saved) state.SkipWithError("cash differs from the sales");
  }
}
BENCHMARK(BM_SaleWorkstations)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// `n` earlier sales over the last year, as their saves left the database: the headers, and the
// last-number rows (one per day where the table keeps one per day; otherwise a row per sale,
// each holding the last number, as a save that rewrote them all leaves them).
void earlier_sales(int n) {
  run_direct("USE toko_1_3; INSERT INTO penjualan (kode,tanggal,jumlah,lunas) SELECT concat('PJT-',"
             "date_format(curdate() - interval (seq % 365) day,'%d%m%y'),lpad(seq div 365 + 1,3,'0')),"
             "curdate() - interval (seq % 365) day,1000,'True' FROM seq_1_to_" + std::to_string(n));
  const bool per_day = first_cell("select count(*) from information_schema.statistics where table_schema='toko_1_3' "
                                  "and table_name='faktur_terakhir' and index_name='tanggal_hari'") != "0";
  if (per_day)
    run_direct("USE toko_1_3; INSERT INTO faktur_terakhir (faktur,tanggal) SELECT max(kode),tanggal FROM penjualan "
               "GROUP BY tanggal");
  else
    run_direct("USE toko_1_3; INSERT INTO faktur_terakhir (faktur,tanggal) SELECT (SELECT max(kode) FROM penjualan "
               "WHERE tanggal=curdate()),curdate() FROM seq_1_to_" + std::to_string(n));
}

// One 3-line sale (its number, then its save) after 0 and after 100,000 earlier sales: the save
// should not grow with the sales before it.
void BM_SaleSaveAfterSales(benchmark::State& state) {
  jenisserver = "mysql5";
  fresh_database(3);
  if (state.range(0) > 0) earlier_sales(int(state.range(0)));
  auto c = connect();
  for (auto _ : state) {
    bool finished = false, ok = false;
    satu_penjualan(c, 3, [&](bool o, double, std::string) { finished = true, ok = o; });
    while (!finished) g_main_context_iteration(nullptr, TRUE);
    if (!ok) state.SkipWithError("a save failed");
  }
  state.counters["sales_before"] = double(state.range(0));
}
BENCHMARK(BM_SaleSaveAfterSales)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
