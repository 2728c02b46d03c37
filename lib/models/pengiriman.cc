/*
 * Reads a courier's code from cell 0; `selected` stays false.
 */
#include "models/pengiriman.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Pengiriman Pengiriman::fromList(const nlohmann::json& row) {
  Pengiriman r;
  r.kode = cells::text(row, 0);
  return r;
}
