// Small pieces the item editor's tab models share when they write their rows: quoted texts and
// typed numbers as SQL values.
#pragma once

#include <string>

#include "global/global.h"

namespace tab_sql {

// 'text', escaped.
inline std::string q(const std::string& s) { return "'" + mysql_save(s) + "'"; }
// A number held in a record, quoted.
inline std::string n(double v) { return "'" + double_to_string_english(v) + "'"; }
// A typed number field: what it reads as (0 for empty or unreadable text), quoted.
inline std::string isian(const std::string& teks) { return n(string_formatted_to_double(teks)); }

}  // namespace tab_sql
