// Small pieces the item editor and its tab models share when they write their rows: quoted texts
// and typed numbers as SQL values, and the statements of a new lookup value.
#pragma once

#include <string>
#include <vector>

#include "global/global.h"
#include "global/sql.h"

namespace tab_sql {

// sql::teks and sql::angka under the item tabs' short names.
inline std::string q(const std::string& s) { return sql::teks(s); }
inline std::string n(double v) { return sql::angka(v); }
// A typed number field: what it reads as (0 for empty or unreadable text), quoted.
inline std::string isian(const std::string& teks) { return n(string_formatted_to_double(teks)); }

// A new lookup value (a unit, size, colour, ...): deleted, then inserted, so it is stored once
// whatever was there. An empty text is no lookup value and writes nothing.
inline void lookup(std::vector<std::string>& perintah, const std::string& tabel, const std::string& kolom,
                   const std::string& nilai) {
  if (nilai.empty()) return;
  perintah.push_back("delete from " + tabel + " where " + kolom + "=" + q(nilai));
  perintah.push_back("insert into " + tabel + " (" + kolom + ") values (" + q(nilai) + ")");
}

}  // namespace tab_sql
