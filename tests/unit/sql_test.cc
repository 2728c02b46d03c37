// Values into SQL and the execute batch: each kind of value quoted by its type, the builders'
// statements, and a batch whose steps run once, after "OK", in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "global/sql.h"

namespace {

TEST(Sql, EachValueIsQuotedByItsKind) {
  struct Case {
    sql::Nilai nilai;
    const char* sql;
  };
  const Case cases[] = {
      {std::string("O'Neil \"Toko\" C:\\x;"), "'O\\'Neil \\\"Toko\\\" C:\\\\x;'"},
      {"PCS", "'PCS'"},  // a C string is a text, never a flag
      {"", "''"},
      {true, "'True'"},
      {false, "'False'"},
      {1234.5, "'1234.5'"},
      {-2.5, "'-2.5'"},
      {12, "'12'"},
      {std::size_t(3), "'3'"},
      {std::nan(""), "'0'"},
      {sql::Nilai::ekspresi("toko+5"), "toko+5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.nilai.sql(), c.sql);
  EXPECT_EQ(sql::tanggal(""), "null");
  EXPECT_EQ(sql::tanggal("2024-02-29"), "'2024-02-29'");
  EXPECT_EQ(sql::mirip("50%_a\\'"), "'%50\\\\%\\\\_a\\\\\\\\\\'%'");
  EXPECT_EQ(sql::mirip_awal("PJ_1%"), "'PJ\\\\_1\\\\%%'");
  EXPECT_EQ(sql::angka_polos(5), "5");
}

TEST(Sql, BuildersWriteOneStatementEach) {
  EXPECT_EQ(sql::insert("kas", {{"kode", "K'1"}, {"saldo", 10.5}, {"kasreal", true}}),
            "insert into kas (kode,saldo,kasreal) values ('K\\'1','10.5','True')");
  EXPECT_EQ(sql::update("barang", {{"toko", sql::Nilai::ekspresi("toko+2")}, {"nama", "Teh"}}, sql::sama("kode", "B1")),
            "update barang set toko=toko+2,nama='Teh' where kode='B1'");
}

// A select's text leaves out the parts it does not have; the found-rows word goes from its head
// only, never from a searched text that holds it.
TEST(Sql, ASelectWritesOnlyItsPartsAndDropsFoundRowsFromItsHeadAlone) {
  struct Case {
    sql::Select q;
    const char* teks;
  };
  const Case cases[] = {
      {{"select a from t", "", "", ""}, "select a from t"},
      {{"select a from t", "", "", "a"}, "select a from t order by a"},
      {{"select a,sum(b) from t", "a<>''", "a", "a desc"}, "select a,sum(b) from t where a<>'' group by a order by a desc"},
      {{"select a from t", "n like '% order by %'", "", ""}, "select a from t where n like '% order by %'"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.q.teks(), c.teks);
  const sql::Select q{"select SQL_CALC_FOUND_ROWS a from t", "n=' SQL_CALC_FOUND_ROWS'", "", "a"};
  EXPECT_EQ(q.tanpa_found_rows().teks(), "select a from t where n=' SQL_CALC_FOUND_ROWS' order by a");
  EXPECT_EQ(q.tanpa_found_rows().tanpa_found_rows(), q.tanpa_found_rows());
}

TEST(Sql, ABatchJoinsItsStatementsAndRunsItsStepsOnceAfterOk) {
  std::vector<int> langkah;
  sql::Batch b;
  b.tambah("delete from a").tambah("").sesudah_ok([&] { langkah.push_back(1); });
  sql::Batch lain;
  lain.tambah("insert into b (x) values ('1')").sesudah_ok([&] { langkah.push_back(2); });
  b.tambah(std::move(lain)).tambah("update c set x='2' where y='3'");
  EXPECT_EQ(b.teks(), "delete from a;insert into b (x) values ('1');update c set x='2' where y='3'");
  EXPECT_EQ(b.perintah().size(), 3u);
  EXPECT_TRUE(langkah.empty());  // nothing before the answer
  b.jalankan_sesudah_ok();
  b.jalankan_sesudah_ok();
  EXPECT_EQ(langkah, (std::vector<int>{1, 2}));
  EXPECT_TRUE(sql::Batch().empty());
}

}  // namespace
