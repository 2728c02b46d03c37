// Dashboard: one monthly point of the sales chart.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class GrafikPenjualan {
 public:
  std::string bulan;  // label
  double jumlah = 0;

  // Cells: bulan, jumlah.
  static GrafikPenjualan fromList(const nlohmann::json& row);
};
