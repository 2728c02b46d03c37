/*
 * Builds an item group from a row whose category comes before its code.
 */
#include "models/golongan.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Golongan Golongan::fromList(const nlohmann::json& row) {
  Golongan r;
  r.kategori = cells::text(row, 0);
  r.kode = cells::text(row, 1);
  return r;
}
