// The other-income list ("pemasukan"): a page of income documents with their total, and the
// customer, branch and cash-account lookups.
#pragma once

#include <vector>

#include "models/cabang.h"
#include "models/kas_keluar_masuk.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisPemasukan : public JenisDokumen {
 public:
  Daftar<Pemasukan> list_pemasukan = daftar_baru<Pemasukan>();
  Daftar<Pelanggan> list_pelanggan = daftar_baru<Pelanggan>();
  std::vector<Cabang> list_cabang;
  Daftar<Kas> list_kas = daftar_baru<Kas>();

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
