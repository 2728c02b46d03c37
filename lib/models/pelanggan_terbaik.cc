/*
 * Builds a ranking entry from three cells; a null or short row leaves defaults.
 */
#include "models/pelanggan_terbaik.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

PelangganTerbaik PelangganTerbaik::fromList(const nlohmann::json& row) {
  PelangganTerbaik r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.nilai = cells::number(row, 2);
  return r;
}
