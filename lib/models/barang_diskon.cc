/*
 * Turns one row of cells into a price-tier record by fixed cell position, so the reads must follow
 * the column order of the query that supplies the row.
 */
#include "models/barang_diskon.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Barang_Diskon Barang_Diskon::fromList(const nlohmann::json& row) {
  Barang_Diskon r;
  // A row that cells::ada rejects yields the default record, with index -1; accepted rows leave
  // index at -1 too.
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.operator_ = cells::text(row, 1);
  r.jum1 = cells::number(row, 2);
  r.jum2 = cells::number(row, 3);
  r.pilihan = cells::text(row, 4);
  r.nilai = cells::number(row, 5);
  r.periode_mulai = cells::date(row, 6);
  r.periode_sampai = cells::date(row, 7);
  r.kode_barang = cells::text(row, 8);
  r.qty = cells::number(row, 9);
  r.harga = cells::number(row, 10);
  r.nama_barang = cells::text(row, 11);
  r.ada_periode = cells::text(row, 12);
  r.diskon = cells::number(row, 13);
  r.global = cells::text(row, 14);
  r.jenis_global = cells::text(row, 15);
  r.isi = cells::number(row, 16);
  r.satuan = cells::text(row, 17);
  // cell 18 (the row's "no") only orders the rows
  return r;
}
