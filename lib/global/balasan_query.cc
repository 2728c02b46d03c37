#include "global/balasan_query.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "global/server.h"

namespace {

using json = nlohmann::json;

std::string teks_error(const json& j) {
  auto it = j.find("error");
  if (it == j.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

const json& anggota(const json& j, const std::string& nama) {
  auto it = j.find(nama);
  if (it == j.end() || !it->is_object()) throw std::runtime_error("Data '" + nama + "' tidak ada");
  return *it;
}

}  // namespace

BalasanQuery::BalasanQuery() : j_(std::make_shared<const json>(json::object())) {}

BalasanQuery::BalasanQuery(const Reply& reply) : BalasanQuery() {
  if (!reply.ok) {
    error_ = reply.teks_gagal();
    return;
  }
  auto j = std::make_shared<json>(json::parse(reply.text, nullptr, false));
  if (j->is_discarded() || !j->is_object()) {  // cut short on the way, or no query reply
    bukan_json_ = true;
    error_ = reply.text.empty() ? "Jawaban server kosong" : reply.text;
    return;
  }
  if (std::string e = teks_error(*j); !e.empty()) {
    error_ = e;
    return;
  }
  ok_ = true;
  j_ = std::move(j);
}

BalasanQuery BalasanQuery::dari_teks(const std::string& text) { return BalasanQuery(Reply::answered(text, false)); }

bool BalasanQuery::ada(const std::string& nama) const {
  auto it = j_->find(nama);
  return it != j_->end() && it->is_object();
}

const json& BalasanQuery::baris(const std::string& nama) const {
  const json& m = anggota(*j_, nama);
  auto it = m.find("data");
  if (it == m.end() || !it->is_array()) throw std::runtime_error("Data '" + nama + "' tidak ada");
  return *it;
}

long long BalasanQuery::jumlah(const std::string& nama) const {
  const json& m = anggota(*j_, nama);
  auto it = m.find("recordsTotal");
  if (it == m.end() || !it->is_number_integer())
    throw std::runtime_error("recordsTotal '" + nama + "' bukan bilangan bulat");
  return it->get<long long>();
}

void BalasanQuery::tiap_baris(const std::string& nama, const std::function<void(const json&)>& f) const {
  for (const json& row : baris(nama)) f(row);
}
