// Entry of the unit and database tests: each process runs in a temporary folder of its own, removed
// when its tests have run (support/folder_sementara.h).
#include <gtest/gtest.h>

#include "support/folder_sementara.h"

int main(int argc, char** argv) {
  vrtest::pakai_folder_sementara();
  testing::InitGoogleTest(&argc, argv);
  return vrtest::tutup_folder_sementara(RUN_ALL_TESTS());
}
