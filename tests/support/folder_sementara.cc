/*
 * Keeps the path of one temporary folder per process in a function-local static, which creation
 * fills, the getter reads and the closing call uses to delete the tree.
 */
#include "support/folder_sementara.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace vrtest {

namespace {
std::string& folder() {
  static std::string f;
  return f;
}
}  // namespace

void pakai_folder_sementara() {
  const char* dasar = std::getenv("VR_TEST_TMP");
  std::error_code e;
  const fs::path base = dasar && *dasar ? fs::path(dasar) : fs::temp_directory_path(e);
  fs::create_directories(base, e);
  std::string nama = (base / "uji-XXXXXX").string();
  // mkdtemp replaces the X's inside `nama` itself, so the lines below store the folder's real
  // name.
  if (!mkdtemp(nama.data())) {
    std::perror(("temporary folder " + nama).c_str());
    std::exit(2);
  }
  folder() = nama;
  setenv("TMPDIR", nama.c_str(), 1);
}

const std::string& folder_sementara() { return folder(); }

int tutup_folder_sementara(int kode) {
  std::error_code e;
  // Removal errors land in `e` and are dropped, leaving the tests' exit code unchanged.
  if (!folder().empty()) fs::remove_all(folder(), e);
  return kode;
}

}  // namespace vrtest
