// The cost-type list ("biaya"): a page of cost types with their monthly budget and what was spent
// on each this month and last month, and the totals of those three over every matching cost type.
#pragma once

#include "global/sidik.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisBiaya : public JenisMaster<Biaya> {
 public:
  Daftar<Biaya>& list_biaya = list;
  // the fingerprints of the page's records, for their editor (global/sidik.h)
  std::shared_ptr<sidik::PetaSidik> peta_sidik = std::make_shared<sidik::PetaSidik>();
  std::shared_ptr<BiayaDataSource>& _biayaDataSource = sumber;
  double total_anggaran_biaya = 0;
  double total_realisasi_bulan_ini = 0;
  double total_realisasi_bulan_lalu = 0;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  const std::vector<KolomJenis>& kolom() const override;
  BarisGrid baris(const Biaya& r) const override;
};
