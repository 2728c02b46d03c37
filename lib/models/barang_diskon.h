// A quantity-tier price row of an item: with operator "Antara" the unit price
// `nilai` holds for quantities from `jum1` to `jum2` of the unit with factor `isi`.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Barang_Diskon {
 public:
  std::string kode;  // item code
  std::string operator_;  // the column "operator"
  std::string pilihan;
  std::string periode_mulai;
  std::string periode_sampai;
  std::string kode_barang;
  std::string nama_barang;
  std::string ada_periode;
  std::string global;
  std::string jenis_global;
  std::string satuan;
  double jum1 = 0;
  double jum2 = 0;
  double nilai = 0;
  double qty = 0;
  double harga = 0;
  double diskon = 0;
  double isi = 0;
  int index = -1;  // position in the item editor's tier list

  // 19 cells over barang_diskon, ordered by its column "no".
  static Barang_Diskon fromList(const nlohmann::json& row);
};
