// Values written through the SQL builders come back from MariaDB exactly as they were.
#include <gtest/gtest.h>

#include <string>

#include "global/sql.h"
#include "support/test_db.h"

namespace {

TEST(SqlDb, AwkwardTextsNumbersAndFlagsComeBackAsWritten) {
  vrtest::fresh_database();
  const std::string aneh = "O'Neil \"Toko\" C:\\dir\\; drop table kas; -- \xE2\x82\xAC";
  sql::Batch b;
  b.tambah(sql::insert("kas", {{"kode", "K1"}, {"nama", aneh}, {"saldo", 1234567.89}, {"kasreal", true}}));
  b.tambah(sql::update("kas", {{"saldo", sql::Nilai::ekspresi("saldo+" + sql::angka_polos(0.11))}}, sql::sama("kode", "K1")));
  vrtest::exec_sql(b.teks());
  EXPECT_EQ(vrtest::query_sql("select nama, saldo, kasreal from kas where kode='K1'"),
            (vrtest::Rows{{aneh, "1234568.00", "True"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from kas where nama like " + sql::mirip("\"Toko\" C:\\dir\\;")), "1");
  EXPECT_EQ(vrtest::query_value("select count(*) from kas where nama like " + sql::mirip("%")), "0");
  // a prefix whose "_" and "%" are themselves: "K_1%x" starts with it, "KX1%x" and "K_10" do not
  vrtest::exec_sql(sql::insert("kas", {{"kode", "K2"}, {"nama", "K_1%x"}}) + ";" +
                   sql::insert("kas", {{"kode", "K3"}, {"nama", "KX1%x"}}) + ";" +
                   sql::insert("kas", {{"kode", "K4"}, {"nama", "K_10"}}));
  EXPECT_EQ(vrtest::query_value("select group_concat(kode) from kas where nama like " + sql::mirip_awal("K_1%")), "K2");
}

}  // namespace
