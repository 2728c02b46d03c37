// Decoding a 5,000-row item reply into Barang records (items per second = rows).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "models/barang.h"

namespace {

// Sizes the reply and scales both items-per-second figures, so the built rows and the reported
// rate stay in step.
constexpr int kRows = 5000;

// A query reply as the relay sends it: one member with 5,000 item rows of 68 cells.
std::string item_reply() {
  nlohmann::json data = nlohmann::json::array();
  for (int r = 0; r < kRows; ++r) {
    nlohmann::json row = nlohmann::json::array();
    for (int c = 0; c < 68; ++c) {
      // Cells are text throughout, amounts and flags included. Values follow from the row number,
      // so each run decodes the same input: row 100 gets "BRG100100", "1100.50", "3.00" (100 % 97)
      // and "False".
      switch (c) {
        case 0: row.push_back("BRG" + std::to_string(100000 + r)); break;
        case 2: row.push_back("Kopi Bubuk Robusta " + std::to_string(r)); break;
        case 5: case 6: case 22: case 23: case 24: row.push_back(std::to_string(1000 + r) + ".50"); break;
        case 7: case 8: case 10: row.push_back(std::to_string(r % 97) + ".00"); break;
        case 14: case 15: row.push_back("2024-01-05"); break;
        case 19: case 20: case 21: case 59: case 60: case 61: case 65: row.push_back(r % 2 ? "True" : "False"); break;
        // Columns without a case of their own are empty when divisible by 3, otherwise "PCS": 9 is
        // empty, 11 is "PCS".
        default: row.push_back(c % 3 ? "PCS" : "");
      }
    }
    data.push_back(std::move(row));
  }
  nlohmann::json reply;
  // Each inner pair starts with a string, so nlohmann/json builds an object here rather than an
  // array.
  reply["barang"] = {{"draw", 0}, {"recordsTotal", kRows}, {"recordsFiltered", kRows}, {"data", data}};
  return reply.dump();
}

// Built once at namespace scope, which keeps their construction out of the timed loops.
const std::vector<StokDiCabang> kNoStock;
const std::vector<Hrgpergroup> kNoGroups;
const std::vector<Item_Barang> kNoParts;

void BM_DecodeItemRows(benchmark::State& state) {
  jenisserver = "mysql5";
  // Parsed before the loop, so only decoding is timed; `rows` refers into `reply`, which must
  // outlive it.
  const nlohmann::json reply = nlohmann::json::parse(item_reply());
  const auto& rows = reply["barang"]["data"];
  for (auto _ : state) {
    std::vector<Barang> list;
    // Avoids regrowing the vector inside the timing; the list's destruction still counts.
    list.reserve(rows.size());
    for (const auto& row : rows)
      list.push_back(Barang::fromList(row, kNoStock, "SEMUA", nullptr, kNoGroups, "", "", kNoParts));
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DecodeItemRows)->Unit(benchmark::kMillisecond);

// Parses the text anew in each iteration, so freeing the JSON tree is timed too. The list grows
// without a reserve, so the gap to BM_DecodeItemRows is not purely parsing.
void BM_ParseAndDecodeItemReply(benchmark::State& state) {
  jenisserver = "mysql5";
  const std::string text = item_reply();
  for (auto _ : state) {
    const nlohmann::json reply = nlohmann::json::parse(text);
    std::vector<Barang> list;
    for (const auto& row : reply["barang"]["data"])
      list.push_back(Barang::fromList(row, kNoStock, "SEMUA", nullptr, kNoGroups, "", "", kNoParts));
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseAndDecodeItemReply)->Unit(benchmark::kMillisecond);

}  // namespace
