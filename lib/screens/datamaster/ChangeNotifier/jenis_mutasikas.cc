/*
 * Loads a page of transfers between cash accounts with the sum of their amounts, and the branch
 * and cash-account lookups. The page and the sum come from one filtered statement, so a condition
 * added to it reaches both.
 */
#include "screens/datamaster/ChangeNotifier/jenis_mutasikas.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql_columns.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisMutasiKas::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("kode")}};
  return peta;
}

void JenisMutasiKas::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  // Assigned before the two `tambah` calls because both build on it: the page takes it with a
  // limit, the sum without. The branch condition from `cabang()` therefore narrows the rows, the
  // count and the total alike.
  b.utama = "select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),debet,kredit,keterangan,rupiah,"
            "operator," +
            kolom_web("lokasi_cabang") + " from mutasikas where kode<>''" + p.cari + p.tanggal_batas + cabang() +
            kUrutDokumen;
  b.tambah("mutasikas", b.utama + p.limit());
  b.tambah("tabelsum", sql_sum("sum(rupiah)", b.utama, "vir_penjualan"));
}

void JenisMutasiKas::lookup(IsiBatch& b) const {
  b.tambah("cabang", sql_cabang());
  b.tambah("kas", sql_kas());
}

long long JenisMutasiKas::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list_mutasikas = baca_daftar<MutasiKas>(r, "mutasikas");
  const long long total = count_of(r, "mutasikas");
  // Cell 0 is the only expression `halaman` asks for, `sum(rupiah)`; another sum appended there
  // would be read from cell 1.
  total_jumlah = sum_cell(r, 0);
  return total;
}

void JenisMutasiKas::baca_lookup(const json& r) {
  list_cabang = baca<Cabang>(r, "cabang");
  list_kas = baca_daftar<Kas>(r, "kas");
}

const std::vector<KolomJenis>& JenisMutasiKas::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
      {"debet", "Debet", L, 150},           {"kredit", "Kredit", L, 150},
      {"keterangan", "Keterangan", L, 200}, {"rupiah", "Jumlah", R, 120},
      {"operator", "Operator", L, 120},     {"lokasi_cabang", "Kode\r\nCabang", L, 120},
      {"_max_column_spacer", "", L, 800},
  };
  return k;
}
