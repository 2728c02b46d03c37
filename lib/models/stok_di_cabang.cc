/*
 * Reads one item's shop and warehouse stock in a branch; a null row returns empty texts and zero
 * quantities.
 */
#include "models/stok_di_cabang.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

StokDiCabang StokDiCabang::fromList(const nlohmann::json& row) {
  StokDiCabang r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.kd_barang = cells::text(row, 1);
  r.kd_cabang = cells::text(row, 2);
  r.toko = cells::number(row, 3);
  r.gudang = cells::number(row, 4);
  return r;
}
