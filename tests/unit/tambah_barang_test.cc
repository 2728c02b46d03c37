// The item editor's pure rules: picture names and addresses, and the columns of the branch cards.
#include <gtest/gtest.h>

#include <memory>

#include "screens/databarang/tambah_barang.h"
#include "screens/databarang/tambah_barang_gambar.h"

namespace {

TEST(TambahBarangGambar, NamesExtensionsAndAddresses) {
  EXPECT_EQ(nama_gambar("00000012", 2, "/home/u/foto.JPG"), "00000012_2.JPG");
  EXPECT_EQ(nama_gambar("", 1, "/tmp/a.png"), "_1.png");
  EXPECT_EQ(nama_gambar("B1", 1, "/tmp/tanpa"), "B1_1.");
  struct {
    const char* nama;
    const char* ext;
  } kasus[] = {{"B1_1.png", "png"}, {"a.b.webp", "webp"}, {"tanpa", ""}, {"akhir.", ""}};
  for (const auto& k : kasus) EXPECT_EQ(getFileExtension(k.nama), k.ext) << k.nama;
  // path segments are percent-encoded: a name cannot leave its folder or start a query
  EXPECT_EQ(url_gambar("http://h/", "toko 1", "A/B?x#1.png", 42),
            "http://h/upload_client/toko%201/A%2FB%3Fx%231.png?timestamp=42");
}

TEST(TambahBarangCabang, LaterBranchesGoToTheRightColumn) {
  const std::pair<int, int> kasus[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 3}, {10, 4}};
  for (auto [n, kanan] : kasus) {
    auto daftar = std::make_shared<DataBarangChangeNotifier>("", "", std::vector<BarangInputed>{}, "SEMUA", "semua",
                                                            "barang", "masterbarang");
    for (int i = 0; i < n; ++i) {
      Cabang c;
      c.kode = "C" + std::to_string(i);
      daftar->list_cabang.push_back(c);
    }
    TambahBarangChangeNotifier s(true, daftar, Barang{}, -1, [](const std::string&, bool, ServerReply) {});
    s.siapkan_halaman();
    int di_kanan = 0;
    for (const auto& p : s.posisi_kolom) di_kanan += p == "kanan";
    EXPECT_EQ(di_kanan, kanan) << n << " branches";
    if (kanan) {
      EXPECT_EQ(s.posisi_kolom.back(), "kanan");
    }
    EXPECT_EQ(s.list_stok_cabang.size(), static_cast<size_t>(n));  // one working row per branch
  }
}

}  // namespace
