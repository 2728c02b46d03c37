// Number requests against the private test MariaDB (scripts/test-db.sh start DIR PORT, then
// VR_TEST_DB_PORT=PORT benchmarks --benchmark_filter=NumberRequest).
//
//   BM_NumberRequest/<held>: one sales number request through the relay's runner (mode "mysql5")
//     while <held> numbers of the day (0, 20, 300) are held by the open forms of other
//     workstations. The number it gets is given back after each request, untimed, so that every
//     request finds the same numbers held. A request costs the same whatever is held.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

#include "bench_dokumen.h"
#include "global/config.h"
#include "global/relay/kode_baru.h"
#include "global/relay/statement_runner.h"

namespace {

using vrbench::connect;
using vrbench::run_direct;
using vrbench::tunggu;

void BM_NumberRequest(benchmark::State& state) {
  jenisserver = "mysql5";
  const int held = int(state.range(0));
  const std::string stem = "PJT-" + vr::relay::Today::local().ddMMyy;
  vrbench::fresh_database(1);
  std::string isi = "update setup_perusahaan set kd_penjualan_toko='PJT'";
  if (held > 0)
    isi += ";insert into request_faktur_penjualan (kode,tanggal,operator,hid,stasiun) select concat('" + stem +
           "',lpad(seq,3,'0')),curdate(),'kasir2','P2P',concat('stasiun-',seq) from seq_1_to_" + std::to_string(held);
  run_direct("USE toko_1_3;" + isi);
  auto c = connect();
  auto minta = [&c]() -> std::string {
    std::optional<vr::relay::RequestOutcome> out;
    vr::relay::run_request(c, {false, "SELECT KODE PENJUALAN BARU", {"kodebaru"}}, {"kasir1"},
                           [&](vr::relay::RequestOutcome o) { out = std::move(o); });
    tunggu([&] { return out.has_value(); });
    if (!out->ok) throw std::runtime_error(out->reply);
    return nlohmann::json::parse(out->reply)["kodebaru"]["data"][0][0].get<std::string>();
  };
  // the series' first request reads the day's numbers once: not what is measured
  run_direct("USE toko_1_3;delete from request_faktur_penjualan where kode='" + minta() + "'");
  std::string next = std::to_string(held + 1);
  next.insert(0, next.size() < 3 ? 3 - next.size() : 0, '0');
  for (auto _ : state) {
    const std::string kode = minta();
    state.PauseTiming();
    if (kode != stem + next) state.SkipWithError(("unexpected number " + kode).c_str());
    run_direct("USE toko_1_3;delete from request_faktur_penjualan where kode='" + kode + "'");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NumberRequest)->Arg(0)->Arg(20)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
