// The benchmark programs' main: Google Benchmark's own, plus two things scripts/bench-table.sh needs.
//
// With VR_BENCH_RESULTS naming a file, every case's runs are appended to it as they finish, one JSON
// object a line, written out at once (instead of the console's table): a process that dies in a
// later case leaves the cases before it readable, and the script knows which case it died in.
// A line holds: name, family, run_type ("iteration" or "aggregate"), aggregate_name, error,
// error_message, iterations, real_time and cpu_time (per iteration, in time_unit), time_unit,
// label, repetition_index and counters.
//
// An exception that leaves a benchmark ends the process as before, but says what it was on standard
// error first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const char* satuan(benchmark::TimeUnit u) {
  switch (u) {
    case benchmark::kNanosecond: return "ns";
    case benchmark::kMicrosecond: return "us";
    case benchmark::kMillisecond: return "ms";
    case benchmark::kSecond: return "s";
  }
  return "ns";
}

class BarisReporter : public benchmark::BenchmarkReporter {
 public:
  explicit BarisReporter(std::FILE* out) : out_(out) {}
  ~BarisReporter() override { std::fclose(out_); }

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      nlohmann::json j = {
          {"name", r.benchmark_name()},
          {"family", r.run_name.function_name},
          {"run_type", r.run_type == Run::RT_Aggregate ? "aggregate" : "iteration"},
          {"aggregate_name", r.aggregate_name},
          {"error", r.error_occurred},
          {"error_message", r.error_message},
          {"iterations", r.iterations},
          {"real_time", r.GetAdjustedRealTime()},
          {"cpu_time", r.GetAdjustedCPUTime()},
          {"time_unit", satuan(r.time_unit)},
          {"label", r.report_label},
          {"repetition_index", r.repetition_index},
      };
      nlohmann::json counters = nlohmann::json::object();
      for (const auto& [name, c] : r.counters) counters[name] = c.value;
      j["counters"] = std::move(counters);
      const std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
      std::fwrite(line.data(), 1, line.size(), out_);
    }
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
};

[[noreturn]] void keluar_tanpa_tangkap() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      std::fprintf(stderr, "uncaught exception: %s\n", x.what());
    } catch (...) {
      std::fprintf(stderr, "uncaught exception\n");
    }
  }
  std::fflush(stderr);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(keluar_tanpa_tangkap);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::unique_ptr<benchmark::BenchmarkReporter> baris;
  if (const char* path = std::getenv("VR_BENCH_RESULTS"); path && *path) {
    std::FILE* f = std::fopen(path, "a");
    if (!f) {
      std::perror(path);
      return 1;
    }
    baris = std::make_unique<BarisReporter>(f);
  }
  benchmark::RunSpecifiedBenchmarks(baris.get());
  benchmark::Shutdown();
  return 0;
}
