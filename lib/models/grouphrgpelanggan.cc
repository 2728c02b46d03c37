/*
 * Builds a price group and derives its kind from the sign of its code.
 */
#include "models/grouphrgpelanggan.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Grouphrgpelanggan Grouphrgpelanggan::fromList(const nlohmann::json& row) {
  Grouphrgpelanggan r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  // A rejected row returns earlier and keeps 0 in both positions.
  r.posisi1 = -1;
  r.posisi2 = -1;
  r.jenis = cells::number(row, 0) < 0 ? "AGEN" : "PELANGGAN";
  return r;
}
