#pragma once
// A query's answer made up in a test: for a query envelope ("tabel": result names joined by ";"),
// the reply the gateway would give, one row per result as `baris` says for its name.
#include <algorithm>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace vrtest {

inline std::string jawaban_query(const std::string& envelope,
                                 const std::function<nlohmann::json(const std::string& nama)>& baris) {
  const std::string names = nlohmann::json::parse(envelope)["tabel"];
  nlohmann::json reply = nlohmann::json::object();
  for (std::size_t a = 0; a <= names.size();) {
    const std::size_t z = std::min(names.find(';', a), names.size());
    const std::string name = names.substr(a, z - a);
    reply[name] = {{"data", nlohmann::json::array({baris(name)})}};
    a = z + 1;
  }
  return reply.dump();
}

}  // namespace vrtest
