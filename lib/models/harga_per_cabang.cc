/*
 * Loads an item's branch prices, filling the number fields through a table of pointers.
 */
#include "models/harga_per_cabang.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

HargaPerCabang HargaPerCabang::fromList(const nlohmann::json& row) {
  HargaPerCabang r;
  if (!cells::ada(row)) return r;
  r.kode_barang = cells::text(row, 0);
  r.kode_cabang = cells::text(row, 1);
  // The table order is the cell order: harga_toko takes cell 2 and hpp cell 14, so a moved entry
  // shifts prices into wrong fields.
  double* angka[] = {&r.harga_toko,  &r.harga_partai,  &r.harga_cabang,  &r.harga_toko2, &r.harga_partai2,
                     &r.harga_cabang2, &r.harga_toko3, &r.harga_partai3, &r.harga_cabang3, &r.harga_toko4,
                     &r.harga_partai4, &r.harga_cabang4, &r.hpp};
  std::size_t i = 2;
  for (double* a : angka) *a = cells::number(row, i++);
  return r;
}
