// The supplier list ("supplier"): a page of suppliers with its payable and deposit totals.
#pragma once

#include <string>
#include <vector>

#include "global/sidik.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisSupplier : public JenisMaster<Supplier> {
 public:
  Daftar<Supplier>& list_supplier = list;
  // the fingerprints of the page's records, for their editor (global/sidik.h)
  std::shared_ptr<sidik::PetaSidik> peta_sidik = std::make_shared<sidik::PetaSidik>();
  std::shared_ptr<SupplierDataSource>& _supplierDataSource = sumber;
  double total_hutang_supplier = 0;
  double total_deposit_supplier = 0;
  // What the area field of the supplier filter suggests: the suppliers' cities, loaded with the
  // first page. The filter keeps the suppliers whose city holds the text.
  std::vector<std::string> list_area;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  void lookup(IsiBatch& b, const Konteks& k) const override;
  void baca_lookup(const nlohmann::json& reply, const Konteks& k) override;
  const std::vector<KolomJenis>& kolom() const override;
  BarisGrid baris(const Supplier& r) const override;
};
