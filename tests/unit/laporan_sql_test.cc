// Where a list's query is cut for a report: at its own ORDER BY, never inside a quoted search text.
#include <gtest/gtest.h>

#include "screens/pdf/laporan_data.h"

TEST(LaporanSql, CutsAtTheFirstOrderByOutsideQuotedText) {
  struct Case {
    const char* sql;
    const char* cut;
  };
  const Case cases[] = {
      {"select a from t order by a", "select a from t"},
      {"select a from t", "select a from t"},
      {"select a from t where n like '%x order by y%' order by n", "select a from t where n like '%x order by y%'"},
      {"select a from t where n like '%O\\' order by \\\\%' order by n", "select a from t where n like '%O\\' order by \\\\%'"},
      {"select a from t where n like \"% order by %\" and m='' order by n", "select a from t where n like \"% order by %\" and m=''"},
      {"select a from t ORDER BY a", "select a from t ORDER BY a"},
  };
  for (const Case& c : cases) EXPECT_EQ(laporan::potong_order_by(c.sql), c.cut) << c.sql;
  EXPECT_EQ(laporan::buang_di_luar_kutip("select SQL_CALC_FOUND_ROWS a from t where n=' SQL_CALC_FOUND_ROWS'",
                                         " SQL_CALC_FOUND_ROWS"),
            "select a from t where n=' SQL_CALC_FOUND_ROWS'");
}
