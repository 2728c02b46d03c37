/*
 * Builds the two dashboard records from three-cell rows; the hover flags and the slice colour are
 * not in the row and keep their defaults.
 */
#include "models/barang_terlaris.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

BarangTerlaris BarangTerlaris::fromList(const nlohmann::json& row) {
  BarangTerlaris r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.terjual = cells::number(row, 2);
  return r;
}

BarangLimit BarangLimit::fromList(const nlohmann::json& row) {
  BarangLimit r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.stok = cells::number(row, 2);
  return r;
}
