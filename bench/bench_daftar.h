// What the list benchmarks share: a page loaded through the list engine, and the engine's
// statements for a page run straight on MariaDB (its own time, beside the engine's).
//
// A list shows its page before its count and sums: `part` 0 measures a load until the page shows
// (the engine) or the page's statements alone (MariaDB); `part` 1 until the count and sums are in
// too (the engine) or every statement of the load one after the other (MariaDB).
#pragma once

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <string>
#include <vector>

#include "bench_relay.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

namespace vrbench {

// The list engine's options as a document list opens: this month (`period` 0) or all dates (1).
MasterDataOpsi opsi_periode(long period);

// Loads page `page` of a list through the engine (mode mysql5, the shared relay) and waits for the
// whole load; true when it came with its 100 rows, else `hasil` says why. `tampil`, when given,
// receives the seconds until the page showed.
bool muat_halaman(MasterDataChangeNotifier& m, int page, std::string& hasil, double* tampil = nullptr);

// The statements of page `page` of `jenis`, one by one, once the list's lookups are loaded: the
// page's own, then (`dengan_hitung`) its count and sums.
std::vector<std::string> perintah_halaman(const std::string& jenis, const MasterDataOpsi& opsi, int page,
                                          bool dengan_hitung);

// Runs the statements on `h` and drops the results (with FOUND_ROWS() after a SQL_CALC_FOUND_ROWS).
void jalankan(MYSQL* h, const std::vector<std::string>& sql);

// The two timings of a list page, `part` as above: page `page` loaded through the engine `m`
// (which first opens on page 1, its lookups coming with it; manual time, counter "recordsTotal"),
// and MariaDB's own time for the same statements of `jenis` on the program's account over TCP, as
// the relay reaches it (counter "statements"). A page that does not come with its 100 rows is
// reported as skipped.
void ukur_halaman(benchmark::State& state, MasterDataChangeNotifier& m, int page, long part);
void ukur_halaman_mariadb(benchmark::State& state, const std::string& jenis, const MasterDataOpsi& opsi, int page,
                          long part);

// The cases of a list-page benchmark, in milliseconds: pages 1 and 100 ("page"), this month and
// all dates ("period" 0 and 1), the page shown or the load complete ("part" 0 or 1, `part`); with
// `jenis` kinds of document in one list, a first argument "kind" from 0 to `jenis` - 1. A file
// registers its benchmark twice, part 0 and part 1, under the same name: a complete load over
// every date takes about half a second, so one repetition would be one load, and the median of
// three single loads moves with every passing peak of a shared machine; part 1 runs each
// repetition for at least kLengkapDetik seconds instead.
constexpr double kLengkapDetik = 2.0;
void kasus_halaman(benchmark::internal::Benchmark* b, long part, long jenis = 0);

}  // namespace vrbench
