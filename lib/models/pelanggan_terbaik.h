// Dashboard: a customer or supplier with its figure.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class PelangganTerbaik {
 public:
  std::string kode;
  std::string nama;
  double nilai = 0;
  bool hover = false;

  // Cells: kode, nama, nilai.
  static PelangganTerbaik fromList(const nlohmann::json& row);
};
