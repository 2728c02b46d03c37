/*
 * Keeps the rights in one table and derives from it whether a right's column exists in the
 * connected database, where a column stands, and the select list that reads them all. Everything
 * goes through the same vector, so a position from `indeks`, an entry of `semua` and a column of
 * `kolom_select` agree. For a right with a `versi` the answer follows `versi_terpasang`, so that
 * list has to be filled before `ada` or `kolom_select` is asked.
 */
#include "global/hak_akses.h"

#include <algorithm>

#include "global/login_values.h"

namespace hak_akses {
namespace {

// Built on the first call, and holds the flags' addresses rather than their values, so a flag set
// later is seen through `nilai`. An entry with a name alone leaves `nilai` null: test it before
// writing through it.
std::vector<Hak>& tabel() {
  // In the column order of `level` in db/schema.sql. A right without a flag is kept per level and
  // read by nothing in this program.
  static std::vector<Hak> t = {
      {"f_master_barang_qty", &f_master_barang_qty},
      {"insert_f_master_barang_qty", &insert_f_master_barang_qty},
      {"edit_f_master_barang_qty", &edit_f_master_barang_qty},
      {"hapus_f_master_barang_qty", &hapus_f_master_barang_qty},
      {"f_master_pelanggan", &f_master_pelanggan},
      {"insert_f_master_pelanggan", &insert_f_master_pelanggan},
      {"edit_f_master_pelanggan", &edit_f_master_pelanggan},
      {"hapus_f_master_pelanggan", &hapus_f_master_pelanggan},
      {"f_master_supplier", &f_master_supplier},
      {"insert_f_master_supplier", &insert_f_master_supplier},
      {"edit_f_master_supplier", &edit_f_master_supplier},
      {"hapus_f_master_supplier", &hapus_f_master_supplier},
      {"f_master_kas", &f_master_kas},
      {"insert_f_master_kas", &insert_f_master_kas},
      {"edit_f_master_kas", &edit_f_master_kas},
      {"hapus_f_master_kas", &hapus_f_master_kas},
      {"f_pembelian", &f_pembelian},
      {"insert_f_pembelian", &insert_f_pembelian},
      {"edit_f_pembelian"},
      {"hapus_f_pembelian", &hapus_f_pembelian},
      {"f_penjualan_toko", &f_penjualan_toko},
      {"insert_f_penjualan_toko", &insert_f_penjualan_toko},
      {"edit_f_penjualan_toko", &edit_f_penjualan_toko},
      {"hapus_f_penjualan_toko", &hapus_f_penjualan_toko},
      {"f_level", &f_level},
      {"form_kasir_otomatis", &form_kasir_otomatis},
      {"f_pengeluaran", &f_pengeluaran},
      {"insert_f_pengeluaran", &insert_f_pengeluaran},
      {"edit_f_pengeluaran", &edit_f_pengeluaran},
      {"hapus_f_pengeluaran", &hapus_f_pengeluaran},
      {"f_pemasukan", &f_pemasukan},
      {"insert_f_pemasukan", &insert_f_pemasukan},
      {"edit_f_pemasukan", &edit_f_pemasukan},
      {"hapus_f_pemasukan", &hapus_f_pemasukan},
      {"f_mutasi_kas", &f_mutasi_kas},
      {"insert_f_mutasi_kas", &insert_f_mutasi_kas},
      {"edit_f_mutasi_kas", &edit_f_mutasi_kas},
      {"hapus_f_mutasi_kas", &hapus_f_mutasi_kas},
      {"f_lap_pembelian_periode"},
      {"f_lap_penjualan_periode"},
      {"f_bayar_hutang", &f_bayar_hutang},
      {"insert_f_bayar_hutang", &insert_f_bayar_hutang},
      {"edit_f_bayar_hutang", &edit_f_bayar_hutang},
      {"hapus_f_bayar_hutang", &hapus_f_bayar_hutang},
      {"f_bayar_piutang", &f_bayar_piutang},
      {"insert_f_bayar_piutang", &insert_f_bayar_piutang},
      {"edit_f_bayar_piutang", &edit_f_bayar_piutang},
      {"hapus_f_bayar_piutang", &hapus_f_bayar_piutang},
      {"f_master_biaya", &f_master_biaya},
      {"insert_f_master_biaya", &insert_f_master_biaya},
      {"edit_f_master_biaya", &edit_f_master_biaya},
      {"hapus_f_master_biaya", &hapus_f_master_biaya},
  };
  return t;
}

}  // namespace

const std::vector<Hak>& semua() { return tabel(); }
// The same vector, writable: adding an entry may move the others, so references taken from
// `semua()` earlier do not survive it.
std::vector<Hak>& tabel_uji() { return tabel(); }

bool ada(const Hak& h) {
  // A right without `versi` is settled by the first test and never searches the list.
  return !h.versi || std::find(versi_terpasang.begin(), versi_terpasang.end(), h.versi) != versi_terpasang.end();
}

std::size_t indeks(std::string_view kolom) {
  const auto& t = semua();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (kolom == t[i].kolom) return i;
  // One past the last place, so a caller must compare with `semua().size()` before indexing.
  return t.size();
}

std::string kolom_select() {
  std::string s;
  // With f_a present and f_b not, this gives "f_a,'False' as f_b": the absent right keeps its
  // place, so result column i is still right i.
  for (const Hak& h : semua())
    s += (s.empty() ? "" : ",") + (ada(h) ? std::string(h.kolom) : "'False' as " + std::string(h.kolom));
  return s;
}

}  // namespace hak_akses
