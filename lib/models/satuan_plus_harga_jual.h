// A unit offered on an entry line, with its factor and its price on that line.
#pragma once

#include <string>

class SatuanPlusHargaJual {
 public:
  double isi = 0;  // base units per unit; 1 for unit 1
  double harga = 0;
  std::string satuan;

  static SatuanPlusHargaJual fromList(const std::string& satuan, double isi, double harga) {
    SatuanPlusHargaJual r;
    r.isi = isi;
    r.harga = harga;
    r.satuan = satuan;
    return r;
  }
};
