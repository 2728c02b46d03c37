/*
 * Builds a package component from a joined row, keeping the package's code apart from the
 * component's own.
 */
#include "models/item_barang.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Item_Barang Item_Barang::fromList(const nlohmann::json& row) {
  Item_Barang r;
  if (!cells::ada(row)) return r;
  // cells 0 and 1 (kdbuat, tglbuat) and 9 (harga_jual) are not kept
  r.kode = cells::text(row, 2);
  r.kode_barang = cells::text(row, 3);
  r.nama_barang = cells::text(row, 4);
  r.satuan = cells::text(row, 5);
  r.qty = cells::number(row, 6);
  r.harga = cells::number(row, 7);
  r.hpp = cells::number(row, 8);
  // A stock of 0 may also mean that the query did not load it.
  r.stok_toko = cells::number(row, 10);
  r.stok_gudang = cells::number(row, 11);
  return r;
}
