// Reading the cells of one result row into record fields.
//
// A row is one element of a query reply's "data" array: a JSON array of text
// cells, SQL NULL arriving as "". A null JSON value stands for "no row".
// A cell beyond the end of a short row reads as missing, so the field keeps
// its default (text "", number 0, flag false) instead of failing.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/teks_angka.h"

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

// One field of a record in the order of a row's cells: a text or a number, read by the field's
// type; a default `Kolom` passes over a cell the record does not keep.
template <class R>
class Kolom {
 public:
  Kolom() = default;
  Kolom(std::string R::*teks) : teks_(teks) {}
  Kolom(double R::*angka) : angka_(angka) {}
  void baca(const nlohmann::json& row, std::size_t i, R& r) const {
    if (teks_) r.*teks_ = text(row, i);
    else if (angka_) r.*angka_ = number(row, i);
  }

 private:
  std::string R::*teks_ = nullptr;
  double R::*angka_ = nullptr;
};

// A record from a row whose cells hold its fields in the order given.
template <class R>
R baca(const nlohmann::json& row, std::initializer_list<Kolom<R>> kolom) {
  R r;
  std::size_t i = 0;
  for (const Kolom<R>& k : kolom) k.baca(row, i++, r);
  return r;
}

}  // namespace cells
