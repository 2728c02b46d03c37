// Reading the cells of one result row into record fields.
//
// A row is one element of a query reply's "data" array: a JSON array of text
// cells, SQL NULL arriving as "". A null JSON value stands for "no row".
// A cell beyond the end of a short row reads as missing, so the field keeps
// its default (text "", number 0, flag false) instead of failing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace cells {

// Cell i of the row, or a null value when the row is no array or too short.
const nlohmann::json& cell(const nlohmann::json& row, std::size_t i);

// True when the caller passed a row at all (anything but null).
bool ada(const nlohmann::json& row);

// `missing` is what a cell beyond the end of the row reads as.
std::string text(const nlohmann::json& row, std::size_t i, const std::string& missing = "");
double number(const nlohmann::json& row, std::size_t i);
bool flag(const nlohmann::json& row, std::size_t i);
// A "yyyy-MM-dd" cell; the zero date "0000-00-00" reads as "" (no date).
std::string date(const nlohmann::json& row, std::size_t i);

// A whole text (blanks around it allowed) read as a decimal number with a
// point, whatever the process locale says; none when it is no number.
std::optional<double> desimal(const std::string& s);

// ASCII upper case, for comparing stock sides ("toko" / "TOKO").
std::string upper(std::string s);

}  // namespace cells
