// The receivable receipt list ("piutang"): a page of payments with their total, and the
// customer and branch lookups.
#pragma once

#include <vector>

#include "models/cabang.h"
#include "models/piutang.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisPiutang : public JenisDokumen {
 public:
  Daftar<Piutang> list_piutang = daftar_baru<Piutang>();
  Daftar<Pelanggan> list_pelanggan = daftar_baru<Pelanggan>();
  std::vector<Cabang> list_cabang;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
