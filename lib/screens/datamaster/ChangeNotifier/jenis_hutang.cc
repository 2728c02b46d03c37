/*
 * Builds the SQL for a page of payable payments and turns the reply into records, a row count and
 * a sum. `halaman` and `lookup` queue statements under result names, and `baca_halaman` and
 * `baca_lookup` find the results by the same names, so a name has to change on both sides.
 */
#include "screens/datamaster/ChangeNotifier/jenis_hutang.h"

#include <nlohmann/json.hpp>

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisHutang::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("ket")}, {"supplier", like_on("supplier")}};
  return peta;
}

void JenisHutang::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  // `b.utama` stays without a limit: the page statement adds `p.limit()` to it, while the sum runs
  // over the unlimited text, so `total_jumlah` covers the matching payments beyond the page too.
  b.utama = "select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),supplier,alamat,jumlah,kode_kas,ket,operator," +
            kolom_web("lokasi_cabang") + " from hutang where kode<>''" + p.cari + p.tanggal_batas + cabang() + kUrutDokumen;
  b.tambah("hutang", b.utama + p.limit());
  b.tambah("tabelsum", sql_sum("sum(jumlah)", b.utama, "vir_penjualan"));
}

void JenisHutang::lookup(IsiBatch& b) const {
  b.tambah("supplier", sql_supplier());
  b.tambah("cabang", sql_cabang());
}

long long JenisHutang::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list_hutang = baca_daftar<Hutang>(r, "hutang");
  const long long total = count_of(r, "hutang");
  total_jumlah = sum_cell(r, 0);
  return total;
}

void JenisHutang::baca_lookup(const json& r) {
  static const std::vector<std::string> tanpa_pilihan;
  list_supplier = baca_daftar<Supplier>(
      r, "supplier", [](const json& row) { return Supplier::fromList(row, tanpa_pilihan); });
  list_cabang = baca<Cabang>(r, "cabang");
}

const std::vector<KolomJenis>& JenisHutang::kolom() const {
  static const std::vector<KolomJenis> k = kolom_pembayaran("supplier", "Nama\r\nSupplier");
  return k;
}
