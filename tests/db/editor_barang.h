#pragma once
// The item editor in the database tests as the item list opens it, and a save sent as an editor
// sends it: shared by the tests of what an editor's save checks.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway_fixture.h"
#include "global/config.h"
#include "global/sidik.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/databarang/tambah_barang.h"

namespace gatewaytest {

// The item editor of `kode` as the item list opens it (at outlet C01 in web mode), once it has
// read the item.
inline std::unique_ptr<TambahBarangChangeNotifier> buka_barang(const std::string& kode) {
  struct Cabang {
    Cabang() { kode_cabang = mode_web() ? "C01" : ""; }
    ~Cabang() { kode_cabang = ""; }
  } cabang;
  auto d = std::make_shared<DataBarangChangeNotifier>("", "", std::vector<BarangInputed>{}, kode_cabang, "semua",
                                                      "barang", "masterbarang");
  std::optional<std::string> hasil;
  d->generateEmployeeList("kode", "", "", "", 1, 20, [&](const std::string& h) { hasil = h; });
  EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
  const auto& list = *d->list_barang;
  const auto it = std::find_if(list.begin(), list.end(), [&](const Barang& b) { return b.kode == kode; });
  if (it == list.end()) {
    ADD_FAILURE() << kode << " not in the item list";
    return nullptr;
  }
  auto s = std::make_unique<TambahBarangChangeNotifier>(false, d, *it, int(it - list.begin()), gateway_sender());
  std::optional<std::string> gagal;
  s->load_data(*it, [&](const std::string& g) { gagal = g; });
  EXPECT_TRUE(vrtest::loop_until([&] { return gagal.has_value(); }, std::chrono::seconds(20)));
  s->siapkan_halaman();
  return s;
}

// A save built the way its editor builds it, with the checks the editor reads again after a
// refusal: "" or the message it shows.
inline std::string kirim(const std::string& teks, std::vector<sql::Batch::Pemeriksaan> cek) {
  std::optional<std::string> pesan;
  gateway_sender()(teks, true, [&](const Reply& r) {
    if (r.ok) return pesan = "", void();
    sidik::jelaskan_gagal(gateway_sender(), r, cek, [&](const std::string& p) { pesan = p; });
  });
  EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, std::chrono::seconds(20)));
  return pesan.value_or("<no answer>");
}

}  // namespace gatewaytest
