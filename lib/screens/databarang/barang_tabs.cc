/*
 * Passes each step of an item's edit on to the four tab models: loading, checking, writing
 * statements and bringing the shared lists in line. Each model keeps its own rows, so this code
 * only fixes the order of the calls and which lists go where. muat() comes first and periksa()
 * before tulis(), which appends to the caller's batch and sends nothing. perbarui_daftar() then
 * copies the outcome into the lists.
 */
#include "screens/databarang/barang_tabs.h"

#include <algorithm>

#include "screens/databarang/data_barang_change_notifier.h"

void TabsBarang::muat(const DataBarangChangeNotifier& n, const Barang& b) {
  grup.muat(n.list_grouphrgpelanggan, n.list_hrgpergroup, b.kode);
  tingkat.muat(n.list_barang_diskon, b.kode);
  uw.muat(n.list_stok_per_ukuran_warna, b.kode, n.list_ukuran, n.list_warna, b.stok_by_ukuran_warna);
  sn.muat(n.list_serialnumber, b.kode, b.sn);
  // A new item has no code yet, so sizes, serials and tiers found under the empty code are
  // dropped.
  if (b.kode.empty()) uw.baris.clear(), uw.asal.clear(), sn.list.clear(), tingkat.baris.clear();
}

TolakSimpan TabsBarang::periksa(const KonteksSerial& k, const SatuanItem& satuan) const {
  if (const std::string kurang = sn.kurang(k); !kurang.empty())
    return {"Serial number masih kurang", kurang, k.ukuran_warna() ? 5 : 6};
  for (const auto& [jenis, tab] : {std::pair{HargaGroupBarang::kPelanggan, 2}, {HargaGroupBarang::kAgen, 3}})
    if (const std::string salah = grup.periksa(jenis); !salah.empty()) return {"Error", salah, tab};
  if (const std::string salah = tingkat.periksa(satuan); !salah.empty()) return {"Error", salah, 4};
  return {};
}

void TabsBarang::tulis(std::vector<std::string>& perintah, const std::string& kode, const SatuanItem& satuan,
                       const Konteks& k) {
  grup.tulis_grup(perintah, kode);
  tingkat.tulis(perintah, kode, satuan);
  grup.tulis_harga(perintah, kode, k.skema_harga4);
  sn.tulis(perintah, kode, k.web, k.skema_ukuran_warna);
  uw.tulis(perintah, kode, k.web);
}

void TabsBarang::perbarui_daftar(DataBarangChangeNotifier& n, const std::string& kode) const {
  grup.perbarui_daftar(n.list_grouphrgpelanggan, n.list_hrgpergroup, kode);
  tingkat.perbarui_daftar(n.list_barang_diskon, kode);
  sn.perbarui_daftar(n.list_serialnumber, kode);
  uw.perbarui_daftar(n.list_stok_per_ukuran_warna, kode);
  auto tambah = [](std::vector<std::string>& list, const std::vector<std::string>& baru) {
    for (const auto& v : baru)
      if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
  };
  // A value already listed is skipped; a new one goes to the end, unsorted.
  tambah(n.list_ukuran, uw.list_ukuran_baru);
  tambah(n.list_warna, uw.list_warna_baru);
}
