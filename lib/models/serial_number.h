// Serial numbers: a stored serial, a serial chosen in a picker, and a serial
// already entered in an open form.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// A serial chosen for an entry line, with the stock side it is taken from.
class SerialNumber_Lokasi {
 public:
  std::string sn;
  std::string lokasi;
};

// A serial already entered in an open form, handed to the serial picker.
class SnInputed {
 public:
  std::string sn;
  std::string lokasi;
  std::string kode_barang;
};

// One serial number; cells in the order of get_select_field_sn().
class SerialNumber {
 public:
  std::string kd_barang;
  std::string sn;
  std::string status;  // "READY STOK" in stock, "TERJUAL" sold
  std::string lokasi;  // "TOKO" or "GUDANG", any case
  std::string lokasi_before;
  std::string no_faktur;
  std::string update_terakhir;
  std::string ket;
  std::string jenistrx;
  std::string ukuran;
  std::string warna;
  std::string kd_cabang;  // mode "web" only
  int index = 0;          // position in the item editor's serial list
  bool selected = false;  // already entered in the open form

  static SerialNumber fromList(const nlohmann::json& row, const std::vector<SnInputed>& sn_inputed);
};
