// A long cart for the sale form's window tests and benchmarks: `n` lines of items that need no
// database ("X0", "X1", ... at 1,000 each, 1,000 in stock), added as a scan adds them.
#pragma once

#include <string>

#include "screens/transaksi/tambah_penjualan.h"

inline void isi_keranjang(TambahPenjualanChangeNotifier& m, layar_penjualan::Layar& l, int n) {
  for (int i = 0; i < n; ++i) {
    Barang b;
    b.kode = "X" + std::to_string(i);
    b.nama = "Barang X" + std::to_string(i);
    b.satuan = "PCS";
    b.harga_toko = 1000;
    b.toko = 1000;
    layar_penjualan::tambah_barang(m, l, b, kPenjualanToko);
  }
  m.notify();
}
