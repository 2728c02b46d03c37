/*
 * Builds an access level whose list of rights grows with the row.
 */
#include "models/level.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Level Level::fromList(const nlohmann::json& row) {
  Level r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  // Cell 2 becomes akses[0] and cell 5 akses[3]; a non-array row gives no rights.
  if (row.is_array())
    for (std::size_t i = 2; i < row.size(); ++i) r.akses.push_back(cells::flag(row, i));
  return r;
}
