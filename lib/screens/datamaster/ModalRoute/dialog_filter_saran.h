// What the filter fields of the customer and supplier lists offer while the user types.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/wilayah.h"

namespace saran_filter {

struct Entri {
  std::string kode;
  std::string nama;
};

// The whole lists as entries.
std::vector<Entri> entri(const std::vector<Provinsi>& list);
std::vector<Entri> entri(const std::vector<Kota>& list);
std::vector<Entri> entri(const std::vector<Kecamatan>& list);

// Region suggestions: the entries under `induk` (the province of a city, the city of a district;
// every province has none) whose name holds the typed text, ignoring case; an empty text offers
// all of them.
std::vector<Entri> provinsi(const std::vector<Provinsi>& list, const std::string& ketik);
std::vector<Entri> kota(const std::vector<Kota>& list, const std::string& induk, const std::string& ketik);
std::vector<Entri> kecamatan(const std::vector<Kecamatan>& list, const std::string& induk, const std::string& ketik);

// The name of the entry with this code, if there is one.
std::optional<std::string> nama_dari_kode(const std::vector<Entri>& list, const std::string& kode);

// Area suggestions: none for an empty text, else the areas holding the text, ignoring case, in
// list order.
std::vector<std::string> area(const std::vector<std::string>& list, const std::string& ketik);

}  // namespace saran_filter
