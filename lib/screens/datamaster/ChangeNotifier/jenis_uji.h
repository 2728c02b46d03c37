// Scratch: a list kind written from the guide.
#pragma once

#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

// The rows go into the inherited list, replaced by each page read. list_nama changes only in
// baca_lookup, so it keeps its names through loads that bring no lookups.
class JenisUji : public JenisMaster<Kas> {
 public:
  double total_saldo = 0;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void baca_lookup(const nlohmann::json& reply) override;
  const std::vector<KolomJenis>& kolom() const override;
  std::vector<std::string> list_nama;
};
