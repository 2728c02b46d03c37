// The sales list ("penjualan"): a page of sales documents of a type and date range, their totals,
// the lookup lists of the sale screens, and the grid source of the sales rows (the sales list and
// the sale-invoice search show it). The page, its count and sums and the columns are the sales
// definition of jenis_dokumen.cc.
#pragma once

#include <optional>
#include <vector>

#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"

class JenisPenjualan : public JenisDokumenOf<Penjualan> {
 public:
  Daftar<Penjualan>& list_penjualan = list;  // the name the sale screens know it by
  std::optional<Penjualan> penjualan_selected;  // the sale of the single selected row (first of a new page)
  std::vector<Grouphrgpelanggan> list_grouphrgpelanggan;
  std::vector<Provinsi> list_provinsi;
  std::vector<Kota> list_kota;
  std::vector<Kecamatan> list_kecamatan;
  std::vector<Room> list_room;  // mode web only

  JenisPenjualan() : JenisDokumenOf(definisi_penjualan()) {}

  void lookup(IsiBatch& b, const Konteks& k) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply, const Konteks& k) override;
};
