// A courier, as ticked in the settings screen.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Pengiriman {
 public:
  std::string kode;
  bool selected = false;

  // Cells: kode.
  static Pengiriman fromList(const nlohmann::json& row);
};
