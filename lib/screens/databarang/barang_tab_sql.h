// Small pieces the item editor and its tab models share when they write their rows: a typed
// number field as an SQL value, and the statements of a new lookup value.
#pragma once

#include <string>
#include <vector>

#include "global/global.h"
#include "global/sql.h"

namespace tab_sql {

// A typed number field: what it reads as (0 for empty or unreadable text), quoted.
inline std::string isian(const std::string& teks) { return sql::angka(baca_ketikan(teks).nilai.value_or(0)); }

// A new lookup value (a unit, size, colour, ...): deleted, then inserted, so it is stored once
// whatever was there. An empty text is no lookup value and writes nothing.
inline void lookup(std::vector<std::string>& perintah, const std::string& tabel, const std::string& kolom,
                   const std::string& nilai) {
  if (nilai.empty()) return;
  perintah.push_back("delete from " + tabel + " where " + kolom + "=" + sql::teks(nilai));
  perintah.push_back("insert into " + tabel + " (" + kolom + ") values (" + sql::teks(nilai) + ")");
}

}  // namespace tab_sql
