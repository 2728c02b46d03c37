/*
 * Times list pages in two ways: through the list engine, by pumping the main context until its
 * callback reports, and as plain SQL on a direct MariaDB connection. The SQL side takes its text
 * from the engine's own batch, so both sides run the same page query. Both rest on muat_halaman,
 * which ukur_halaman times and perintah_halaman calls once before it builds the batch. A load goes
 * through the relay, so that must be serving first.
 */
#include "bench_daftar.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "bench_relay.h"
#include "global/global.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace vrbench {

MasterDataOpsi opsi_periode(long period) {
  namespace tp = transaksi_penjualan;
  if (period) return {.tgl_mulai = tp::tanpa_batas(), .tgl_akhir = tp::tanpa_batas()};
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return {.tgl_mulai = tp::baca_tanggal(begin_day(now)), .tgl_akhir = tp::baca_tanggal(last_day(now))};
}

bool muat_halaman(MasterDataChangeNotifier& m, int page, std::string& hasil, double* tampil) {
  using clock = std::chrono::steady_clock;
  // Both waits below test this string, and callers reuse it: an "OK" left from the last load would
  // end them at once.
  hasil.clear();
  const auto mulai = clock::now();
  // Set before the request, so that the first wait cannot mistake an idle flag for a page already
  // shown.
  m._isLoading = true;  // as a screen's reload starts
  m.generateEmployeeList(m.keycari_by, page, m.per_halaman, [&](const std::string& h) { hasil = h; });
  pump_until([&] { return !m.isLoading() || !hasil.empty(); });
  if (tampil) *tampil = std::chrono::duration<double>(clock::now() - mulai).count();
  pump_until([&] { return !hasil.empty(); });
  if (hasil != "OK") return false;
  const auto rows = m.jenis<JenisDaftar>().jumlah_baris();
  // With 100 rows to a page, page 100 is rows 9,901 to 10,000, so the chosen period must hold at
  // least 10,000 documents.
  if (rows == 100) return true;
  hasil = "page " + std::to_string(page) + " came with " + std::to_string(rows) + " rows, not 100";
  return false;
}

std::vector<std::string> perintah_halaman(const std::string& jenis, const MasterDataOpsi& opsi, int page,
                                          bool dengan_hitung) {
  MasterDataChangeNotifier m(jenis, opsi);
  std::string hasil;
  if (!muat_halaman(m, 1, hasil)) throw std::runtime_error(hasil);  // lookups loaded: the batch is the page alone
  const BatchList b = m.buat_batch(m.keycari_by, page, m.per_halaman);
  std::vector<std::string> out;
  auto pisah = [&out](const std::string& perintah) {
    // "A;B" gives "A" (from 0 to the semicolon), then "B": with no further semicolon, substr cuts
    // the huge length down to the rest. An empty text adds nothing.
    for (std::size_t from = 0; !perintah.empty();) {
      const std::size_t at = perintah.find(';', from);
      out.push_back(perintah.substr(from, at - from));
      if (at == std::string::npos) return;
      from = at + 1;
    }
  };
  pisah(b.perintah);
  if (dengan_hitung) pisah(b.perintah_hitung);
  return out;
}

void jalankan(MYSQL* h, const std::vector<std::string>& sql) {
  auto baca = [h](const std::string& q) {
    if (mysql_real_query(h, q.data(), q.size())) throw std::runtime_error(mysql_error(h));
    // A result set must be fetched before the connection takes its next query; statements without
    // one return null here.
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  };
  for (const auto& q : sql) {
    baca(q);
    // FOUND_ROWS() refers to the SELECT just before it on the same connection, so nothing may run
    // in between.
    if (q.find("SQL_CALC_FOUND_ROWS") != std::string::npos) baca("SELECT FOUND_ROWS()");
  }
}

void ukur_halaman(benchmark::State& state, MasterDataChangeNotifier& m, int page, long part) {
  using clock = std::chrono::steady_clock;
  std::string hasil;
  // Keeps the lookups out of the timings. After SkipWithError the loop below runs no iteration.
  if (!muat_halaman(m, 1, hasil)) state.SkipWithError(hasil.c_str());
  for (auto _ : state) {
    double tampil = 0;
    const auto mulai = clock::now();
    if (!muat_halaman(m, page, hasil, &tampil)) {
      state.SkipWithError(hasil.c_str());
      break;
    }
    // For part 0 the count and sums are still awaited, so they cannot run into the next iteration,
    // but their time is left out.
    state.SetIterationTime(part ? std::chrono::duration<double>(clock::now() - mulai).count() : tampil);
  }
  state.counters["recordsTotal"] = static_cast<double>(m.recordsTotal);
}

void ukur_halaman_mariadb(benchmark::State& state, const std::string& jenis, const MasterDataOpsi& opsi, int page,
                          long part) {
  const auto sql = perintah_halaman(jenis, opsi, page, part != 0);
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(h, "127.0.0.1", program_user().c_str(), program_password().c_str(), "toko_1_3", db_port(),
                          nullptr, 0)) {
    state.SkipWithError(mysql_error(h));
    mysql_close(h);
    return;
  }
  try {
    for (auto _ : state) jalankan(h, sql);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.counters["statements"] = static_cast<double>(sql.size());
  mysql_close(h);
}

void kasus_halaman(benchmark::internal::Benchmark* b, long part, long jenis) {
  if (jenis > 0) b->ArgNames({"kind", "page", "period", "part"});
  else b->ArgNames({"page", "period", "part"});
  // The maximum gives a list without kinds one pass: jenis 0 makes 1 x 2 x 2 = 4 cases, jenis 2
  // makes 8.
  for (long kind = 0; kind < std::max(jenis, 1L); ++kind)
    for (long period : {0, 1})
      for (long page : {1, 100}) {
        if (jenis > 0) b->Args({kind, page, period, part});
        else b->Args({page, period, part});
      }
  if (part) b->MinTime(kLengkapDetik);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace vrbench
