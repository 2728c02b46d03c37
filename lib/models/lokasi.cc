/*
 * Builds a map place, leaving the position unset unless both coordinates parse.
 */
#include "models/lokasi.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Lokasi Lokasi::fromList(const nlohmann::json& row) {
  Lokasi r;
  if (!cells::ada(row)) return r;
  r.nama = cells::text(row, 0);
  const std::string s = cells::text(row, 1);
  const auto koma = s.find(',');
  if (koma == std::string::npos) return r;
  // Text from a second comma on is ignored: "1.5,2.5,9" has commas at 3 and 7, so the longitude is
  // the 3 characters between.
  const auto koma2 = s.find(',', koma + 1);
  const auto lat = cells::desimal(s.substr(0, koma));
  const auto lng = cells::desimal(s.substr(koma + 1, koma2 == std::string::npos ? std::string::npos : koma2 - koma - 1));
  if (lat && lng) r.lokasi = LatLng{*lat, *lng};
  return r;
}
