/*
 * Loads a page of stock transfers and the branch list. Unlike the payment and cash-transfer lists
 * it queues no sum, so `baca_halaman` has only the records and their count to take from the reply.
 */
#include "screens/datamaster/ChangeNotifier/jenis_mutasibarang.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql_columns.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisMutasiBarang::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("kode")}};
  return peta;
}

void JenisMutasiBarang::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  // `kode<>''` leaves out rows without a code and also gives the search and date clauses a
  // condition to follow, so that the `where` stays valid when both are empty. No branch condition
  // is added here; the sending and receiving branches are only selected as cells.
  b.utama = "select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),"  + kolom_web("lokasi_cabang_dari") +
            ",dari," + kolom_web("lokasi_cabang_ke") + ",ke,keterangan,operator from mutasibarang where kode<>''" +
            p.cari + p.tanggal_batas + kUrutDokumen;
  b.tambah("mutasibarang", b.utama + p.limit());
}

void JenisMutasiBarang::lookup(IsiBatch& b) const {
  b.tambah("cabang", sql_cabang());
}

long long JenisMutasiBarang::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list_mutasibarang = baca_daftar<MutasiBarang>(r, "mutasibarang");
  const long long total = count_of(r, "mutasibarang");
  return total;
}

void JenisMutasiBarang::baca_lookup(const json& r) {
  list_cabang = baca<Cabang>(r, "cabang");
}

const std::vector<KolomJenis>& JenisMutasiBarang::kolom() const {
  constexpr Rata L = Rata::kiri;
  static const std::vector<KolomJenis> k = {
      {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
      {"dari", "Dari", L, 150},             {"ke", "Ke", L, 150},
      {"keterangan", "Keterangan", L, 300}, {"operator", "Operator", L, 120},
      {"_max_column_spacer", "", L, 800},
  };
  return k;
}
