/*
 * Loads an item's price-group row, whose width depends on a global schema flag.
 */
#include "models/hrgpergroup.h"

#include <nlohmann/json.hpp>

#include "global/login_values.h"
#include "models/row.h"

Hrgpergroup Hrgpergroup::fromList(const nlohmann::json& row) {
  Hrgpergroup r;
  if (!cells::ada(row)) return r;
  const bool level4 = schema_price_level4;
  // A running index absorbs the optional columns: hrg_partai_1 is cell 5 with the fourth level and
  // 4 without, kodebarang cell 9 or 7.
  std::size_t i = 0;
  r.kdgrouphrg = cells::text(row, i++);
  r.hrg_toko_1 = cells::number(row, i++);
  r.hrg_toko_2 = cells::number(row, i++);
  r.hrg_toko_3 = cells::number(row, i++);
  if (level4) r.hrg_toko_4 = cells::number(row, i++);
  r.hrg_partai_1 = cells::number(row, i++);
  r.hrg_partai_2 = cells::number(row, i++);
  r.hrg_partai_3 = cells::number(row, i++);
  if (level4) r.hrg_partai_4 = cells::number(row, i++);
  r.kodebarang = cells::text(row, i);
  return r;
}
