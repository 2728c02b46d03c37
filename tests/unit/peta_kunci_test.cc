// The report tests' tables per group-by key: a key the table lacks fails naming it.
#include <gtest/gtest.h>

#include "support/peta_kunci.h"

TEST(PetaKunci, AKeyMissingFromTheTestsTableIsNamed) {
  const std::map<std::string, std::size_t> kolom_kunci = {{"Faktur", 0}, {"Barang", 1}};
  EXPECT_EQ(vrtest::untuk_kunci(kolom_kunci, "Barang", "kolom_kunci"), 1u);
  try {
    vrtest::untuk_kunci(kolom_kunci, "Kategori", "kolom_kunci");
    ADD_FAILURE() << "a missing key was taken";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "the group-by key \"Kategori\" has no entry in the test's kolom_kunci: give it one");
  }
}
