// The cash-transfer list ("mutasikas"): a page of transfers between cash accounts with their total,
// and the branch and cash-account lookups.
#pragma once

#include <vector>

#include "models/cabang.h"
#include "models/kas_keluar_masuk.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisMutasiKas : public JenisDokumen {
 public:
  Daftar<MutasiKas> list_mutasikas = daftar_baru<MutasiKas>();
  std::vector<Cabang> list_cabang;
  Daftar<Kas> list_kas = daftar_baru<Kas>();

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
