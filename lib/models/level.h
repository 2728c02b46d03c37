// An access level with its rights, one flag per right column.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Level {
 public:
  std::string kode;
  std::string nama;
  std::vector<bool> akses;  // the columns after kode and nama, in order

  static Level fromList(const nlohmann::json& row);
};
