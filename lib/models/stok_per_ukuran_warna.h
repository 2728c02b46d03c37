// Stock of one item in one size and colour.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/barang_inputed.h"
#include "models/serial_number.h"

class Stok_Per_Ukuran_Warna {
 public:
  std::string kode_barang;
  std::string ukuran;
  std::string warna;
  std::string gambar;
  std::string kd_cabang;  // mode "web" only
  double toko = 0;
  double gudang = 0;
  double harga = 0;
  double toko_di_form = 0, gudang_di_form = 0;  // what the open form holds, taken off `toko` and `gudang`
  std::vector<SerialNumber_Lokasi> sn_terpilih;  // serials chosen for this size and colour
  int index = -1;                                // position in the item editor's list

  // Cells: kode_barang, ukuran, warna, toko, gudang, harga, gambar, and
  // kd_cabang in mode "web". Quantities of the same item, size and colour
  // already entered in the open form are subtracted from the stock.
  static Stok_Per_Ukuran_Warna fromList(const nlohmann::json& row, const std::vector<BarangInputed>& barang_inputed);
};
