// A customer's place on the map.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct LatLng {
  double latitude = 0;
  double longitude = 0;
};

class Lokasi {
 public:
  std::string nama;
  std::optional<LatLng> lokasi;  // none when the stored text is no "lat,lng"
  bool selected = false;         // the map picker's choice

  // Cells: nama, the stored location text "latitude,longitude".
  static Lokasi fromList(const nlohmann::json& row);
};
