// Payments of payables and receipts of receivables through the gateway client and the relay (mode
// mysql5) into MariaDB:
//   BayarHutangPage/<kind>/<page>/<period>/<part>  a 100-row page of the payment list (kind 0) or the
//                                                 receipt list (1) over 1,000,000 documents each, as
//                                                 the list engine loads it (period 0: this month,
//                                                 about 30,000 documents; 1: all dates); part 0 until
//                                                 the page shows, 1 until its count and sum are in
//   MariaDbBayarHutangPage/<kind>/<page>/<period>/<part>  MariaDB's own time for the same statements
//                                                 on the program's account over TCP (part 0 the
//                                                 page's, 1 all of them)
//   BayarHutangSimpan200                          a payment of 200 purchase invoices, from "Simpan"
//                                                 to the reply (the next number is fetched outside
//                                                 the timing)
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='BayarHutang' \
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true >/dev/null
// It replaces the database "toko_1_3" of that server with db/schema.sql and the benchmark's data.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <optional>
#include <string>
#include <vector>

#include "bench_daftar.h"
#include "bench_relay.h"
#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"

namespace {

using vrbench::pump_until;
using vrbench::run_sql;

constexpr const char* kKinds[] = {"hutang", "piutang"};
constexpr int kFaktur = 200;

void prepare_database() {
  MYSQL* h = vrbench::sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  // 1,000,000 documents of each kind over the last 1,000 days, 500 suppliers and customers
  const std::string tanggal = "DATE_SUB(LAST_DAY(CURDATE()), INTERVAL (seq * 7919) % 1000 DAY)";  // up to this month's end
  run_sql(h,
          "INSERT INTO supplier (kode, nama, saldo_piutang) SELECT concat('S', LPAD(seq, 4, '0')), "
          "concat('Supplier ', seq), 1000000000 FROM seq_1_to_500;"
          "INSERT INTO pelanggan (kode, nama, saldo_piutang) SELECT concat('P', LPAD(seq, 4, '0')), "
          "concat('Pelanggan ', seq), 0 FROM seq_1_to_500;"
          "INSERT INTO hutang (kode, tanggal, supplier, alamat, jumlah, kode_kas, ket, operator, lokasi_cabang) "
          "SELECT concat('BH-', LPAD(seq, 8, '0')), " + tanggal + ", concat('S', LPAD(seq % 500 + 1, 4, '0')), "
          "'Jl. Pasar', 1000 + seq % 90000, 'KAS', concat('giro ', seq % 97), 'kasir1', 'C01' "
          "FROM seq_1_to_1000000;"
          "INSERT INTO piutang (kode, tanggal, pelanggan, alamat, jumlah, kode_kas, ket, operator, lokasi_cabang) "
          "SELECT concat('BPT-', LPAD(seq, 8, '0')), " + tanggal + ", concat('P', LPAD(seq % 500 + 1, 4, '0')), "
          "'Jl. Mawar', 1000 + seq % 90000, 'KAS', concat('tunai ', seq % 97), 'kasir1', 'C01' "
          "FROM seq_1_to_1000000;"
          "INSERT INTO pembelian (kode, tanggal, supplier, jumlah, hutang, lunas) "
          "SELECT concat('PB', LPAD(seq, 4, '0')), CURDATE(), 'S0001', 1000000000, 1000000000, 'False' "
          "FROM seq_1_to_" + std::to_string(kFaktur) + ";"
          "ANALYZE TABLE hutang, piutang, pembelian, supplier, pelanggan");
  mysql_close(h);
}

void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

void tampil(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 0, 2); }
void lengkap(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 1, 2); }

void BM_BayarHutangPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m(kKinds[state.range(0)], vrbench::opsi_periode(state.range(2)));
  vrbench::ukur_halaman(state, m, static_cast<int>(state.range(1)), state.range(3));
  state.counters["total_jumlah"] = m.jenis<JenisDokumenData>().total_jumlah;
}
BENCHMARK(BM_BayarHutangPage)->Apply(tampil)->UseManualTime();
BENCHMARK(BM_BayarHutangPage)->Apply(lengkap)->UseManualTime();

void BM_MariaDbBayarHutangPage(benchmark::State& state) {
  relay();
  vrbench::ukur_halaman_mariadb(state, kKinds[state.range(0)], vrbench::opsi_periode(state.range(2)),
                                static_cast<int>(state.range(1)), state.range(3));
}
BENCHMARK(BM_MariaDbBayarHutangPage)->Apply(tampil)->UseRealTime();
BENCHMARK(BM_MariaDbBayarHutangPage)->Apply(lengkap)->UseRealTime();

void BM_BayarHutangSimpan200(benchmark::State& state) {
  relay();
  TambahHutangChangeNotifier m("hutang", "[baru]");
  pump_until([&] { return !m.isLoading(); });
  for (auto _ : state) {
    state.PauseTiming();
    m.berikutnya();
    pump_until([&] { return !m.isLoading(); });
    m.kode_kas = "KAS";
    m.pilih_pihak({"S0001", "Supplier 1", "", "Jl. Pasar", ""});
    for (int i = 1; i <= kFaktur; ++i) {
      Pembelian p;
      p.kode = "PB" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i);
      p.tanggal = tanggal_sekarang(), p.hutang = 1000000;  // each pays 1,000 of a large open amount
      m.input_ke_itemhutang(p);
      m.ganti_jumlah(m.jumlah_line() - 1, "1000");
    }
    state.ResumeTiming();
    std::optional<std::string> pesan;
    dokumen::Penyimpan penyimpan;
    penyimpan.simpan(m, m.konteks, m.sender(), [&](const std::string& p) { pesan = p; });
    pump_until([&] { return pesan.has_value(); });
    if (!pesan->empty()) {
      state.SkipWithError(pesan->c_str());
      break;
    }
  }
}
BENCHMARK(BM_BayarHutangSimpan200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
