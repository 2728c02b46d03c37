// The purchase list ("pembelian"): a page of purchase documents with their totals, and the
// supplier and branch lookups.
#pragma once

#include <vector>

#include "models/cabang.h"
#include "models/pembelian.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisPembelian : public JenisDokumen {
 public:
  Daftar<Pembelian> list_pembelian = daftar_baru<Pembelian>();
  Daftar<Supplier> list_supplier = daftar_baru<Supplier>();
  std::vector<Cabang> list_cabang;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
};
