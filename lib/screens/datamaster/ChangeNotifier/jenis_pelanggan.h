// The customer list ("pelanggan"): a page of customers with its receivable and savings totals,
// and the lookup lists the customer editor and the filter dialog offer.
#pragma once

#include <string>
#include <vector>

#include "models/grouphrgpelanggan.h"
#include "models/lokasi.h"
#include "models/sales.h"
#include "models/wilayah.h"
#include "global/sidik.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

class JenisPelanggan : public JenisMaster<Pelanggan> {
 public:
  Daftar<Pelanggan>& list_pelanggan = list;
  // the fingerprints of the page's records, for their editor (global/sidik.h)
  std::shared_ptr<sidik::PetaSidik> peta_sidik = std::make_shared<sidik::PetaSidik>();
  std::shared_ptr<PelangganDataSource>& _pelangganDataSource = sumber;
  double total_piutang_pelanggan = 0;
  double total_tabungan_pelanggan = 0;
  std::vector<Lokasi> list_lokasi;
  std::vector<std::string> list_area;
  std::vector<std::string> list_instansi;
  std::vector<Grouphrgpelanggan> list_grouphrgpelanggan;
  std::vector<Provinsi> list_provinsi;
  std::vector<Kota> list_kota;
  std::vector<Kecamatan> list_kecamatan;
  std::vector<Sales> list_sales;

  const std::map<std::string, Cari>& peta_cari() const override;
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b, const Konteks& k) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  long long baca_hitung(const nlohmann::json& reply) override;
  bool berkunci() const override { return true; }
  std::vector<KunciHalaman> baca_kunci(const nlohmann::json& reply, int rows) override;
  void baca_lookup(const nlohmann::json& reply, const Konteks& k) override;
  const std::vector<KolomJenis>& kolom() const override;
  BarisGrid baris(const Pelanggan& r) const override;
};
