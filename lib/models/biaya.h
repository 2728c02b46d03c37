// A cost type with its monthly budget and spending.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Biaya {
 public:
  std::string kode;
  std::string nama;
  std::string keterangan;
  double saldo = 0;  // monthly budget
  double realisasi = 0;             // spent this month
  double realisasi_bulan_lalu = 0;  // spent last month
  int persen_realisasi = 0;         // spending as a whole percentage of the budget
  int persen_realisasi_bulan_lalu = 0;

  // Cells: kode, nama, saldo, realisasi, realisasi_bulan_lalu, keterangan.
  static Biaya fromList(const nlohmann::json& row);
};
