/*
 * Fills a stock transfer's header from its row; its lines and serials are not loaded here.
 */
#include "models/mutasi_barang.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

MutasiBarang MutasiBarang::fromList(const nlohmann::json& row) {
  MutasiBarang r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.tanggal = cells::date(row, 1);
  // Each end is a branch followed by the side within it, source first.
  r.lokasi_cabang_dari = cells::text(row, 2);
  r.dari = cells::text(row, 3);
  r.lokasi_cabang_ke = cells::text(row, 4);
  r.ke = cells::text(row, 5);
  r.keterangan = cells::text(row, 6);
  r.operator_ = cells::text(row, 7);
  return r;
}
