// A salesperson.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Sales {
 public:
  std::string kode;
  std::string nama;

  // Cells: kode, nama, alamat, telp (the last two are not kept).
  static Sales fromList(const nlohmann::json& row);
};
