#include "models/item_penjualan.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

// Rebuilds a sale line from its stored row. Tier prices, units, serials and package components are
// not in the row and stay unset.
ItemPenjualan ItemPenjualan::fromList(const nlohmann::json& row) {
  ItemPenjualan r;
  if (!cells::ada(row)) return r;
  using cells::number, cells::text;
  r.kode = text(row, 0);
  r.kode_barang = text(row, 1);
  r.nama_barang = text(row, 2);
  r.satuan = text(row, 3);
  r.qty = number(row, 4);
  r.harga_normal = number(row, 5);
  // The row carries one unit price, so the normal price and the price in effect start out equal.
  r.harga = r.harga_normal;
  r.diskon_persen = number(row, 6);
  r.diskon_rp = number(row, 7);
  r.subtotal = number(row, 8);
  r.qty_terima = number(row, 9);
  r.isi = number(row, 10);
  r.hpp = number(row, 11);
  r.ukuran = text(row, 12);
  r.warna = text(row, 13);
  r.lokasi = text(row, 14, r.lokasi);
  return r;
}
