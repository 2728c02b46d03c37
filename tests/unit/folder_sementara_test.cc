#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/folder_sementara.h"

namespace {

bool di_bawah(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

}  // namespace

// What a test or the code it drives writes to "the temporary folder" (an export's xlsx, a report's
// PDF, a stand-in's files) lands in the process's own folder under the build tree, which goes when
// the process's tests have run; never in the system's shared one.
TEST(FolderSementara, TemporaryFilesLandInTheProcesssOwnFolder) {
  const char* dasar = std::getenv("VR_TEST_TMP");
  ASSERT_NE(dasar, nullptr);
  const std::string folder = vrtest::folder_sementara();
  EXPECT_TRUE(di_bawah(folder, dasar)) << folder;
  EXPECT_EQ(g_get_tmp_dir(), folder);
  EXPECT_EQ(testing::TempDir(), folder + "/");

  gchar* path = nullptr;
  const int fd = g_file_open_tmp("vr-uji-XXXXXX", &path, nullptr);
  ASSERT_GE(fd, 0);
  g_close(fd, nullptr);
  EXPECT_TRUE(di_bawah(path, folder)) << path;
  g_unlink(path);
  g_free(path);
}
