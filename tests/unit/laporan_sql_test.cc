/*
 * Feeds sample database, connection and relay errors to laporan::pesan_gagal and compares the
 * whole returned string, so a change to the prefix, the cause or the line break fails here.
 */
#include <gtest/gtest.h>

#include "screens/pdf/laporan_data.h"

// A failed report says why in Indonesian, then what the server said, as the server said it.
TEST(LaporanSql, AFailedReportSaysWhyThenTheServersOwnText) {
  struct Case {
    const char* server;
    const char* sebab;
  };
  // The first two causes must carry over the name quoted in the error, while the last row, which
  // resembles none of the others, expects the general cause.
  const Case cases[] = {
      {"Unknown column 'penjualan.xyz' in 'field list'", "kolom 'penjualan.xyz' tidak dikenal"},
      {"Table 'toko_1_3.barang_hilang' doesn't exist", "tabel 'toko_1_3.barang_hilang' tidak ada"},
      {"You have an error in your SQL syntax; check the manual near 'form' at line 1",
       "perintah laporan tidak dapat dibaca server"},
      {"Could not connect to 127.0.0.1: Connection refused", "server tidak dapat dihubungi"},
      {"Relay tidak menjawab dalam 30 detik", "waktu habis sebelum server selesai"},
      {"Jawaban server terlalu besar (lebih dari 64 MB); dihentikan. Batasnya diatur dengan reply_limit_mb di bagian "
       "[database] config.ini",
       "jawaban server melebihi batasnya"},
      {"Koneksi ke server database MySQL di 127.0.0.1:3306 terputus: pastikan MariaDB/MySQL masih berjalan",
       "koneksi ke server terputus"},
      {"Something else entirely", "server menolak perintah laporan"},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each mismatching row.
  for (const Case& c : cases)
    EXPECT_EQ(laporan::pesan_gagal(c.server), std::string("Laporan gagal dibuat: ") + c.sebab + "\n" + c.server);
}
