// The sales list ("penjualan"): a page of sales documents of a type and date range, their totals,
// and the lookup lists of the sale screens.
#pragma once

#include <optional>
#include <vector>

#include "models/cabang.h"
#include "models/grouphrgpelanggan.h"
#include "models/penjualan.h"
#include "models/room.h"
#include "models/wilayah.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisPenjualan : public JenisDokumen {
 public:
  Daftar<Penjualan> list_penjualan = daftar_baru<Penjualan>();
  std::optional<Penjualan> penjualan_selected;  // first sale of the last page
  std::vector<Grouphrgpelanggan> list_grouphrgpelanggan;
  std::vector<Provinsi> list_provinsi;
  std::vector<Kota> list_kota;
  std::vector<Kecamatan> list_kecamatan;
  std::vector<Cabang> list_cabang;
  Daftar<Pelanggan> list_pelanggan = daftar_baru<Pelanggan>();
  std::vector<Room> list_room;  // mode web only

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
