#pragma once
// The item editor in the database tests as the item list opens it: the list's page of items, and
// an item's editor loaded from it.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/config.h"
#include "screens/databarang/tambah_barang.h"
#include "support/service_host.h"

namespace gatewaytest {

// The item list's first page, as the list loads it at the workstation's branch.
inline std::shared_ptr<DataBarangChangeNotifier> daftar_barang() {
  auto d = std::make_shared<DataBarangChangeNotifier>("", "", std::vector<BarangInputed>{}, kode_cabang, "semua",
                                                      "barang", "masterbarang");
  std::optional<std::string> hasil;
  d->generateEmployeeList("kode", "", "", "", 1, 20, [&](const std::string& h) { hasil = h; });
  EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
  EXPECT_EQ(hasil.value_or(""), "OK");
  return d;
}

// The editor of `b` (row `index` of the list `d`; a new item: -1), loaded.
inline std::unique_ptr<TambahBarangChangeNotifier> buka_editor_barang(std::shared_ptr<DataBarangChangeNotifier> d,
                                                                      bool baru, const Barang& b, int index) {
  auto s = std::make_unique<TambahBarangChangeNotifier>(baru, d, b, index, gateway_sender());
  std::optional<std::string> gagal;
  s->load_data(b, [&](const std::string& g) { gagal = g; });
  EXPECT_TRUE(vrtest::loop_until([&] { return gagal.has_value(); }, std::chrono::seconds(20)));
  EXPECT_EQ(gagal.value_or("<none>"), "");
  s->siapkan_halaman();
  return s;
}

// The editor of item `kode` from the list's first page; null when the page lacks it.
inline std::unique_ptr<TambahBarangChangeNotifier> buka_editor_barang(const std::string& kode) {
  auto d = daftar_barang();
  const auto& list = *d->list_barang;
  const auto it = std::find_if(list.begin(), list.end(), [&](const Barang& b) { return b.kode == kode; });
  EXPECT_NE(it, list.end()) << kode;
  if (it == list.end()) return nullptr;
  return buka_editor_barang(d, false, *it, int(it - list.begin()));
}

}  // namespace gatewaytest
