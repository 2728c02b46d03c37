// A quantity already entered in an open form; the item search subtracts it
// from the stock it shows and marks the item.
#pragma once

#include <string>

class BarangInputed {
 public:
  std::string kode;
  std::string lokasi;  // "TOKO" or "GUDANG", any case
  std::string ukuran;
  std::string warna;
  double qty = 0;  // in base units
};
