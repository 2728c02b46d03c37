// What the form fields decide without a window: the date picker's range.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "global/form/isian.h"
#include "global/global.h"

namespace {

TEST(FormDate, PickerStaysWithinItsRangeAndOpensOnlyAtRealDates) {
  EXPECT_EQ(tanggal_dipilih(1990, 1, 31), "1990-01-31");
  EXPECT_EQ(tanggal_dipilih(1899, 12, 31), "1900-01-01");
  EXPECT_EQ(tanggal_dipilih(2100, 1, 1), "2100-01-01");
  EXPECT_EQ(tanggal_dipilih(2100, 1, 2), "2100-01-01");

  const auto awal = tanggal_awal_picker("2024-02-29");
  ASSERT_TRUE(awal);
  EXPECT_EQ(awal->tahun * 10000 + awal->bulan * 100 + awal->hari, 20240229);
  EXPECT_EQ(tanggal_awal_picker("")->tahun, std::stoi(tahun_sekarang()));  // a missing date: today
  for (const char* salah : {"2023-02-29", "2024-13-01", "1850-01-01", "kemarin"})
    EXPECT_FALSE(tanggal_awal_picker(salah)) << salah;
}

}  // namespace
