// An item group within a category.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Golongan {
 public:
  std::string kode;
  std::string kategori;

  // Cells: kategori, kode ("select kategori,kode from golongan").
  static Golongan fromList(const nlohmann::json& row);
};
