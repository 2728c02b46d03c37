/*
 * Pages through the kas table by name, with a search on kode alone, and fills list and list_nama
 * from the reply. It asks for no sum.
 */
#include "screens/datamaster/ChangeNotifier/jenis_uji.h"

#include <nlohmann/json.hpp>

#include "global/sql_columns.h"

using namespace jenis_daftar;

const std::map<std::string, JenisDaftar::Cari>& JenisUji::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("kode")}};
  return peta;
}

void JenisUji::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  // The ordering is already part of b.utama, so only the limit may follow it.
  b.utama = "select SQL_CALC_FOUND_ROWS " + get_select_field_kas() + " from kas where kode<>'' " + p.cari + " order by nama";
  b.tambah("kas", b.utama + p.limit());
}

void JenisUji::lookup(IsiBatch& b) const { b.tambah("nama", "select nama from kas"); }

long long JenisUji::baca_halaman(const nlohmann::json& r, const MasterDataChangeNotifier&) {
  // "kas" must match the result name given in halaman.
  list = baca_daftar<Kas>(r, "kas");
  return count_of(r, "kas");
}

void JenisUji::baca_lookup(const nlohmann::json& r) { list_nama = baca_kode(r, "nama"); }

const std::vector<KolomJenis>& JenisUji::kolom() const {
  static const std::vector<KolomJenis> k = {{"kode", "Kode", Rata::kiri, 120}};
  return k;
}
