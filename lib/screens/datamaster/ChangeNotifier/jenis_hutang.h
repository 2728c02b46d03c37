// The payable payment list ("hutang"): a page of payments with their total, and the
// supplier and branch lookups.
#pragma once

#include <vector>

#include "models/cabang.h"
#include "models/hutang.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisHutang : public JenisDokumen {
 public:
  Daftar<Hutang> list_hutang = daftar_baru<Hutang>();
  Daftar<Supplier> list_supplier = daftar_baru<Supplier>();
  std::vector<Cabang> list_cabang;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
