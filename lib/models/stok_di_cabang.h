// Stock of one item in one branch (mode "web").
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class StokDiCabang {
 public:
  std::string kode;  // the row's own key
  std::string kd_barang;
  std::string kd_cabang;
  double toko = 0;
  double gudang = 0;

  // 5 cells in field order.
  static StokDiCabang fromList(const nlohmann::json& row);
};
