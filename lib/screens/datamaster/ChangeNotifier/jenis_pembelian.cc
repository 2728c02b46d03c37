/*
 * Lists purchase documents joined to their supplier, with three sums over the filtered selection
 * and not just the page shown. halaman combines the search condition with the notifier's payment,
 * supplier and type filters and files both statements in the batch; baca_halaman picks them up by
 * result name and position. lookup and baca_lookup are the same kind of pair for the supplier and
 * branch lists.
 */
#include "screens/datamaster/ChangeNotifier/jenis_pembelian.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisPembelian::peta_cari() const {
  static const std::map<std::string, Cari> peta = {
      {"nama",
       [](const std::string& t) {
         // The text is escaped once and used in three alternatives. The outer brackets keep the
         // "or" inside this one condition, so the filters added after it with "and" still apply to
         // all of its matches.
         const std::string s = mysql_save(t);
         return " and ((supplier.nama like '%" + s + "%')or(supplier.kode like '%" + s +
                "%')or(pembelian.keterangan like '%" + s + "%'))";
       }},
      {"tanggal", like_on("tanggal")},
      {"keterangan", like_on("keterangan")},
      {"nama_supplier", like_on("supplier.nama")},
      {"alamat_supplier", like_on("supplier.alamat")}};
  return peta;
}

void JenisPembelian::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  const auto& n = p.n;
  // The third column is the due date: 2024-01-30 with jt 14 gives 2024-02-13. The left join keeps
  // a purchase whose supplier code has no supplier row. bayar is derived, so jumlah 100000 with
  // hutang 30000 gives 70000.
  std::string q =
      "select SQL_CALC_FOUND_ROWS pembelian.kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),DATE_FORMAT(DATE_ADD(tanggal,"
      "INTERVAL jt DAY),'%Y-%m-%d'),supplier,kode_kas,keterangan,COALESCE(diskon) as diskon,COALESCE(tax) as "
      "tax,COALESCE(jumlah) as jumlah,operator,COALESCE(jt) as jt,lunas,visa,nomor_visa,nama_visa,hutang,po,"
      "receive,jasakirim,COALESCE(biayakirim) as biayakirim,lokasistok," +
      kolom_web("lokasi_cabang") +
      ",supplier.nama as nama_supplier,jumlah-hutang as bayar from pembelian left join supplier on "
      "supplier.kode=pembelian.supplier where pembelian.kode<>'' " +
      p.cari;
  // Any text in status_lunas turns this filter on; its wording is not looked at.
  if (!n.status_lunas.empty()) q += " and hutang > 0";
  if (!n.pelanggan_supplier.empty()) q += " and supplier='" + mysql_save(n.pelanggan_supplier) + "'";
  // "SEMUA PEMBELIAN" stands for no type filter, just like an empty type.
  if (!n.jenis_transaksi.empty() && n.jenis_transaksi != "SEMUA PEMBELIAN")
    q += " and jenis ='" + mysql_save(n.jenis_transaksi) + "'";
  b.utama = q + p.tanggal_batas + cabang() + kUrutDokumen;
  b.tambah("pembelian", b.utama + p.limit());
  b.tambah("tabelsum", sql_sum("sum(jumlah),sum(jumlah-hutang),sum(hutang)", b.utama, "vir_penjualan"));
}

void JenisPembelian::lookup(IsiBatch& b) const {
  b.tambah("supplier", sql_supplier());
  b.tambah("cabang", sql_cabang());
}

long long JenisPembelian::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list_pembelian = baca_daftar<Pembelian>(r, "pembelian");
  const long long total = count_of(r, "pembelian");
  // Cells 0 to 2 follow the order of the three sums in halaman; reordering one side would swap the
  // totals.
  total_jumlah = sum_cell(r, 0);
  total_bayar = sum_cell(r, 1);
  total_sisa = sum_cell(r, 2);
  return total;
}

void JenisPembelian::baca_lookup(const json& r) {
  static const std::vector<std::string> tanpa_pilihan;
  list_supplier =
      baca_daftar<Supplier>(r, "supplier", [](const json& row) { return Supplier::fromList(row, tanpa_pilihan); });
  list_cabang = baca<Cabang>(r, "cabang");
}

const std::vector<KolomJenis>& JenisPembelian::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"kode", "No. Faktur", L, 130},          {"tanggal", "Tanggal", L, 100},
      {"nama_supplier", "Nama\r\nSupplier", L, 130}, {"jumlah", "Jumlah", R, 110},
      {"bayar", "Bayar", R, 110},              {"hutang", "Piutang", R, 130},
      {"kode_kas", "Kas", L, 100},             {"tanggal_jt", "Tanggal\r\nJth Tempo", L, 130},
      {"keterangan", "Keterangan", L, 150},    {"operator", "Operator", L, 120},
      {"jasakirim", "Jasa\r\nKirim", L, 120},  {"biayakirim", "Biaya\r\nKirim", L, 120},
  };
  return k;
}
