// An item with 500 size-and-colour rows and 2,000 serial numbers in the item editor's tabs, end to
// end through the gateway client and the relay (mode mysql5) into MariaDB:
//   Open: the item's page load with its child lists, decoded, and the four tab models filled;
//   Save: the tabs' statements built from a full edit (every size row and every serial rewritten)
//         and sent as one batch, with "PerRowSerials" the same batch with one insert per serial.
// Against the private test MariaDB:
//   scripts/test-db.sh start DIR PORT
//   VR_TEST_DB_PORT=PORT VR_RELAY_PORT=<free port> benchmarks --benchmark_filter=ItemTabs
// It replaces the database "toko_1_3" of that server with db/schema.sql and the benchmark's item.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_relay.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/server.h"
#include "screens/databarang/barang_harga_bertingkat.h"
#include "screens/databarang/barang_harga_group.h"
#include "screens/databarang/barang_serial.h"
#include "screens/databarang/barang_ukuran_warna.h"
#include "screens/databarang/data_barang_change_notifier.h"

namespace {

using vrbench::pump_until;
using vrbench::run_sql;

void prepare_database() {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!vrbench::admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  run_sql(h, "DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;");
  run_sql(h, vrbench::schema());
  run_sql(h,
          "INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Grosir'), (2, 'Member'), (-1, 'Agen');"
          "INSERT INTO barang (kode, nama, satuan, toko, gudang, sn, stok_by_ukuran_warna) "
          "VALUES ('UW500', 'Kaos Seri', 'PCS', 2000, 0, 'True', 'True');"
          "INSERT INTO barang (kode, nama, satuan) SELECT LPAD(seq, 8, '0'), concat('Barang ', seq), 'PCS' "
          "FROM seq_1_to_5000;"
          "INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga) "
          "SELECT 'UW500', concat('U', s.seq), concat('W', w.seq), 4, 0, 50000 FROM seq_1_to_100 s, seq_1_to_5 w;"
          "INSERT INTO serialnumber (kd_barang, sn, status, lokasi, ukuran, warna, sn_plus_kd_brg) "
          "SELECT 'UW500', concat('SN', LPAD(seq, 6, '0')), 'READY STOK', 'TOKO', concat('U', (seq - 1) DIV 20 + 1), "
          "concat('W', (seq - 1) DIV 4 % 5 + 1), concat('SN', LPAD(seq, 6, '0'), 'UW500') FROM seq_1_to_2000;");
  mysql_close(h);
}

void relay() { static vrbench::DatabaseAndRelay instance(prepare_database); }

struct Tabs {
  std::unique_ptr<DataBarangChangeNotifier> list;
  HargaGroupBarang grup;
  HargaBertingkat tingkat;
  UkuranWarnaBarang uw;
  SerialBarang sn;
};

// The item list's page of the item, then the editor's four tab models from it.
void buka(Tabs& t) {
  t.list = std::make_unique<DataBarangChangeNotifier>("", "", std::vector<BarangInputed>{}, "SEMUA", "toko",
                                                      "barang", "masterbarang", DataBarangOpsi{"masterbarang", false});
  t.list->keycari_by = "kode";
  t.list->keycari = "UW500";
  std::string hasil;
  t.list->generateEmployeeList("kode", "", "", "", 1, 100, [&](const std::string& h) { hasil = h; });
  pump_until([&] { return !hasil.empty(); });
  if (hasil != "OK") throw std::runtime_error(hasil);
  auto& l = *t.list;
  t.grup.muat(l.list_grouphrgpelanggan, l.list_hrgpergroup, "UW500");
  t.tingkat.muat(l.list_barang_diskon, "UW500");
  t.uw.muat(l.list_stok_per_ukuran_warna, "UW500", l.list_ukuran, l.list_warna, true);
  t.sn.muat(l.list_serialnumber, "UW500", true);
  if (t.uw.baris.size() != 500 || t.sn.list.size() != 2000) throw std::runtime_error("item not loaded whole");
}

void kirim(const std::string& batch) {
  std::string hasil;
  bool selesai = false;
  sendtoServer(batch, true, [&](const Reply& r) {
    hasil = r.text;
    selesai = r.ok;
    if (!r.ok) hasil = "!" + hasil;
  });
  pump_until([&] { return !hasil.empty(); });
  if (!selesai) throw std::runtime_error(hasil);
}

void BM_ItemTabsOpen(benchmark::State& state) {
  relay();
  schema_serial_size_colour = true;
  for (auto _ : state) {
    Tabs t;
    buka(t);
    benchmark::DoNotOptimize(t.sn.list.data());
  }
}
BENCHMARK(BM_ItemTabsOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every size row gets a new stock and every serial moves between shop and warehouse, so the save
// rewrites all 500 rows and all 2,000 serials.
void BM_ItemTabsSave(benchmark::State& state) {
  relay();
  schema_serial_size_colour = true;
  const bool per_row = state.range(0) != 0;
  Tabs t;
  buka(t);
  int putaran = 0;
  for (auto _ : state) {
    ++putaran;
    for (std::size_t i = 0; i < t.uw.baris.size(); ++i) t.uw.set_toko(i, std::to_string(putaran % 7 + 1));
    for (auto& s : t.sn.list) s.lokasi = s.lokasi == "TOKO" ? "GUDANG" : "TOKO";
    t.sn.diubah = true;
    std::vector<std::string> perintah{"update barang set toko='" + std::to_string(t.uw.total("TOKO")) +
                                      "' where kode='UW500'"};
    t.uw.tulis(perintah, "UW500", false);
    t.sn.periksa_di_tempat(perintah, "UW500");
    t.sn.tulis(perintah, "UW500", false, true);
    if (per_row) {
      // the same serials, one insert statement each
      std::string& multi = perintah.back();
      const std::string kepala = multi.substr(0, multi.find(" values ") + 8);
      std::vector<std::string> satu;
      for (const auto& s : t.sn.list)
        satu.push_back(kepala + "('UW500','" + mysql_save(s.sn) + "','READY STOK','" + s.lokasi +
                       "','','','" + tanggal_sekarang() + "','','" + mysql_save(s.sn) + "UW500','INPUT LANGSUNG','" +
                       s.ukuran + "','" + s.warna + "')");
      perintah.pop_back();
      perintah.insert(perintah.end(), satu.begin(), satu.end());
    }
    std::string batch;
    for (const auto& p : perintah) batch += (batch.empty() ? "" : ";") + p;
    kirim(batch);
    state.PauseTiming();
    buka(t);  // the next round starts from what is stored now
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ItemTabsSave)->Arg(0)->ArgName("PerRowSerials")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
