// Reading a query reply with the rows of one result handed over as the text is read: the same
// verdict (ok, error, not JSON) and the same rows and other members as reading the whole tree,
// whatever shape the reply has.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/server.h"

namespace {

using json = nlohmann::json;

TEST(BalasanQuery, RowsReadWithTheTextMatchTheWholeTree) {
  struct Kasus {
    const char* nama;
    Reply reply;
  };
  auto teks = [](const char* t) { return Reply::answered(t, false); };
  const Kasus kasus[] = {
      {"rows of every length, escapes, other cells, a second result",
       teks(R"({"lap":{"draw":0,"recordsTotal":9,"recordsFiltered":4,"data":[["a","b\"c\\u00e9","\u0001"],)"
            R"(["a text longer than any short string","x","y","z"],[],["1",2,-3.5,null,true,["n",["m"]],{"o":[1]}],)"
            R"(["after","a","mixed","row"]]},"grup":{"data":[["g1","Satu"]]}})")},
      {"elements that are no rows", teks(R"({"lap":{"data":[null,"s",7,{"k":["v"]},["r"]]}})")},
      {"commas and brackets inside texts", teks(R"({"lap":{"data":[ ["a,b","],[" , "\"],["] ,["{\"data\":[1,2]}"],)"
                                                R"(["x"] ]},"z":{"data":[["not","these"]]}})")},
      {"no rows", teks(R"({"lap":{"recordsFiltered":0,"data":[ ]}})")},
      {"a second result with data first", teks(R"({"grup":{"data":[["g"]]},"lap":{"data":[["a"],["b"],["c"]]}})")},
      {"a row cut short in the middle", teks(R"({"lap":{"data":[["a"],["b",],["c"],["d"]]}})")},
      {"an empty element", teks(R"({"lap":{"data":[["a"],,["c"],["d"]]}})")},
      {"the name one level down is no result", teks(R"({"x":{"lap":{"data":[["q"]]}},"lap":{"draw":0}})")},
      {"data that is no array", teks(R"({"lap":{"data":"teks"}})")},
      {"cut short", teks(R"({"lap":{"data":[["a"],["b")")},
      {"trailing text", teks(R"({"lap":{"data":[["a"]]}} x)")},
      {"gateway error object", teks(R"({"error":"Query gagal","lap":{"data":[["a"]]}})")},
      {"no object", teks(R"([["a"]])")},
      {"empty", teks("")},
      {"failed request", Reply::failed("Relay tidak menjawab dalam 30 detik")},
  };
  for (const Kasus& k : kasus) {
    SCOPED_TRACE(k.nama);
    const BalasanQuery utuh(k.reply);
    json rows = json::array();
    const BalasanQuery sambil(k.reply, "lap", [&](const json& row) { rows.push_back(row); });
    EXPECT_EQ(sambil.ok(), utuh.ok());
    EXPECT_EQ(sambil.bukan_json(), utuh.bukan_json());
    EXPECT_EQ(sambil.error(), utuh.error());
    if (!utuh.ok()) {
      EXPECT_EQ(sambil.utuh(), json::object());
      continue;
    }
    json sisa = utuh.utuh();
    if (utuh.ada("lap") && sisa["lap"].contains("data") && sisa["lap"]["data"].is_array()) {
      EXPECT_EQ(rows, sisa["lap"]["data"]);
      sisa["lap"]["data"] = json::array();
    } else {
      EXPECT_EQ(rows, json::array());
    }
    EXPECT_EQ(sambil.utuh(), sisa);

    // Read in runs on several threads: the same rows in their places, the same rest.
    for (std::size_t bagian : {1u, 2u, 3u, 9u}) {
      SCOPED_TRACE(bagian);
      std::vector<json> tempat;
      const std::optional<BalasanQuery> sejajar = BalasanQuery::baca_sejajar(
          k.reply, "lap", bagian, [&](std::size_t n) { tempat.assign(n, nullptr); },
          [&](std::size_t i, const json& row) { tempat.at(i) = row; });
      EXPECT_EQ(sejajar.has_value(), utuh.ok() && utuh.ada("lap") && utuh.utuh()["lap"].contains("data") &&
                                         utuh.utuh()["lap"]["data"].is_array());
      if (!sejajar) continue;
      EXPECT_EQ(json(tempat), rows);
      EXPECT_EQ(sejajar->utuh(), sisa);
    }
  }
}

// A number request's answer: the first cell of the first row, "" when there is none; a result
// that is not there is an error naming it.
TEST(BalasanQuery, FirstCellOfANumberRequest) {
  const struct {
    const char* reply;
    const char* sel;
  } kasus[] = {
      {R"({"kode_baru":{"data":[["PJ-0007","x"],["lain"]]}})", "PJ-0007"},
      {R"({"kode_baru":{"data":[]}})", ""},
      {R"({"kode_baru":{"data":[[]]}})", ""},
      {R"({"kode_baru":{"data":[[null]]}})", ""},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.reply);
    EXPECT_EQ(BalasanQuery::dari_teks(k.reply).sel_pertama("kode_baru"), k.sel);
  }
  EXPECT_THROW(BalasanQuery::dari_teks(R"({"lain":{"data":[["1"]]}})").sel_pertama("kode_baru"), std::runtime_error);
}

}  // namespace
