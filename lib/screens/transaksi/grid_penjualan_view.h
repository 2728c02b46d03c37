// The line grid of the sale form: the shared line grid (grid_dokumen_view.h) with the sale's eight
// columns, showing the cart lines: each line's numbers in the shop's format, the size and colour
// after the name, the stock side (or the over-stock warning) in front of the quantity, and the
// cells a line does not let the cashier change (serials fix the quantity, zero-price items the
// price and discounts) read-only.
#pragma once

#include <vector>

#include "models/item_penjualan.h"
#include "screens/transaksi/form_dokumen.h"
#include "screens/transaksi/grid_dokumen_view.h"

class GridPenjualan : public GridDokumen {
 public:
  // ketik's column keys: "__QTY", "__HARGA", "__DISKON_PERSEN", "__DISKON_RUPIAH".
  using Aksi = GridDokumen::Aksi;

  explicit GridPenjualan(Aksi aksi);

  // Shows the lines, each marked over stock by `stok` (the cart's stock, one per line); the input
  // row only while not loading.
  void tampilkan(const std::vector<ItemPenjualan>& lines, const std::vector<form_dokumen::StokBaris>& stok,
                 bool loading, bool ppn_semua);
};
