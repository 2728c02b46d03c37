#include "models/row.h"

#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "global/global.h"

namespace cells {

const nlohmann::json& cell(const nlohmann::json& row, std::size_t i) {
  static const nlohmann::json missing;
  if (!row.is_array() || i >= row.size()) return missing;
  return row[i];
}

bool ada(const nlohmann::json& row) { return !row.is_null(); }

std::string text(const nlohmann::json& row, std::size_t i, const std::string& missing) {
  if (!row.is_array() || i >= row.size()) return missing;
  return blank_jika_null(row[i]);
}

double number(const nlohmann::json& row, std::size_t i) { return string_formatted_to_double(cell(row, i)); }

bool flag(const nlohmann::json& row, std::size_t i) { return strtobool(cell(row, i)); }

std::string date(const nlohmann::json& row, std::size_t i) {
  std::string s = text(row, i);
  if (s == "0000-00-00") s.clear();
  return s;
}

std::optional<double> desimal(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = s.find_last_not_of(" \t");
  const char* begin = s.data() + first;
  const char* end = s.data() + last + 1;
  if (*begin == '+') ++begin;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace cells
