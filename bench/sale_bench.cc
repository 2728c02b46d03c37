// The sale save against the private test MariaDB (scripts/test-db.sh start DIR PORT, then
// VR_TEST_DB_PORT=PORT benchmarks --benchmark_filter=Sale).
//
//   BM_SaleBatchBuild: the batch text of a 200-line sale.
//   BM_SaleCommit200: a new number and the 200-line batch, committed through the relay's runner.
//   BM_SaleWorkstations/<n>: n workstations (20, 40), each with its own MySQL connection, selling
//     3-line cash sales for VR_BENCH_SALE_SECONDS seconds (60 by default) beside n more doing the
//     same (a second load of the same size); afterwards no save may have failed, no sale be lost,
//     no number be used twice, and stock and cash must equal the sum of the sales.
//   BM_MixedDocumentWorkstations/<n>: n workstations saving the five money documents side by
//     side (sales, purchases, payments of one invoice, stock transfers, cash transfers in both
//     directions), each through its own form and number request, for the same time; afterwards
//     no save may have failed, and every balance, the invoice and the stock must equal their
//     documents. Counters per road: sale_per_s, purchase_per_s, payment_per_s, transfer_per_s,
//     cash_per_s.
//   BM_MariaDbSaleWorkstations/<n>, BM_MariaDbMixedDocumentWorkstations/<n>: their floor, MariaDB's
//     own throughput for the same documents' statements (bench/lantai.h): the batches the same
//     builders make from the same data, each document's number request and save sent straight to
//     the database from as many connections, each one transaction; the same checks afterwards.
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
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_dokumen.h"
#include "bench_relay.h"
#include "lantai.h"
#include "global/config.h"
#include "global/global.h"
#include "global/relay/kode_baru.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/statement_runner.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/simpan_penjualan.h"

namespace {

using vr::relay::MysqlConnection;
using vr::relay::Variant;
using vrbench::barang;
using vrbench::batch_of;
using vrbench::connect;
using vrbench::first_cell;
using vrbench::fresh_database;
using vrbench::keranjang;
using vrbench::run_direct;
using vrbench::sender_on;
using vrbench::tunggu;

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
  auto jual = [&c] {
    bool finished = false, ok = false;
    satu_penjualan(c, 200, [&](bool o, double, std::string) { finished = true, ok = o; });
    while (!finished) g_main_context_iteration(nullptr, TRUE);
    return ok;
  };
  // One sale first, untimed: the first writes to a database made anew grow its files, and the
  // count of sales every repetition makes is taken from the first one's first sales.
  if (!jual()) state.SkipWithError("sale failed");
  for (auto _ : state)
    if (!jual()) state.SkipWithError("sale failed");
}
BENCHMARK(BM_SaleCommit200)->Unit(benchmark::kMillisecond)->UseRealTime();

int bench_seconds() {
  return std::getenv("VR_BENCH_SALE_SECONDS") ? std::atoi(std::getenv("VR_BENCH_SALE_SECONDS")) : 60;
}

// What `all` workstations selling for `seconds` left: every sale reported stored is there once under
// a number of its own, and the stock and the cash moved by exactly the sales.
void periksa_penjualan(benchmark::State& state, int all, int seconds, int saved, int failed, double total,
                       const std::string& first_failure) {
  const int stored = std::atoi(first_cell("select count(*) from penjualan").c_str());
  const int distinct = std::atoi(first_cell("select count(distinct kode) from penjualan").c_str());
  const double stock_taken = 3 * 1000000.0 - std::atof(first_cell("select sum(toko) from barang").c_str());
  const double cash = std::atof(first_cell("select saldo from kas where kode='KAS'").c_str());
  std::fprintf(stderr, "workstations %d sales %d failed %d stored %d distinct %d stock taken %.0f cash %.2f sum %.2f %s\n",
               all, saved, failed, stored, distinct, stock_taken, cash, total, first_failure.c_str());
  state.counters["sales"] = saved;
  state.counters["failed"] = failed;
  state.counters["sales_per_s"] = double(saved) / seconds;
  if (failed > 0) state.SkipWithError("a save failed");
  if (stored != saved || distinct != saved) state.SkipWithError("a sale was lost or a number used twice");
  if (stock_taken != saved * 3 * 2.0) state.SkipWithError("stock differs from the sales");
  if (std::abs(cash - total) > 0.01 * saved) state.SkipWithError("cash differs from the sales");
}

void BM_SaleWorkstations(benchmark::State& state) {
  jenisserver = "mysql5";
  username_program = "bench";  // the cashier every sale records
  const int seconds = bench_seconds();
  const int n = int(state.range(0)), all = 2 * n;  // the measured ones and the second load
  for (auto _ : state) {
    fresh_database(3);
    std::vector<std::shared_ptr<MysqlConnection>> ws;
    for (int i = 0; i < all; ++i) ws.push_back(connect());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int running = all, saved = 0, failed = 0;
    double total = 0;
    std::string first_failure;
    std::function<void(std::shared_ptr<MysqlConnection>)> jual = [&](std::shared_ptr<MysqlConnection> c) {
      if (std::chrono::steady_clock::now() >= until) return void(--running);
      satu_penjualan(c, 3, [&, c](bool ok, double jumlah, std::string kode) {
        if (ok) {
          ++saved, total += jumlah;
        } else if (++failed == 1) {
          first_failure = kode;
        }
        jual(c);
      });
    };
    for (auto& c : ws) jual(c);
    while (running > 0) g_main_context_iteration(nullptr, TRUE);
    periksa_penjualan(state, all, seconds, saved, failed, total, first_failure);
  }
}
BENCHMARK(BM_SaleWorkstations)->Arg(20)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_MariaDbSaleWorkstations(benchmark::State& state) {
  jenisserver = "mysql5";
  username_program = "bench";
  const int seconds = bench_seconds();
  const int all = 2 * int(state.range(0));
  for (auto _ : state) {
    fresh_database(3);
    const double jumlah = keranjang(3, "PJT-010126001")->penjualan.jumlah;  // every cart's amount
    vrbench::lantai::Jalan j;
    j.kasir = all;
    j.detik = seconds;
    j.dokumen = [](int, int) {
      return vrbench::lantai::Dokumen{"sale", "penjualan", [](const std::string& nomor) {
                                        return vrbench::batch_penjualan(*keranjang(3, nomor));
                                      }};
    };
    const vrbench::lantai::Hasil h = vrbench::lantai::jalankan(j);
    const int saved = h.simpan();
    periksa_penjualan(state, all, seconds, saved, h.gagal, saved * jumlah, h.gagal_pertama);
  }
}
BENCHMARK(BM_MariaDbSaleWorkstations)->Arg(20)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One workstation of the mixed benchmark: its kind of document, its form, its saves.
struct Stasiun {
  int jenis = 0;  // 0 sale, 1 purchase, 2 payment, 3 stock transfer, 4 cash transfer
  std::shared_ptr<MysqlConnection> c;
  std::unique_ptr<TambahPembelianChangeNotifier> beli;
  std::unique_ptr<TambahHutangChangeNotifier> bayar;
  std::unique_ptr<TambahMutasiBarangChangeNotifier> mutasi;
  std::unique_ptr<buku_kas::DokumenKas> kas;
  dokumen::Penyimpan penyimpan;
  int putaran = 0;
};

// The mixed benchmark's database: three items in both stocks, a second cash account, a supplier
// with one open invoice.
void siapkan_campuran() {
  fresh_database(3);
  run_direct("USE toko_1_3; UPDATE barang SET gudang=1000000; INSERT INTO kas (kode,nama,saldo) VALUES ('K2','BANK',0);"
             "INSERT INTO supplier (kode,nama,saldo_piutang) VALUES ('S1','Sumber',100000000000);"
             "INSERT INTO pembelian (kode,tanggal,supplier,jumlah,hutang,lunas,kode_kas) VALUES "
             "('PB',curdate(),'S1',100000000000,100000000000,'False','KAS')");
}

// The roads of the mixed benchmark, in the order of its workstations' kinds.
constexpr const char* kJalanCampuran[5] = {"sale", "purchase", "payment", "transfer", "cash"};

// What n workstations saving the five documents for `seconds` left: every document reported stored
// is there, and every balance, the invoice and the stock equal their documents.
void periksa_campuran(benchmark::State& state, int n, int seconds, const int (&saved)[5], int failed,
                      const std::string& first_failure) {
  auto angka = [](const std::string& sql) { return std::atof(first_cell(sql).c_str()); };
  auto hitung = [](const std::string& sql) { return std::atoi(first_cell(sql).c_str()); };
  const int stored[5] = {hitung("select count(*) from penjualan"), hitung("select count(*) from pembelian where kode<>'PB'"),
                         hitung("select count(*) from hutang"), hitung("select count(*) from mutasibarang"),
                         hitung("select count(*) from mutasikas")};
  bool whole = true;
  for (int j = 0; j < 5; ++j) whole = whole && stored[j] == saved[j];
  // every balance equals its documents
  const double kas = angka("select saldo from kas where kode='KAS'"), k2 = angka("select saldo from kas where kode='K2'");
  const double kas_dokumen =
      angka("select coalesce(sum(jumlah),0) from penjualan") - angka("select coalesce(sum(jumlah),0) from pembelian "
                                                                     "where kode<>'PB'") -
      angka("select coalesce(sum(jumlah),0) from hutang") +
      angka("select coalesce(sum(if(debet='KAS',rupiah,0))-sum(if(kredit='KAS',rupiah,0)),0) from mutasikas");
  const double k2_dokumen =
      angka("select coalesce(sum(if(debet='K2',rupiah,0))-sum(if(kredit='K2',rupiah,0)),0) from mutasikas");
  const double sisa = angka("select hutang from pembelian where kode='PB'");
  const double sisa_dokumen = 100000000000.0 - angka("select coalesce(sum(jumlah),0) from itemhutang");
  const double saldo_s1 = angka("select saldo_piutang from supplier where kode='S1'");
  const double saldo_s1_dokumen = 100000000000.0 - angka("select coalesce(sum(jumlah),0) from hutang");
  const double toko = angka("select sum(toko) from barang"), gudang = angka("select sum(gudang) from barang");
  const double toko_dokumen = 3000000.0 - angka("select coalesce(sum(qty_terima*isi),0) from itempenjualan") +
                              angka("select coalesce(sum(qty*isi),0) from itempembelian") +
                              angka("select coalesce(sum(qty*isi),0) from itemmutasi");
  const double gudang_dokumen = 3000000.0 - angka("select coalesce(sum(qty*isi),0) from itemmutasi");
  const bool sums_equal = std::abs(kas - kas_dokumen) < 0.005 && std::abs(k2 - k2_dokumen) < 0.005 &&
                          std::abs(sisa - sisa_dokumen) < 0.005 && std::abs(saldo_s1 - saldo_s1_dokumen) < 0.005 &&
                          toko == toko_dokumen && gudang == gudang_dokumen;
  std::fprintf(stderr,
               "workstations %d saved sale %d purchase %d payment %d transfer %d cash %d failed %d; stored %d/%d/%d/%d/%d;"
               " cash %.2f=%.2f bank %.2f=%.2f invoice %.2f=%.2f supplier %.2f=%.2f shop %.0f=%.0f warehouse %.0f=%.0f %s\n",
               n, saved[0], saved[1], saved[2], saved[3], saved[4], failed, stored[0], stored[1], stored[2], stored[3],
               stored[4], kas, kas_dokumen, k2, k2_dokumen, sisa, sisa_dokumen, saldo_s1, saldo_s1_dokumen, toko,
               toko_dokumen, gudang, gudang_dokumen, first_failure.c_str());
  state.counters["saves"] = saved[0] + saved[1] + saved[2] + saved[3] + saved[4];
  state.counters["failed"] = failed;
  state.counters["saves_per_s"] = state.counters["saves"] / seconds;
  for (int j = 0; j < 5; ++j) state.counters[std::string(kJalanCampuran[j]) + "_per_s"] = double(saved[j]) / seconds;
  if (failed > 0) state.SkipWithError("a save failed");
  if (!whole) state.SkipWithError("a document was lost");
  if (!sums_equal) state.SkipWithError("a balance or the stock differs from the documents");
}

void BM_MixedDocumentWorkstations(benchmark::State& state) {
  jenisserver = "mysql5";
  username_program = "bench";
  const bool dual = dual_stok;
  dual_stok = true;  // transfers move stock from the warehouse to the shop
  const int seconds = bench_seconds(), n = int(state.range(0));
  for (auto _ : state) {
    siapkan_campuran();
    std::vector<std::unique_ptr<Stasiun>> ws;
    for (int i = 0; i < n; ++i) {
      auto w = std::make_unique<Stasiun>();
      w->jenis = i % 5;
      w->c = connect();
      if (w->jenis == 1) w->beli = std::make_unique<TambahPembelianChangeNotifier>(sender_on(w->c));
      if (w->jenis == 2) w->bayar = std::make_unique<TambahHutangChangeNotifier>("hutang", "[baru]", sender_on(w->c));
      if (w->jenis == 3) w->mutasi = std::make_unique<TambahMutasiBarangChangeNotifier>(sender_on(w->c));
      ws.push_back(std::move(w));
    }
    for (auto& w : ws)
      tunggu([&] { return (!w->beli || !w->beli->isLoading()) && (!w->bayar || !w->bayar->isLoading()) &&
                          (!w->mutasi || !w->mutasi->isLoading()); });

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int running = n, failed = 0;
    int saved[5] = {0, 0, 0, 0, 0};
    double penjualan = 0;
    std::string first_failure;
    std::function<void(Stasiun&)> simpan = [&](Stasiun& w) {
      if (std::chrono::steady_clock::now() >= until) return void(--running);
      auto selesai = [&](const std::string& pesan) {
        if (pesan.empty()) {
          ++saved[w.jenis];
        } else {
          ++failed;
          if (first_failure.empty()) first_failure = pesan;
        }
        ++w.putaran;
        // the form's next document, with its new number, before the next save
        Stasiun* sw = &w;
        if (w.beli) w.beli->berikutnya();
        if (w.bayar) w.bayar->berikutnya();
        if (w.mutasi) w.mutasi->berikutnya();
        g_idle_add(
            [](gpointer p) -> gboolean {
              auto* pair = static_cast<std::pair<Stasiun*, std::function<void(Stasiun&)>*>*>(p);
              Stasiun& s = *pair->first;
              if ((s.beli && s.beli->isLoading()) || (s.bayar && s.bayar->isLoading()) ||
                  (s.mutasi && s.mutasi->isLoading()))
                return G_SOURCE_CONTINUE;
              (*pair->second)(s);
              delete pair;
              return G_SOURCE_REMOVE;
            },
            new std::pair<Stasiun*, std::function<void(Stasiun&)>*>(sw, &simpan));
      };
      switch (w.jenis) {
        case 0:
          satu_penjualan(w.c, 3, [&, selesai](bool ok, double jumlah, std::string kode) {
            if (ok) penjualan += jumlah;
            selesai(ok ? "" : kode);
          });
          return;
        case 1: {
          auto& m = *w.beli;
          vrbench::isi_pembelian(m);
          w.penyimpan.simpan(m, m.konteks, m.sender(), selesai);
          return;
        }
        case 2: {
          auto& m = *w.bayar;
          vrbench::isi_pembayaran(m);
          w.penyimpan.simpan(m, m.konteks, m.sender(), selesai);
          return;
        }
        case 3: {
          auto& m = *w.mutasi;
          vrbench::isi_mutasi(m);
          w.penyimpan.simpan(m, m.konteks, m.sender(), selesai);
          return;
        }
        default: {
          // a cash transfer, one way and then back: two cash rows in both orders
          vr::relay::run_request(
              w.c, {false, "SELECT KODE MUTASIKAS BARU", {"kode_baru"}}, {"bench"},
              [&, selesai](vr::relay::RequestOutcome out) {
                std::string nomor;
                try {
                  if (out.ok) nomor = nlohmann::json::parse(out.reply)["kode_baru"]["data"][0][0].get<std::string>();
                } catch (const std::exception&) {
                }
                if (nomor.empty()) return selesai(out.reply);
                w.kas = vrbench::dokumen_kas(buku_kas::mutasikas(), nomor, w.putaran % 2);
                w.penyimpan.simpan(*w.kas, dokumen::Konteks::sekarang(), sender_on(w.c), selesai);
              });
          return;
        }
      }
    };
    for (auto& w : ws) simpan(*w);
    while (running > 0) g_main_context_iteration(nullptr, TRUE);
    periksa_campuran(state, n, seconds, saved, failed, first_failure);
  }
  dual_stok = dual;
}
BENCHMARK(BM_MixedDocumentWorkstations)->Arg(20)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The mixed benchmark's document of workstation `kasir` (its kind, as the road's) in its turn
// `putaran`, its batch built by the workstation's form `f` where it has one.
vrbench::lantai::Dokumen dokumen_campuran(vrbench::FormLantai* f, int kasir, int putaran) {
  switch (kasir % 5) {
    case 0:
      return {"sale", "penjualan", [](const std::string& nomor) { return vrbench::batch_penjualan(*keranjang(3, nomor)); }};
    case 1: return {"purchase", "pembelian", [f](const std::string& nomor) { return f->pembelian(nomor); }};
    case 2: return {"payment", "hutang", [f](const std::string& nomor) { return f->pembayaran(true, nomor); }};
    case 3: return {"transfer", "mutasibarang", [f](const std::string& nomor) { return f->mutasi_barang(nomor); }};
    default:
      return {"cash", "mutasikas", [balik = putaran % 2 == 1](const std::string& nomor) {
                return dokumen::batch_simpan(*vrbench::dokumen_kas(buku_kas::mutasikas(), nomor, balik),
                                             dokumen::Konteks::sekarang());
              }};
  }
}

void BM_MariaDbMixedDocumentWorkstations(benchmark::State& state) {
  jenisserver = "mysql5";
  username_program = "bench";
  const bool dual = dual_stok;
  dual_stok = true;
  const int seconds = bench_seconds(), n = int(state.range(0));
  for (auto _ : state) {
    siapkan_campuran();
    // the workstations' forms, loaded as the road's before the time starts
    std::vector<std::unique_ptr<vrbench::FormLantai>> form(n);
    for (int i = 0; i < n; ++i) {
      using F = vrbench::FormLantai;
      if (i % 5 == 1) form[i] = std::make_unique<F>(std::initializer_list<F::Jenis>{F::beli});
      if (i % 5 == 2) form[i] = std::make_unique<F>(std::initializer_list<F::Jenis>{F::hutang});
      if (i % 5 == 3) form[i] = std::make_unique<F>(std::initializer_list<F::Jenis>{F::mutasi});
    }
    for (auto& f : form)
      if (f) tunggu([&] { return !f->memuat(); }), f->lantai();
    vrbench::lantai::Jalan j;
    j.kasir = n;
    j.detik = seconds;
    j.dokumen = [&form](int kasir, int putaran) { return dokumen_campuran(form[kasir].get(), kasir, putaran); };
    const vrbench::lantai::Hasil h = vrbench::lantai::jalankan(j);
    int saved[5];
    for (int k = 0; k < 5; ++k) saved[k] = h.disimpan.count(kJalanCampuran[k]) ? h.disimpan.at(kJalanCampuran[k]) : 0;
    periksa_campuran(state, n, seconds, saved, h.gagal, h.gagal_pertama);
  }
  dual_stok = dual;
}
BENCHMARK(BM_MariaDbMixedDocumentWorkstations)->Arg(20)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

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
