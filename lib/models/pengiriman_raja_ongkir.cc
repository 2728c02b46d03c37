/*
 * Turns decoded rate and tracking objects into records, looking members up by key. A courier
 * builds its services through CostPengiriman::fromList, and an exception there passes straight
 * through, so one unreadable rate discards the whole courier. Missing texts become "", while a
 * missing rate is an error.
 */
#include "models/pengiriman_raja_ongkir.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

namespace {

// Member `key` of an object as text; "" when missing or not text.
std::string teks(const nlohmann::json& obj, const char* key) {
  if (!obj.is_object()) return "";
  const auto it = obj.find(key);
  return it == obj.end() ? std::string() : blank_jika_null(*it);
}

}  // namespace

CostPengiriman CostPengiriman::fromList(const nlohmann::json& obj) {
  CostPengiriman r;
  // Only null gives an empty record with rate 0; any other value without a readable rate throws
  // below.
  if (obj.is_null()) return r;
  r.description = teks(obj, "description");
  const nlohmann::json* value = nullptr;
  if (obj.is_object()) {
    const auto cost = obj.find("cost");
    // The emptiness test must come before front(), which is undefined on an empty array.
    if (cost != obj.end() && cost->is_array() && !cost->empty() && cost->front().is_object()) {
      const auto v = cost->front().find("value");
      if (v != cost->front().end()) value = &*v;
    }
  }
  // The rate may arrive as a JSON number or as text.
  if (value && value->is_number()) {
    r.val = value->get<double>();
  } else if (value && value->is_string()) {
    const auto d = cells::desimal(value->get<std::string>());
    if (!d) throw std::runtime_error("Tarif pengiriman tidak terbaca: " + value->get<std::string>());
    r.val = *d;
  } else {
    throw std::runtime_error("Tarif pengiriman tidak terbaca: " + r.description);
  }
  return r;
}

PengirimanRajaOngkir PengirimanRajaOngkir::fromList(const nlohmann::json& obj) {
  PengirimanRajaOngkir r;
  if (!obj.is_object()) return r;
  r.kode = teks(obj, "code");
  r.nama = teks(obj, "name");
  const auto costs = obj.find("costs");
  // A courier without a "costs" array is kept, with no services.
  if (costs != obj.end() && costs->is_array())
    for (const auto& c : *costs) r.costs.push_back(CostPengiriman::fromList(c));
  return r;
}

Manifest Manifest::fromList(const nlohmann::json& obj) {
  Manifest r;
  r.manifest_description = teks(obj, "manifest_description");
  r.manifest_date = teks(obj, "manifest_date");
  r.manifest_time = teks(obj, "manifest_time");
  r.city_name = teks(obj, "city_name");
  return r;
}
