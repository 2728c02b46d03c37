// The 100-row customer page of the list engine on a 1,000,000-customer table, through the gateway
// client and the relay (mode mysql5) into MariaDB: build the batch, send it, decode the reply into
// records, totals and lookups, build the grid rows. Measured side by side in one run:
//   MasterDataCustomerPage        the engine as it is (the lookups loaded once when the screen opens)
//   MasterDataCustomerPageBefore  the batch the engine sent before (page with its count, the page
//                                 again for its totals, every lookup list with every page), kept
//                                 here only as the baseline, with a decoder doing the same work
//   MasterDataCustomerOpen        the engine's first load of a screen: page and lookup lists
//   MariaDbCustomerPage form 0-2  MariaDB's own time: the page with its count before (one
//                                 statement); now the page statement of the pager's move once the
//                                 keys are in (from its key); now a new load (the page by its
//                                 offset, then the count statements, which bring the keys)
// Arguments: the page, and 1 to search names for "Pelanggan 4" (111,111 matches; page 1,111 is the last
// full one); MasterDataCustomerPage also the part measured: 0 until the page shows, 1 until its count
// is in too (the count comes apart, right behind the page), and how the page is reached: 0 a new
// load (by offset; its count brings the keys), 1 the pager's move once the keys are in (from the
// page's key, the count kept).
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_DIR=DIR VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks \
//     --benchmark_filter='MasterDataCustomer|MariaDbCustomerPage' --benchmark_repetitions=5 \
//     --benchmark_enable_random_interleaving=true --benchmark_out=/tmp/master_data.json >/dev/null
// (interleaved, so that before and after meet the same server state and machine load; the other
// list benchmarks put their own data in that database, so they are not run in the same call)
// (the engine writes every request and reply to standard output as diagnostics). It replaces the
// database "toko_1_3" of that server with db/schema.sql and the benchmark's customers.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mysql.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench_daftar.h"
#include "bench_relay.h"
#include "global/config.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "global/global.h"
#include "global/server.h"
#include "models/grouphrgpelanggan.h"
#include "models/lokasi.h"
#include "models/row.h"
#include "models/sales.h"
#include "models/wilayah.h"

namespace {

using vrbench::pump_until;
using vrbench::run_sql;
using vrbench::schema;

constexpr int kCustomers = 1000000;

unsigned db_port() { return vr::relay::port_from_env("VR_TEST_DB_PORT", 33306); }

void prepare_database() {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, schema());
  run_sql(h,
          "INSERT INTO sales (kode, nama) SELECT concat('SL', seq), concat('Sales ', seq) FROM seq_1_to_20;"
          "INSERT INTO data_provinsi (kode, nama) SELECT seq, concat('Provinsi ', seq) FROM seq_1_to_34;"
          "INSERT INTO data_kota (kode, nama, kode_provinsi) SELECT seq, concat('Kota ', seq), seq % 34 + 1 "
          "FROM seq_1_to_500;"
          "INSERT INTO data_kecamatan (kode, nama, kode_kabupaten, kode_provinsi) SELECT seq, concat('Kecamatan ', "
          "seq), seq % 500 + 1, seq % 34 + 1 FROM seq_1_to_2000;"
          "INSERT INTO pelanggan (kode, nama, alamat, telp, email, area, kota, rayon, sales, kdgrouphrg, "
          "saldo_piutang, saldo_tabungan, point, lokasi) SELECT concat('PL', LPAD(seq, 7, '0')), "
          "concat('Pelanggan ', (seq * 7919) % " +
              std::to_string(kCustomers) +
              "), concat('Jl. Nomor ', seq), concat('08', seq), '', seq % 34 + 1, seq % 500 + 1, seq % 2000 + 1, "
              "concat('SL', seq % 20 + 1), seq % 3, seq * 10.5, seq % 1000, seq % 50, "
              "IF(seq % 100 = 0, '-7.9,112.6', NULL) FROM seq_1_to_" +
              std::to_string(kCustomers) +
              ";ANALYZE TABLE pelanggan");  // plans from the loaded table, not from an empty one
  mysql_close(h);
}

// The benchmark binary's one relay (bench_relay.h), started once the database is in place.
void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

const char* const kCari = "Pelanggan 4";

// One page through the engine; false with the error in `hasil` when it failed.
bool muat(MasterDataChangeNotifier& m, int page, std::string& hasil) {
  hasil.clear();
  m.generateEmployeeList(m.keycari_by, page, m.per_halaman, [&](const std::string& h) { hasil = h; });
  pump_until([&] { return !hasil.empty(); });
  return hasil == "OK" && m.jenis<JenisPelanggan>().list_pelanggan->size() == 100;
}

void cari(MasterDataChangeNotifier& m, const benchmark::State& state) {
  if (!state.range(1)) return;
  m.keycari_by = "nama";
  m.keycari = kCari;
}

// The pages measured before and after: first and 5,000th, first and last full page of the search.
void halaman_halaman(benchmark::internal::Benchmark* b) {
  b->Args({1, 0})->Args({5000, 0})->Args({1, 1})->Args({1111, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The same pages, each until it shows and until its count is in, as a new load; and as the pager's
// move once the keys are in (nothing comes after the page then).
void halaman_bagian(benchmark::internal::Benchmark* b) {
  b->ArgNames({"page", "cari", "part", "kunci"});
  const std::pair<long, long> halaman[] = {{1, 0}, {5000, 0}, {1, 1}, {1111, 1}};
  for (long part : {0, 1})
    for (auto [page, cari] : halaman) b->Args({page, cari, part, 0});
  for (auto [page, cari] : halaman) b->Args({page, cari, 0, 1});
  b->Unit(benchmark::kMillisecond)->UseManualTime();
}

// The pager's move to `page` of a list opened and counted on page 1 (its keys in), until it shows.
void ukur_pindah(benchmark::State& state, MasterDataChangeNotifier& m, int page) {
  using clock = std::chrono::steady_clock;
  std::string hasil;
  if (!vrbench::muat_halaman(m, 1, hasil)) state.SkipWithError(hasil.c_str());
  for (auto _ : state) {
    const auto mulai = clock::now();
    m.pindah_halaman(page);
    pump_until([&] { return !m.isLoading(); });
    state.SetIterationTime(std::chrono::duration<double>(clock::now() - mulai).count());
    if (m.ada_error || m.menghitung() || m.jenis<JenisPelanggan>().list_pelanggan->size() != 100) {
      state.SkipWithError(m.ada_error ? m.pesan_error.c_str() : "the move did not come with its 100 rows alone");
      break;
    }
  }
  state.counters["recordsTotal"] = static_cast<double>(m.recordsTotal);
}

void BM_MasterDataCustomerPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m("pelanggan");
  cari(m, state);
  if (state.range(3)) ukur_pindah(state, m, static_cast<int>(state.range(0)));
  else vrbench::ukur_halaman(state, m, static_cast<int>(state.range(0)), state.range(2));
  const auto& p = m.jenis<JenisPelanggan>();
  state.counters["rows"] = static_cast<double>(p.list_pelanggan->size());
  state.counters["total_piutang"] = p.total_piutang_pelanggan;
  state.counters["lokasi"] = static_cast<double>(p.list_lokasi.size());
}
BENCHMARK(BM_MasterDataCustomerPage)->Apply(halaman_bagian);

void BM_MasterDataCustomerOpen(benchmark::State& state) {
  relay();
  for (auto _ : state) {
    MasterDataChangeNotifier m("pelanggan");
    std::string hasil;
    if (!muat(m, 1, hasil)) {
      state.SkipWithError(hasil.c_str());
      break;
    }
  }
}
BENCHMARK(BM_MasterDataCustomerOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the baseline: the customer batch as the engine built it before -----------------------------

const char* const kKolomSebelum =
    "pelanggan.kode,pelanggan.nama,pelanggan.alamat,COALESCE(max_piutang),COALESCE(saldo_piutang) as saldo_piutang,"
    "area,instansi,pekerjaan,email,DATE_FORMAT(tgl_lahir,'%Y-%m-%d'),pelanggan.telp,foto,pelanggan.kota,rayon,"
    "diskn_penjualan,COALESCE(persen_shu),pelanggan.sales,nonpwp,kdgrouphrg,COALESCE(saldo_tabungan) as "
    "saldo_tabungan,pelanggan_kena_pajak,nofax,COALESCE(point),DATE_FORMAT(join_date,'%Y-%m-%d'),pelanggan.nama_toko,"
    "'' as alamat2,(select nama from sales where sales.kode=pelanggan.sales) as nama_sales"
    ",(select nama from data_provinsi where data_provinsi.kode=pelanggan.area) as nama_area"
    ",(select nama from data_kota where data_kota.kode=pelanggan.kota) as nama_kota"
    ",(select nama from data_kecamatan where data_kecamatan.kode=pelanggan.rayon) as nama_rayon,pelanggan.lokasi";

std::string halaman_sebelum(int page, bool search) {
  return std::string("select SQL_CALC_FOUND_ROWS ") + kKolomSebelum +
         " from pelanggan left join sales on sales.kode = pelanggan.sales left join data_provinsi on "
         "data_provinsi.kode = pelanggan.area left join data_kota on data_kota.kode=pelanggan.kota left join "
         "data_kecamatan on data_kecamatan.kode=pelanggan.rayon where pelanggan.kode<>'' " +
         (search ? std::string(" and pelanggan.nama like '%") + kCari + "%'" : "") + " order by pelanggan.nama limit " +
         std::to_string((page - 1) * 100) + ",100";
}

std::pair<std::string, std::string> batch_sebelum(int page, bool search) {
  const std::string h = halaman_sebelum(page, search);
  return {h + ";select nama,lokasi from pelanggan where lokasi is not null or lokasi != '';"
              "select kode from area order by kode;select kode from instansi order by kode;"
              "select sum(saldo_piutang),sum(saldo_tabungan) from (" +
              h.substr(0, 7) + h.substr(7 + std::string("SQL_CALC_FOUND_ROWS ").size()) +
              ") as vir_pelanggan;select kode,nama from grouphrgpelanggan where kode>=0 order by kode;"
              "select kode,nama from data_provinsi order by nama;"
              "select kode, nama, kode_pos, kode_provinsi, nama_provinsi from data_kota order by nama;"
              "select kode,nama,kode_kabupaten,kode_provinsi from data_kecamatan order by nama;"
              "select kode,nama,alamat,telp from sales order by nama",
          "pelanggan;lokasi;area;instansi;tabelsum;grouphrgpelanggan;data_provinsi;data_kota;data_kecamatan;sales"};
}

// What the engine did with that reply: records, count, totals, every lookup list, grid rows.
struct HasilSebelum {
  Daftar<Pelanggan> list;
  long long total = 0;
  double piutang = 0, tabungan = 0;
  std::vector<Lokasi> lokasi;
  std::vector<std::string> area, instansi;
  std::vector<Grouphrgpelanggan> group;
  std::vector<Provinsi> provinsi;
  std::vector<Kota> kota;
  std::vector<Kecamatan> kecamatan;
  std::vector<Sales> sales;
  std::shared_ptr<PelangganDataSource> sumber;
};

template <class T>
std::vector<T> baca_sebelum(const nlohmann::json& j, const char* nama) {
  std::vector<T> out;
  for (const auto& row : j.at(nama).at("data")) out.push_back(T::fromList(row));
  return out;
}

HasilSebelum decode_sebelum(const std::string& text) {
  static const std::vector<std::string> tanpa;
  const auto j = nlohmann::json::parse(text);
  HasilSebelum h;
  h.list = daftar_baru<Pelanggan>();
  for (const auto& row : j.at("pelanggan").at("data")) h.list->push_back(Pelanggan::fromList(row, tanpa));
  h.total = j.at("pelanggan").at("recordsTotal").get<long long>();
  const auto& sum = j.at("tabelsum").at("data").at(0);
  h.piutang = string_formatted_to_double(cells::cell(sum, 0));
  h.tabungan = string_formatted_to_double(cells::cell(sum, 1));
  h.lokasi = baca_sebelum<Lokasi>(j, "lokasi");
  for (const char* n : {"area", "instansi"})
    for (const auto& row : j.at(n).at("data")) (n[0] == 'a' ? h.area : h.instansi).push_back(cells::text(row, 0));
  h.group = baca_sebelum<Grouphrgpelanggan>(j, "grouphrgpelanggan");
  h.provinsi = baca_sebelum<Provinsi>(j, "data_provinsi");
  h.kota = baca_sebelum<Kota>(j, "data_kota");
  h.kecamatan = baca_sebelum<Kecamatan>(j, "data_kecamatan");
  h.sales = baca_sebelum<Sales>(j, "sales");
  static const JenisPelanggan jenis;  // the customer kind's grid row
  h.sumber = std::make_shared<PelangganDataSource>(h.list, [](const Pelanggan& r) { return jenis.baris(r); });
  return h;
}

void BM_MasterDataCustomerPageBefore(benchmark::State& state) {
  relay();
  const auto [perintah, tabel] = batch_sebelum(static_cast<int>(state.range(0)), state.range(1) != 0);
  HasilSebelum h;
  for (auto _ : state) {
    std::optional<Reply> reply;
    sendtoServer(query_envelope(perintah, tabel), false, [&](const Reply& r) { reply = r; });
    pump_until([&] { return reply.has_value(); });
    if (!reply->ok) {
      state.SkipWithError(reply->text.c_str());
      break;
    }
    h = decode_sebelum(reply->text);
    benchmark::DoNotOptimize(h.sumber->rows().data());
  }
  state.counters["rows"] = static_cast<double>(h.list ? h.list->size() : 0);
  state.counters["recordsTotal"] = static_cast<double>(h.total);
  state.counters["total_piutang"] = h.piutang;
  state.counters["lokasi"] = static_cast<double>(h.lokasi.size());
}
BENCHMARK(BM_MasterDataCustomerPageBefore)->Apply(halaman_halaman);

// ---- MariaDB's own time ------------------------------------------------------------------------

// Runs each statement on a direct connection and reads its rows, then FOUND_ROWS() where the
// statement counts, as the relay does.
void jalankan(MYSQL* h, const std::vector<std::string>& perintah) {
  auto baca = [h](const std::string& q) {
    if (mysql_real_query(h, q.data(), q.size())) throw std::runtime_error(mysql_error(h));
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  };
  for (const auto& sql : perintah) {
    baca(sql);
    if (sql.find("SQL_CALC_FOUND_ROWS") != std::string::npos) baca("SELECT FOUND_ROWS()");
  }
}

// state.range(2): 0 the statement before; now: 1 the page statement of a move once the keys are in
// (from the page's key), 2 the statements of a new load (the page by its offset, then the count
// with the keys).
void BM_MariaDbCustomerPage(benchmark::State& state) {
  relay();
  std::vector<std::string> perintah;
  if (state.range(2) == 0) {
    perintah = {halaman_sebelum(static_cast<int>(state.range(0)), state.range(1) != 0)};
  } else {
    MasterDataChangeNotifier m("pelanggan");
    cari(m, state);
    std::string hasil;
    if (!muat(m, 1, hasil)) state.SkipWithError(hasil.c_str());  // lookups loaded: the batch is the page alone
    if (state.range(2) == 2) m.generateEmployeeList(m.keycari_by, 1, m.per_halaman);  // a new load drops the keys
    const BatchList b = m.buat_batch(m.keycari_by, static_cast<int>(state.range(0)), m.per_halaman);
    // a move sends the page alone; a new load the page, then its count
    const std::string semua = state.range(2) == 1 ? b.perintah : b.perintah + ";" + b.perintah_hitung;
    for (std::size_t from = 0;;) {
      const std::size_t at = semua.find(';', from);
      perintah.push_back(semua.substr(from, at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
  }
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, "toko_1_3", 0)) {
    state.SkipWithError(mysql_error(h));
    mysql_close(h);
    return;
  }
  for (auto _ : state) jalankan(h, perintah);
  state.counters["statements"] = static_cast<double>(perintah.size());
  mysql_close(h);
}
void halaman_mariadb(benchmark::internal::Benchmark* b) {
  b->ArgNames({"page", "cari", "form"});
  for (auto [page, cari] : {std::pair{1L, 0L}, {5000L, 0L}, {1L, 1L}, {1111L, 1L}})
    for (long form : {0, 1, 2}) b->Args({page, cari, form});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_MariaDbCustomerPage)->Apply(halaman_mariadb);

}  // namespace
