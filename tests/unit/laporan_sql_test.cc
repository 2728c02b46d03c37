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

// A failed report says why in Indonesian, then what the server said, as the server said it.
TEST(LaporanSql, AFailedReportSaysWhyThenTheServersOwnText) {
  struct Case {
    const char* server;
    const char* sebab;
  };
  const Case cases[] = {
      {"Unknown column 'penjualan.xyz' in 'field list'", "kolom 'penjualan.xyz' tidak dikenal"},
      {"Table 'toko_1_3.barang_hilang' doesn't exist", "tabel 'toko_1_3.barang_hilang' tidak ada"},
      {"You have an error in your SQL syntax; check the manual near 'form' at line 1",
       "perintah laporan tidak dapat dibaca server"},
      {"Could not connect to 127.0.0.1: Connection refused", "server tidak dapat dihubungi"},
      {"Relay tidak menjawab dalam 30 detik", "waktu habis sebelum server selesai"},
      {"Something else entirely", "server menolak perintah laporan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(laporan::pesan_gagal(c.server), std::string("Laporan gagal dibuat: ") + c.sebab + "\n" + c.server);
}
