/*
 * Turns the search text, date range and branch of a list into SQL for one page of pemasukan rows
 * and their sum, and reads the reply back into list_pemasukan and total_jumlah. A statement is
 * filed under a result name and its reader looks for that same name, so the two must change
 * together. The lookups travel the same way through lookup and baca_lookup.
 */
#include "screens/datamaster/ChangeNotifier/jenis_pemasukan.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql_columns.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisPemasukan::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("kode")}, {"kode_pelanggan", like_on("kode_pelanggan")},
       {"nama_pelanggan", like_on("nama_pelanggan")}};
  return peta;
}

void JenisPemasukan::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  // The test kode<>'' gives the where clause a first condition, so each optional fragment can
  // simply be appended. b.utama stays without the limit because the sum is built from it too.
  b.utama = "select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),kd_biaya,keterangan,kode_kas,jumlah,"
            "operator,kode_pelanggan,nama_pelanggan,pr from pemasukan where kode<>''" +
            p.cari + p.tanggal_batas + cabang() + kUrutDokumen;
  b.tambah("pemasukan", b.utama + p.limit());
  b.tambah("tabelsum", sql_sum("sum(jumlah)", b.utama, "vir_penjualan"));
}

void JenisPemasukan::lookup(IsiBatch& b) const {
  b.tambah("pelanggan", sql_pelanggan_lookup(false));
  b.tambah("cabang", sql_cabang());
  b.tambah("kas", sql_kas());
}

long long JenisPemasukan::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list_pemasukan = baca_daftar<Pemasukan>(r, "pemasukan");
  const long long total = count_of(r, "pemasukan");
  // Cell 0 is the only expression passed to sql_sum in halaman.
  total_jumlah = sum_cell(r, 0);
  return total;
}

void JenisPemasukan::baca_lookup(const json& r) {
  // Being static, the empty list can be used in the lambda without a capture and is built once.
  static const std::vector<std::string> tanpa_pilihan;
  list_pelanggan = baca_daftar<Pelanggan>(
      r, "pelanggan", [](const json& row) { return Pelanggan::fromList(row, tanpa_pilihan); });
  list_cabang = baca<Cabang>(r, "cabang");
  list_kas = baca_daftar<Kas>(r, "kas");
}

const std::vector<KolomJenis>& JenisPemasukan::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
      {"keterangan", "Keterangan", L, 150}, {"kode_kas", "Kas", L, 100},
      {"jumlah", "Jumlah", R, 120},         {"operator", "Operator", L, 120},
      {"kode_pelanggan", "Kode\r\nPelanggan", L, 150}, {"nama_pelanggan", "Nama\r\nPelanggan", L, 150},
      {"lokasi_cabang", "Kode\r\nCabang", L, 120},
  };
  return k;
}
