#include "bench_daftar.h"

#include <ctime>
#include <stdexcept>

#include "bench_relay.h"
#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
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

bool muat_halaman(MasterDataChangeNotifier& m, int page, std::string& hasil) {
  hasil.clear();
  m.generateEmployeeList(m.keycari_by, page, m.per_halaman, [&](const std::string& h) { hasil = h; });
  pump_until([&] { return !hasil.empty(); });
  if (hasil != "OK") return false;
  const auto rows = m.jenis<JenisDokumenData>().jumlah_record();
  if (rows == 100) return true;
  hasil = "page " + std::to_string(page) + " came with " + std::to_string(rows) + " rows, not 100";
  return false;
}

std::vector<std::string> perintah_halaman(const std::string& jenis, const MasterDataOpsi& opsi, int page) {
  MasterDataChangeNotifier m(jenis, opsi);
  std::string hasil;
  if (!muat_halaman(m, 1, hasil)) throw std::runtime_error(hasil);  // lookups loaded: the batch is the page alone
  const BatchList b = m.buat_batch(m.keycari_by, page, m.per_halaman);
  std::vector<std::string> out;
  for (std::size_t from = 0;;) {
    const std::size_t at = b.perintah.find(';', from);
    out.push_back(b.perintah.substr(from, at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

void jalankan(MYSQL* h, const std::vector<std::string>& sql) {
  auto baca = [h](const std::string& q) {
    if (mysql_real_query(h, q.data(), q.size())) throw std::runtime_error(mysql_error(h));
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  };
  for (const auto& q : sql) {
    baca(q);
    if (q.find("SQL_CALC_FOUND_ROWS") != std::string::npos) baca("SELECT FOUND_ROWS()");
  }
}

void ukur_halaman(benchmark::State& state, MasterDataChangeNotifier& m, int page) {
  std::string hasil;
  if (!muat_halaman(m, 1, hasil)) state.SkipWithError(hasil.c_str());
  for (auto _ : state) {
    if (!muat_halaman(m, page, hasil)) {
      state.SkipWithError(hasil.c_str());
      break;
    }
  }
  state.counters["recordsTotal"] = static_cast<double>(m.recordsTotal);
}

void ukur_halaman_mariadb(benchmark::State& state, const std::string& jenis, const MasterDataOpsi& opsi, int page) {
  const auto sql = perintah_halaman(jenis, opsi, page);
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

}  // namespace vrbench
