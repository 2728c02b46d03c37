// Reading a 10,000-row x 24-column customer sheet and building its insert batch: what "Open excel
// file" and "Import" cost before anything goes over the wire. Target: under 1 s together.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <xlsxwriter.h>

#include <string>

#include "import-data/import_xls_change_notifier.h"
#include "import-data/kolom_import.h"

namespace {

// The sheet is written once, on the first call, and later calls return the same path. Both
// benchmarks call this ahead of their loops, so writing the workbook is never timed.
const std::string& sheet_file() {
  static const std::string path = [] {
    gchar* dir = g_dir_make_tmp("vr-import-bench-XXXXXX", nullptr);
    std::string p = std::string(dir) + "/pelanggan.xlsx";
    g_free(dir);
    lxw_workbook* wb = workbook_new(p.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const auto& kolom = kolom_import::pelanggan();
    // Row 0 holds the captions, so the data rows start at 1.
    for (std::size_t c = 0; c < kolom.size(); ++c) worksheet_write_string(ws, 0, lxw_col_t(c), kolom[c].caption, nullptr);
    for (int r = 1; r <= 10000; ++r) {
      for (std::size_t c = 0; c < kolom.size(); ++c) {
        // Columns 17 to 21 get numeric cells, the others text; row 1, column 17 holds 1 * 1000.5 +
        // 17 = 1017.5.
        if (c >= 17 && c <= 21)
          worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), r * 1000.5 + double(c), nullptr);
        else {
          // Quotes, a semicolon and a backslash, all special in SQL, go into every text cell.
          const std::string v = std::string(kolom[c].kolom) + " '" + std::to_string(r) + "'; Jl. Merdeka \\ " +
                                std::to_string(c);
          worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.c_str(), nullptr);
        }
      }
    }
    // Closing is what writes the xlsx file to disk and frees the workbook, so the path is readable
    // only afterwards.
    workbook_close(wb);
    return p;
  }();
  return path;
}

void BM_ImportReadAndBatch(benchmark::State& state) {
  const std::string& path = sheet_file();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new notifier per pass keeps rows of the previous pass out of the batch.
    Import_XlsChangeNotifier n("pelanggan");
    n.terima(baca_events(path), nullptr);
    std::vector<int> skip;
    const std::string batch = n.buat_batch(skip);
    bytes = batch.size();
    benchmark::DoNotOptimize(batch.data());
  }
  state.counters["batch_bytes"] = double(bytes);
}
BENCHMARK(BM_ImportReadAndBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Subtracting this time from BM_ImportReadAndBatch leaves roughly the cost of terima and
// buat_batch.
void BM_ImportReadOnly(benchmark::State& state) {
  const std::string& path = sheet_file();
  for (auto _ : state) benchmark::DoNotOptimize(baca_events(path));
}
BENCHMARK(BM_ImportReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
