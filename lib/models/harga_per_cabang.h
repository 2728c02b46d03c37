// Prices of one item in one branch.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class HargaPerCabang {
 public:
  std::string kode_barang;
  std::string kode_cabang;
  double harga_toko = 0, harga_partai = 0, harga_cabang = 0;
  double harga_toko2 = 0, harga_partai2 = 0, harga_cabang2 = 0;
  double harga_toko3 = 0, harga_partai3 = 0, harga_cabang3 = 0;
  double harga_toko4 = 0, harga_partai4 = 0, harga_cabang4 = 0;
  double hpp = 0;

  // 15 cells: kode_barang, kode_cabang, then the numbers in field order.
  static HargaPerCabang fromList(const nlohmann::json& row);
};
