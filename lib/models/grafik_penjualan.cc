/*
 * Builds one chart point, a label and its amount, from a two-cell row.
 */
#include "models/grafik_penjualan.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

GrafikPenjualan GrafikPenjualan::fromList(const nlohmann::json& row) {
  GrafikPenjualan r;
  r.bulan = cells::text(row, 0);
  r.jumlah = cells::number(row, 1);
  return r;
}
