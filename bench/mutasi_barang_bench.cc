// Stock transfers through the gateway client and the relay (mode mysql5) into MariaDB:
//   MutasiBarangListPage/<page>/<period>/<part>  a 100-row page of the transfer list over 1,000,000
//                                                transfers, as the list engine loads it (period 0:
//                                                this month, about 30,000 transfers; 1: all dates);
//                                                part 0 until the page shows, 1 until its count is in
//   MariaDbMutasiBarangListPage/<page>/<period>/<part>  MariaDB's own time for the same statements
//                                                on the program's account over TCP (part 0 the
//                                                page's, 1 all of them)
//   MutasiBarangSimpan200                        a 200-line transfer from the shop to the warehouse,
//                                                from "Simpan" to the reply (the next number is
//                                                fetched outside the timing)
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='MutasiBarang' \
//     --benchmark_repetitions=5 >/dev/null
// It replaces the database "toko_1_3" of that server with db/schema.sql and the benchmark's data.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_daftar.h"
#include "bench_relay.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"

namespace {

using vrbench::pump_until;
using vrbench::run_sql;

constexpr int kMutasi = 1000000;
constexpr int kHari = 1000;  // spread over 1,000 days up to this month's end, 30,000 a month
constexpr int kBarang = 200;

void prepare_database() {
  MYSQL* h = vrbench::sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  run_sql(h,
          "INSERT INTO cabang (kode, nama) SELECT concat('C', LPAD(seq, 2, '0')), concat('Outlet ', seq) "
          "FROM seq_1_to_20;"
          "INSERT INTO mutasibarang (kode, tanggal, dari, ke, keterangan, operator, lokasi_cabang_dari, "
          "lokasi_cabang_ke) SELECT concat('MTB-', LPAD(seq, 8, '0')), DATE_SUB(LAST_DAY(CURDATE()), INTERVAL (seq * 7919) % " +
              std::to_string(kHari) +
              " DAY), IF(seq % 2 = 0, 'TOKO', 'GUDANG'), IF(seq % 2 = 0, 'GUDANG', 'TOKO'), IF(seq % 7 = 0, "
              "'rak belakang', ''), 'kasir1', concat('C', LPAD(seq % 20 + 1, 2, '0')), "
              "concat('C', LPAD((seq + 1) % 20 + 1, 2, '0')) FROM seq_1_to_" +
              std::to_string(kMutasi) +
              ";"
              "INSERT INTO barang (kode, nama, satuan, toko, gudang, sn, stok_by_ukuran_warna) "
              "SELECT concat('B', LPAD(seq, 4, '0')), concat('Barang ', seq), 'PCS', 1000000, 0, 'False', 'False' "
              "FROM seq_1_to_" +
              std::to_string(kBarang) + ";ANALYZE TABLE mutasibarang, barang");
  mysql_close(h);
}

void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

void tampil(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 0); }
void lengkap(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 1); }

void BM_MutasiBarangListPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m("mutasibarang", vrbench::opsi_periode(state.range(1)));
  vrbench::ukur_halaman(state, m, static_cast<int>(state.range(0)), state.range(2));
}
BENCHMARK(BM_MutasiBarangListPage)->Apply(tampil)->UseManualTime();
BENCHMARK(BM_MutasiBarangListPage)->Apply(lengkap)->UseManualTime();

void BM_MariaDbMutasiBarangListPage(benchmark::State& state) {
  relay();
  vrbench::ukur_halaman_mariadb(state, "mutasibarang", vrbench::opsi_periode(state.range(1)),
                                static_cast<int>(state.range(0)), state.range(2));
}
BENCHMARK(BM_MariaDbMutasiBarangListPage)->Apply(tampil)->UseRealTime();
BENCHMARK(BM_MariaDbMutasiBarangListPage)->Apply(lengkap)->UseRealTime();

void BM_MutasiBarangSimpan200(benchmark::State& state) {
  relay();
  dual_stok = true;
  stok_boleh_minus = false;
  TambahMutasiBarangChangeNotifier m;
  pump_until([&] { return !m.isLoading(); });
  m.pilih_dari("TOKO");
  m.pilih_ke("GUDANG");
  for (auto _ : state) {
    state.PauseTiming();
    m.berikutnya();
    pump_until([&] { return !m.isLoading(); });
    for (int i = 1; i <= kBarang; ++i) {
      Barang b;
      b.kode = "B" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i);
      b.nama = "Barang " + std::to_string(i), b.satuan = "PCS", b.toko = 1000;
      m.tambah_barang(b);
      m.ganti_qty(m.listitemmutasi.size() - 1, "3");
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
BENCHMARK(BM_MutasiBarangSimpan200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
