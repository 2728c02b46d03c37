/*
 * Checks that the test database coerces bad values instead of rejecting them.
 */
#include <gtest/gtest.h>

#include "support/test_db.h"

TEST(TestDatabase, FreshDatabaseIsEmptyAndLaxSqlMode) {
  // In strict mode this INSERT would fail; here '' becomes 0.00 and 'abc' the zero date.
  vrtest::fresh_database("CREATE TABLE t (a DECIMAL(15,2) DEFAULT 0, d DATE NULL); INSERT INTO t (a, d) VALUES ('', 'abc')");
  EXPECT_EQ(vrtest::query_value("SELECT @@GLOBAL.sql_mode"), "");
  EXPECT_EQ(vrtest::query_sql("SELECT a, d FROM t"), (vrtest::Rows{{"0.00", "0000-00-00"}}));
}
