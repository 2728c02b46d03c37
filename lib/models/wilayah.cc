/*
 * Reads provinces, cities and districts from rows by cell position. Cities and districts also
 * carry the codes of the regions above them, which tie the three levels together.
 */
#include "models/wilayah.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Provinsi Provinsi::fromList(const nlohmann::json& row) {
  Provinsi r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  return r;
}

Kota Kota::fromList(const nlohmann::json& row) {
  Kota r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  // cells 2 (kode_pos) and 4 (nama_provinsi) are not kept
  r.kode_provinsi = cells::text(row, 3);
  return r;
}

// Unlike a city row, the province code directly follows the parent code here.
Kecamatan Kecamatan::fromList(const nlohmann::json& row) {
  Kecamatan r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.kode_kabupaten = cells::text(row, 2);
  r.kode_provinsi = cells::text(row, 3);
  return r;
}
