// The expense list ("pengeluaran"): a page of expense documents with their total, and the branch,
// cash-account and cost-type lookups.
#pragma once

#include <vector>

#include "models/cabang.h"
#include "models/kas_keluar_masuk.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisPengeluaran : public JenisDokumen {
 public:
  Daftar<Pengeluaran> list_pengeluaran = daftar_baru<Pengeluaran>();
  std::vector<Cabang> list_cabang;
  Daftar<Kas> list_kas = daftar_baru<Kas>();
  Daftar<Biaya> list_biaya = daftar_baru<Biaya>();

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
