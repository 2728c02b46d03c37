// A branch (outlet); cells in the order of get_select_field_cabang().
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Cabang {
 public:
  std::string kode;
  std::string nama;
  std::string alamat;
  std::string nonpwp;
  int index = 0;  // the branch's row in the item editor's per-branch tab
  bool selected = false;

  static Cabang fromList(const nlohmann::json& row);
};
