// The cash and bank account list ("kas"): a page of accounts with its balance total.
#pragma once

#include "global/sidik.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisKas : public JenisMaster<Kas> {
 public:
  Daftar<Kas>& list_kas = list;
  // the fingerprints of the page's records, for their editor (global/sidik.h)
  std::shared_ptr<sidik::PetaSidik> peta_sidik = std::make_shared<sidik::PetaSidik>();
  std::shared_ptr<KasDataSource>& _kasDataSource = sumber;
  double total_saldo_kas = 0;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  const std::vector<KolomJenis>& kolom() const override;
  BarisGrid baris(const Kas& r) const override;
};
