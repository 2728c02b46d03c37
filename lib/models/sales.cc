/*
 * Reads a salesperson's code and name from cells 0 and 1.
 */
#include "models/sales.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Sales Sales::fromList(const nlohmann::json& row) {
  Sales r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  return r;
}
