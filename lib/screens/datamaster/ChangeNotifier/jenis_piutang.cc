/*
 * Pages through the piutang table and totals jumlah over every row the filters let through, then
 * decodes both from one reply. The customer and branch lookups are filed and read under matching
 * result names in the same manner.
 */
#include "screens/datamaster/ChangeNotifier/jenis_piutang.h"

#include <nlohmann/json.hpp>

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisPiutang::peta_cari() const {
  // The key is what the screen searches by and need not be the column: "supplier" searches
  // pelanggan.
  static const std::map<std::string, Cari> peta = {{"kode", like_on("ket")}, {"supplier", like_on("pelanggan")}};
  return peta;
}

void JenisPiutang::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  b.utama = "select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),pelanggan,alamat,jumlah,kode_kas,ket,operator," +
            kolom_web("lokasi_cabang") + ",member,cabang from piutang where kode<>''" + p.cari + p.tanggal_batas + cabang() + kUrutDokumen;
  // Only the page gets the limit; the sum below it takes b.utama as it is.
  b.tambah("piutang", b.utama + p.limit());
  b.tambah("tabelsum", sql_sum("sum(jumlah)", b.utama, "vir_penjualan"));
}

void JenisPiutang::lookup(IsiBatch& b) const {
  b.tambah("pelanggan", sql_pelanggan_lookup(false));
  b.tambah("cabang", sql_cabang());
}

long long JenisPiutang::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list_piutang = baca_daftar<Piutang>(r, "piutang");
  const long long total = count_of(r, "piutang");
  total_jumlah = sum_cell(r, 0);
  return total;
}

void JenisPiutang::baca_lookup(const json& r) {
  static const std::vector<std::string> tanpa_pilihan;
  list_pelanggan = baca_daftar<Pelanggan>(
      r, "pelanggan", [](const json& row) { return Pelanggan::fromList(row, tanpa_pilihan); });
  list_cabang = baca<Cabang>(r, "cabang");
}

const std::vector<KolomJenis>& JenisPiutang::kolom() const {
  // The columns come from a shared payment layout, given the name and title of the party column.
  static const std::vector<KolomJenis> k = kolom_pembayaran("pelanggan", "Nama\r\nPelanggan");
  return k;
}
