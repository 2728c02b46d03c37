#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql_columns.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisPenjualan::peta_cari() const {
  // "kode": the invoice search looks for invoice numbers; the sales list does not offer it
  static const std::map<std::string, Cari> peta = {{"nama", like_on("nama_pelanggan")},
                                                   {"kode", like_on("penjualan.kode")},
                                                   {"nama_pelanggan", like_on("nama_pelanggan")},
                                                   {"tanggal", like_on("tanggal")},
                                                   {"alamat_pelanggan", like_on("alamat_pelanggan")},
                                                   {"keterangan", like_on("keterangan")}};
  return peta;
}

void JenisPenjualan::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  const auto& n = p.n;
  std::string syarat = " where penjualan.kode<>'' " + p.cari;
  if (!n.jenis_transaksi.empty() && n.jenis_transaksi != "SEMUA PENJUALAN")
    syarat += " and jenis ='" + mysql_save(n.jenis_transaksi) + "'";
  if (!n.status_lunas.empty()) syarat += " and piutang > 0 ";
  if (!n.pelanggan_supplier.empty()) syarat += " and pelanggan='" + mysql_save(n.pelanggan_supplier) + "'";
  syarat += p.tanggal_batas + cabang(" and penjualan.lokasi_cabang = '");
  b.utama = get_select_query_penjualan() + syarat + kUrutDokumen;
  // The page's codes come from the date index alone, newest first, and only those sales are read
  // whole and joined; the count and the three sums are one pass over the sales alone (every
  // condition is on the sale). Counting inside the page statement made the server join and read
  // every matching sale, and a deep page read every sale before it.
  b.tambah("penjualan", tanpa_found_rows(get_select_query_penjualan()) + " where penjualan.kode in (select kode from "
                            "(select penjualan.kode from penjualan" + syarat + kUrutDokumen + p.limit() +
                            ") as halaman)" + kUrutDokumen);
  b.tambah("tabelsum", "select count(*),sum(jumlah),sum(jumlah-piutang),sum(piutang) from penjualan" + syarat);
}

void JenisPenjualan::lookup(IsiBatch& b) const {
  b.tambah("grouphrgpelanggan", "select kode,nama from grouphrgpelanggan order by kode");
  b.tambah("data_provinsi", "select kode,nama from data_provinsi order by nama");
  b.tambah("data_kota", "select kode,nama,kode_pos,kode_provinsi,nama_provinsi from data_kota order by nama");
  b.tambah("data_kecamatan", "select kode,nama,kode_kabupaten,kode_provinsi from data_kecamatan order by nama");
  b.tambah("cabang", sql_cabang());
  b.tambah("pelanggan", sql_pelanggan_lookup(true));
  if (mode_web()) b.tambah("room", "select " + get_select_field_room() + " from room");
}

long long JenisPenjualan::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list = baca_daftar<Penjualan>(r, "penjualan");
  const long long total = static_cast<long long>(sum_cell(r, 0));
  total_jumlah = sum_cell(r, 1);
  total_bayar = sum_cell(r, 2);
  total_sisa = sum_cell(r, 3);
  penjualan_selected = list->empty() ? std::nullopt : std::optional<Penjualan>(list->front());
  return total;
}

void JenisPenjualan::baca_lookup(const json& r) {
  static const std::vector<std::string> tanpa_pilihan;
  list_grouphrgpelanggan = baca<Grouphrgpelanggan>(r, "grouphrgpelanggan");
  list_provinsi = baca<Provinsi>(r, "data_provinsi");
  list_kota = baca<Kota>(r, "data_kota");
  list_kecamatan = baca<Kecamatan>(r, "data_kecamatan");
  list_cabang = baca<Cabang>(r, "cabang");
  list_pelanggan =
      baca_daftar<Pelanggan>(r, "pelanggan", [](const json& row) { return Pelanggan::fromList(row, tanpa_pilihan); });
  if (mode_web()) list_room = baca<Room>(r, "room");
}

const std::vector<KolomJenis>& JenisPenjualan::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"kode", "No. Faktur", L, 130},           {"tanggal", "Tanggal", L, 100},
      {"jam", "Jam", R, 90},                    {"keterangan", "Keterangan", L, 90},
      {"nama_pelanggan", "Nama\r\nPelanggan", L, 130}, {"jumlah", "Jumlah", R, 110},
      {"bayar", "Bayar", R, 110},               {"piutang", "Piutang", R, 130},
      {"kode_kas", "Kas", L, 100},              {"tanggal_jt", "Tanggal\r\nJth Tempo", L, 130},
      {"telp_pelanggan", "Telp\r\nPelanggan", L, 130}, {"keterangan", "Keterangan", L, 150},
      {"operator", "Operator", L, 120},         {"jasakirim", "Jasa\r\nKirim", L, 120},
      {"biayakirim", "Biaya\r\nKirim", R, 120},
  };
  return k;
}
