// The stock-transfer list ("mutasibarang"): a page of transfers between stock locations, and the
// branch lookup.
#pragma once

#include <vector>

#include "models/cabang.h"
#include "models/mutasi_barang.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisMutasiBarang : public JenisDaftar {
 public:
  Daftar<MutasiBarang> list_mutasibarang = daftar_baru<MutasiBarang>();
  std::vector<Cabang> list_cabang;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
