/*
 * Fetches a page of expense documents, the sum of jumlah over the whole filtered selection, and
 * the branch, cash-account and cost-type lists. Requests and readers meet through the result
 * names, such as "biaya", which have to agree on both sides. The notifier asks for lookups only
 * when they are due, so the page reader does not touch those lists.
 */
#include "screens/datamaster/ChangeNotifier/jenis_pengeluaran.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql_columns.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisPengeluaran::peta_cari() const {
  // kd_biaya is compared whole, unlike kode: a search for B1 must not bring in the expenses of
  // B10.
  static const std::map<std::string, Cari> peta = {{"kode", like_on("kode")},
       {"kd_biaya", [](const std::string& t) { return " and kd_biaya = '" + mysql_save(t) + "'"; }}};
  return peta;
}

void JenisPengeluaran::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  // Conditions come first and kUrutDokumen last, since nothing may be added to the where clause
  // after the ordering.
  b.utama = "select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),kd_biaya,keterangan,kode_kas,jumlah,"
            "operator,pr," +
            kolom_web("lokasi_cabang") + " from pengeluaran where kode<>''" + p.cari + p.tanggal_batas + cabang() +
            kUrutDokumen;
  b.tambah("pengeluaran", b.utama + p.limit());
  b.tambah("tabelsum", sql_sum("sum(jumlah)", b.utama, "vir_penjualan"));
}

void JenisPengeluaran::lookup(IsiBatch& b) const {
  b.tambah("cabang", sql_cabang());
  b.tambah("kas", sql_kas());
  b.tambah("biaya", "select " + get_select_field_biaya() + " from biaya order by kode");
}

long long JenisPengeluaran::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list_pengeluaran = baca_daftar<Pengeluaran>(r, "pengeluaran");
  const long long total = count_of(r, "pengeluaran");
  total_jumlah = sum_cell(r, 0);
  return total;
}

void JenisPengeluaran::baca_lookup(const json& r) {
  list_cabang = baca<Cabang>(r, "cabang");
  list_kas = baca_daftar<Kas>(r, "kas");
  list_biaya = baca_daftar<Biaya>(r, "biaya");
}

const std::vector<KolomJenis>& JenisPengeluaran::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  // The last column has an empty title and no counterpart in the select of halaman.
  static const std::vector<KolomJenis> k = {
      {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
      {"kd_biaya", "Kode\r\nPengeluaran", L, 150}, {"keterangan", "Keterangan", L, 200},
      {"kode_kas", "Kas", L, 100},          {"jumlah", "Jumlah", R, 120},
      {"operator", "Operator", L, 120},     {"lokasi_cabang", "Kode\r\nCabang", L, 120},
      {"_max_column_spacer", "", L, 800},
  };
  return k;
}
