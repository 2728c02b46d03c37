// What a cash-book form must hold before it is saved: a number, a real date written yyyy-MM-dd
// and an amount above 0 up to the limit, read from the amount field's text as the shop types it.
#include <gtest/gtest.h>

#include "global/form/isian.h"
#include "global/global.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"

TEST(BukuKas, TheFormIsCheckedBeforeItIsSaved) {
  const bool format_sebelum = indonesian_number_format;
  indonesian_number_format = true;
  struct Case {
    const char* nomor;
    const char* tanggal;
    const char* jumlah;
    const char* salah;  // the start of the message, "" for none
  } cases[] = {
      {"MTK-1", "2024-02-29", "100.000", ""},
      {"MTK-1", "2024-02-29", "", "Jumlah belum diisi"},  // an empty amount reads as 0
      {"MTK-1", "2024-02-29", "0", "Jumlah belum diisi"},
      {"MTK-1", "2024-01-31", "999.999.999.999", ""},
      {"", "2024-01-31", "5", "No. Faktur belum diisi"},
      {"MTK-1", "2023-02-29", "5", "Tanggal \"2023-02-29\""},
      {"MTK-1", "2024-13-01", "5", "Tanggal"},
      {"MTK-1", "2024-1-01", "5", "Tanggal"},
      {"MTK-1", "31-01-2024", "5", "Tanggal"},
      {"MTK-1", "", "5", "Tanggal"},
      {"MTK-1", "2024-01-31", "12a", "Jumlah bukan angka"},
      {"MTK-1", "2024-01-31", "1e20", "Jumlah bukan angka"},
      {"MTK-1", "2024-01-31", "-5", "Jumlah tidak boleh kurang dari nol"},
      {"MTK-1", "2024-01-31", "1.5", "Jumlah salah tulis"},  // a thousands mark out of its place
      {"MTK-1", "2024-01-31", "1.000.000.000.001", "Jumlah terlalu besar"},
      {"MTK-1", "2024-01-31", "1234567890123456789012345678901234567890", "Jumlah terlalu besar"},
      {"MTK-1", "2024-01-31", "10.000.000.000.000", "Jumlah terlalu besar"},
  };
  for (const auto& c : cases) {
    const std::string salah = buku_kas::periksa(c.nomor, c.tanggal, baca_ketikan("Jumlah", c.jumlah));
    if (*c.salah)
      EXPECT_EQ(salah.rfind(c.salah, 0), 0u) << c.tanggal << " " << c.jumlah << ": " << salah;
    else
      EXPECT_EQ(salah, "") << c.tanggal << " " << c.jumlah;
  }
  indonesian_number_format = format_sebelum;
}
