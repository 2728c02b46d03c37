// The sale form's two hot paths without a window, against the private test MariaDB:
//   BM_SaleEntryBarcodeScan: one scanned barcode among 100,000 items, through the gateway client
//     and the relay (mode mysql5) into MariaDB and back, decoded and merged into the cart.
//   BM_SaleEntryLineEdit: a quantity typed into one line of a 200-line cart (the line, the totals
//     and the stock marks of every line).
// The window's part (drawing the line) is measured by the window test SaleEntryWindowBench.
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=SaleEntry
// It replaces the database "toko_1_3" of that server with db/schema.sql and 100,000 items.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench_relay.h"
#include "global/config.h"
#include "screens/databarang/cari_barang.h"
#include "screens/transaksi/tambah_penjualan.h"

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
    lp::tandai_stok(*m);
    benchmark::DoNotOptimize(lp::teks_peringatan_stok(*m, l));
  }
}
BENCHMARK(BM_SaleEntryLineEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
