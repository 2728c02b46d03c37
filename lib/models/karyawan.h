// A program user, and (mode "web") a user's branch assignment.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Cells 0 to 3 in field order; the web gateway's answer to
// "select_karyawan_di_cabang".
class Karyawan_Di_Cabang {
 public:
  std::string kode_karyawan;
  std::string kd_cabang;
  std::string telp;
  bool protected_ = false;  // the user may not be edited or deleted

  static Karyawan_Di_Cabang fromList(const nlohmann::json& row);
};

// Cells in the order of get_select_field_karyawan().
class Karyawan {
 public:
  std::string kode;
  std::string nama;
  std::string level;  // code of the access level
  std::string telp;
  std::string kd_cabang;
  bool selected = false;
  bool protected_ = false;

  // In mode "web" telp, kd_cabang and the protection come from the user's
  // branch assignments (the later one wins; protected once, protected).
  static Karyawan fromList(const nlohmann::json& row, const std::vector<Karyawan_Di_Cabang>& di_cabang);
};
