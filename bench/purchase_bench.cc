// Purchases through the list engine, the gateway client and the relay (mode mysql5) into MariaDB,
// over 250,000 purchases of four lines each (1,000,000 purchase lines):
//   PurchaseListPage/<page>/<period>/<part>  a 100-row page of the purchase list decoded into grid
//                                            rows (lookups loaded once): part 0 until the page
//                                            shows, 1 until its count and totals are in too
//   MariaDbPurchaseListPage/<page>/<period>/<part>  MariaDB's own time for the same statements on
//                                            the program's account over TCP, as the relay reaches
//                                            it (part 0 the page's, 1 all of them)
//   PurchaseSave200                          a 200-line purchase from the form's state: the batch
//                                            built, sent in one execute request and answered "OK"
// Period 0 is the list's default (this month: about 12,500 purchases, dated up to the month's last
// day so that its page 100 is there whatever day the benchmark runs on), 1 all dates.
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter='Purchase' \
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true >/dev/null
// It replaces the database "toko_1_3" of that server with db/schema.sql and the benchmark's rows.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <string>
#include <vector>

#include "bench_daftar.h"
#include "bench_relay.h"
#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/simpan_pembelian.h"

namespace {

using vrbench::run_sql;

void prepare_database() {
  MYSQL* h = vrbench::sambung(nullptr);
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  const std::string tanggal = "DATE_SUB(LAST_DAY(CURDATE()), INTERVAL (seq * 7919) % 600 DAY)";
  run_sql(h,
          "INSERT INTO supplier (kode, nama, alamat) SELECT concat('S', LPAD(seq, 5, '0')), concat('Supplier ', seq), "
          "concat('Jl. ', seq) FROM seq_1_to_2000;"
          "INSERT INTO barang (kode, nama, satuan, satuan2, isi2, hpp, toko) SELECT concat('B', LPAD(seq, 5, '0')), "
          "concat('Barang ', seq), 'PCS', 'BOX', 12, 1000 + seq, 0 FROM seq_1_to_5000;"
          "INSERT INTO pembelian (kode, tanggal, supplier, operator, keterangan, lunas, hutang, kode_kas, jt, jumlah) "
          "SELECT concat('PBL-', LPAD(seq, 8, '0')), " + tanggal + ", concat('S', LPAD(seq % 2000 + 1, 5, '0')), "
          "'kasir1', concat('nota ', seq % 97), if(seq % 3 = 0, 'True', 'False'), if(seq % 3 = 0, 0, 40000 + seq % 9000), "
          "'KAS', if(seq % 3 = 0, 0, 30), 40000 + seq % 9000 FROM seq_1_to_250000;"
          "INSERT INTO itempembelian (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, harga_beli, subtotal) "
          "SELECT concat('PBL-', LPAD(seq DIV 4 + 1, 8, '0')), concat('B', LPAD(seq % 5000 + 1, 5, '0')), "
          "concat('Barang ', seq % 5000 + 1), 'PCS', 1, 10, 10, 1000, 10000 FROM seq_0_to_999999;"
          "ANALYZE TABLE pembelian, itempembelian, supplier, barang");
  mysql_close(h);
}

void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

void tampil(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 0); }
void lengkap(benchmark::internal::Benchmark* b) { vrbench::kasus_halaman(b, 1); }

void BM_PurchaseListPage(benchmark::State& state) {
  relay();
  MasterDataChangeNotifier m("pembelian", vrbench::opsi_periode(state.range(1)));
  vrbench::ukur_halaman(state, m, static_cast<int>(state.range(0)), state.range(2));
  state.counters["total_jumlah"] = m.jenis<JenisDokumenData>().total_jumlah;
}
BENCHMARK(BM_PurchaseListPage)->Apply(tampil)->UseManualTime();
BENCHMARK(BM_PurchaseListPage)->Apply(lengkap)->UseManualTime();

void BM_MariaDbPurchaseListPage(benchmark::State& state) {
  relay();
  vrbench::ukur_halaman_mariadb(state, "pembelian", vrbench::opsi_periode(state.range(1)),
                                static_cast<int>(state.range(0)), state.range(2));
}
BENCHMARK(BM_MariaDbPurchaseListPage)->Apply(tampil)->UseRealTime();
BENCHMARK(BM_MariaDbPurchaseListPage)->Apply(lengkap)->UseRealTime();

void BM_PurchaseSave200(benchmark::State& state) {
  relay();
  TambahPembelianChangeNotifier m;
  vrbench::pump_until([&] { return !m.isLoading(); });
  const simpan_pembelian::Tempat tempat{false, "", "kasir1", "2026-01-02"};
  for (auto _ : state) {
    state.PauseTiming();
    m.reset_form();
    m.reload_kode_baru();
    vrbench::pump_until([&] { return !m.isLoading(); });
    for (int i = 1; i <= 200; ++i) {
      Barang b;
      b.kode = "B" + std::string(5 - std::to_string(i).size(), '0') + std::to_string(i);
      b.nama = "Barang " + std::to_string(i), b.satuan = "PCS", b.satuan2 = "BOX", b.isi2 = 12, b.hpp = 1000 + i;
      m.tambah_barang(b);
    }
    state.ResumeTiming();
    std::string pesan = "<none>";
    dokumen::Penyimpan penyimpan;
    penyimpan.simpan(m, tempat, m.sender(), [&](const std::string& p) { pesan = p; });
    vrbench::pump_until([&] { return pesan != "<none>"; });
    if (!pesan.empty()) {
      state.SkipWithError(pesan.c_str());
      break;
    }
  }
}
BENCHMARK(BM_PurchaseSave200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
