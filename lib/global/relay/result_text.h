#pragma once
// How a result set becomes the text of a reply: cells, rows and the result object
// {"draw":0,"recordsTotal":…,"recordsFiltered":…,"data":[[…], […]]}.
#include <optional>
#include <string>
#include <string_view>

#include "global/relay/mysql_connection.h"

namespace vr::relay {

// Appends `text` as a JSON string (quotes included). Bytes that are not UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);

// A double written the way the older client variant writes it: the shortest text that reads back
// as the same number, ".0" after a whole number, exponent form below 1e-6 and from 1e21 on.
std::string double_text(double value);

// The older variant's text of one value by its column type; std::nullopt where the variant has no
// value for the type (written like SQL NULL).
std::optional<std::string> proses_kolom(int type, std::string_view raw);

// Appends one cell of a column of MySQL type `type`; `text` null is SQL NULL.
void append_cell(std::string& out, int type, const std::string_view* text, Variant variant);

// Appends one row: [cell,cell,…]. NULL is ""; DOUBLE and NEWDECIMAL cells are quoted as they
// stand; every other cell is a JSON string.
void append_row(std::string& out, const std::vector<int>& types,
                const std::vector<std::optional<std::string>>& row, Variant variant);

// Appends the result object of one statement.
void append_result_object(std::string& out, const ResultSet& result, Variant variant,
                          unsigned long long records_total);

}  // namespace vr::relay
