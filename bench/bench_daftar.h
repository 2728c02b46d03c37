// What the document-list benchmarks share: a page loaded through the list engine, and the engine's
// statements for a page run straight on MariaDB (its own time, beside the engine's) on the direct
// connection of bench_relay.h.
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

// Loads page `page` of a document list through the engine (mode mysql5, the shared relay); true
// when it came with its 100 rows, else `hasil` says why.
bool muat_halaman(MasterDataChangeNotifier& m, int page, std::string& hasil);

// The statements of page `page` of `jenis`, one by one, once the list's lookups are loaded.
std::vector<std::string> perintah_halaman(const std::string& jenis, const MasterDataOpsi& opsi, int page);

// Runs the statements on `h` and drops the results (with FOUND_ROWS() after a SQL_CALC_FOUND_ROWS).
void jalankan(MYSQL* h, const std::vector<std::string>& sql);

// The two timings of a list page: page `page` loaded through the engine `m` (which first opens on
// page 1, its lookups coming with it; counter "recordsTotal"), and MariaDB's own time for the same
// statements of `jenis` on the program's account over TCP, as the relay reaches it (counter
// "statements"). A page that does not come with its 100 rows is reported as skipped.
void ukur_halaman(benchmark::State& state, MasterDataChangeNotifier& m, int page);
void ukur_halaman_mariadb(benchmark::State& state, const std::string& jenis, const MasterDataOpsi& opsi, int page);

}  // namespace vrbench
