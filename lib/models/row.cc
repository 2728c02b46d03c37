/*
 * Gives the record readers bounds-checked access to cells by position, so short rows and non-array
 * values yield defaults instead of undefined indexing.
 */
#include "models/row.h"

#include <nlohmann/json.hpp>

#include "global/global.h"

namespace cells {

const nlohmann::json& cell(const nlohmann::json& row, std::size_t i) {
  // Static because the function returns a reference, which must outlive the call.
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
  // Only this exact text is cleared; other dates pass unchanged.
  if (s == "0000-00-00") s.clear();
  return s;
}

}  // namespace cells
