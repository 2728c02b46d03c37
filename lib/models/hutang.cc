/*
 * Fills a payables payment from its row; the invoices it settles are not loaded here.
 */
#include "models/hutang.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Hutang Hutang::fromList(const nlohmann::json& row) {
  Hutang r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.tanggal = cells::date(row, 1);
  r.supplier = cells::text(row, 2);
  // The position jumps from 2 to 4 to pass over the address.
  r.jumlah = cells::number(row, 4);
  r.kode_kas = cells::text(row, 5);
  r.ket = cells::text(row, 6);
  r.operator_ = cells::text(row, 7);
  r.lokasi_cabang = cells::text(row, 8);
  return r;
}
