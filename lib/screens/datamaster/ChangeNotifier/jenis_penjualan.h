// The sales list ("penjualan"): a page of sales documents of a type and date range, their totals,
// the lookup lists of the sale screens, and the grid source of the sales rows (the sales list and
// the sale-invoice search show it).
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
  // The page's sales, shared with the grid source made from them after each load.
  Daftar<Penjualan> list = daftar_baru<Penjualan>();
  Daftar<Penjualan>& list_penjualan = list;  // the name the sale screens know it by
  std::shared_ptr<PenjualanDataSource> sumber = std::make_shared<PenjualanDataSource>(daftar_baru<Penjualan>());
  std::optional<Penjualan> penjualan_selected;  // the sale of the single selected row (first of a new page)
  std::vector<Grouphrgpelanggan> list_grouphrgpelanggan;
  std::vector<Provinsi> list_provinsi;
  std::vector<Kota> list_kota;
  std::vector<Kecamatan> list_kecamatan;
  std::vector<Cabang> list_cabang;
  Daftar<Pelanggan> list_pelanggan = daftar_baru<Pelanggan>();
  std::vector<Room> list_room;  // mode web only

  JenisPenjualan() = default;
  JenisPenjualan(const JenisPenjualan&) = delete;
  JenisPenjualan& operator=(const JenisPenjualan&) = delete;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  void sumber_baru() override { sumber = std::make_shared<PenjualanDataSource>(list); }
  void sumber_kosong() override { sumber = std::make_shared<PenjualanDataSource>(daftar_baru<Penjualan>()); }
  const std::vector<KolomJenis>& kolom() const override;
};
