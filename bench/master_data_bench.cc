// One 100-row customer page of the list engine on a 100,000-customer table, through the gateway
// client and the relay (mode mysql5) into MariaDB: build the batch, send it, decode the reply into
// records, totals and lookups, build the grid rows. Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=MasterData \
//     --benchmark_out=/tmp/master_data.json >/dev/null
// (the engine writes every request and reply to standard output as diagnostics). It replaces the
// database "toko_1_3" of that server with db/schema.sql and the benchmark's customers.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mysql.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench_relay.h"
#include "global/config.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

namespace {

constexpr int kCustomers = 100000;

unsigned db_port() { return vr::relay::port_from_env("VR_TEST_DB_PORT", 33306); }

void run_sql(MYSQL* h, const std::string& sql) {
  if (mysql_real_query(h, sql.data(), sql.size())) throw std::runtime_error(mysql_error(h));
  do {
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  } while (mysql_next_result(h) == 0);
}

std::string schema() {
  std::string path = __FILE__;
  path = path.substr(0, path.rfind('/')) + "/../db/schema.sql";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void prepare_database() {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(h, "127.0.0.1", "root", "", nullptr, db_port(), nullptr, CLIENT_MULTI_STATEMENTS))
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
          "saldo_piutang, saldo_tabungan, point, lokasi) SELECT concat('PL', LPAD(seq, 6, '0')), "
          "concat('Pelanggan ', (seq * 7919) % " +
              std::to_string(kCustomers) +
              "), concat('Jl. Nomor ', seq), concat('08', seq), '', seq % 34 + 1, seq % 500 + 1, seq % 2000 + 1, "
              "concat('SL', seq % 20 + 1), seq % 3, seq * 10.5, seq % 1000, seq % 50, "
              "IF(seq % 100 = 0, '-7.9,112.6', NULL) FROM seq_1_to_" +
              std::to_string(kCustomers));
  mysql_close(h);
}

void pump_until(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// The benchmark binary's one relay (bench_relay.h), started once the database is in place.
struct Relay {
  Relay() {
    prepare_database();
    jenisserver = "mysql5";
    kode_api = vrbench::kApi;
    vrbench::shared_relay();
  }
};

Relay& relay() {
  static Relay instance;
  return instance;
}

// state.range(0): the page; state.range(1): 1 to search names for "Pelanggan 4".
void BM_MasterDataCustomerPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m("pelanggan");
  if (state.range(1)) {
    m.keycari_by = "nama";
    m.keycari = "Pelanggan 4";
  }
  for (auto _ : state) {
    std::string hasil;
    m.generateEmployeeList(m.keycari_by, static_cast<int>(state.range(0)), m.per_halaman,
                           [&](const std::string& h) { hasil = h; });
    pump_until([&] { return !hasil.empty(); });
    if (hasil != "OK" || m.jenis<JenisPelanggan>().list_pelanggan->size() != 100) {
      state.SkipWithError(hasil.c_str());
      break;
    }
    benchmark::DoNotOptimize(m.jenis<JenisPelanggan>()._pelangganDataSource->rows().data());
  }
  state.counters["rows"] = static_cast<double>(m.jenis<JenisPelanggan>().list_pelanggan->size());
  state.counters["recordsTotal"] = static_cast<double>(m.recordsTotal);
  state.counters["lokasi"] = static_cast<double>(m.jenis<JenisPelanggan>().list_lokasi.size());
}
BENCHMARK(BM_MasterDataCustomerPage)
    ->Args({1, 0})
    ->Args({500, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
