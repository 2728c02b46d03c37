#pragma once
// Direct access to the private test MariaDB, for setting up and checking what landed.
// Blocking on purpose: tests run it on their own thread, never on a GTK main loop they drive.
#include <string>
#include <vector>

namespace vrtest {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Drops and recreates "toko_1_3", loads db/schema.sql into it, then `extra_sql` (may hold many
// statements). Every DB test starts with this.
void fresh_database(const std::string& extra_sql = "");

// Runs one or more statements on "toko_1_3" as the administrator; throws std::runtime_error on
// failure.
void exec_sql(const std::string& sql);

// Rows of the last result of `sql`; SQL NULL comes back as "<NULL>".
Rows query_sql(const std::string& sql);

// First cell of the first row, or "" when there is none.
std::string query_value(const std::string& sql);

}  // namespace vrtest
