/*
 * Supplies the grid's starting column widths and the cells its rows are built from, and compiles
 * GridSource for its five record types. The cell helpers build on each other: teks makes the plain
 * cell, angka and angka_kiri format a number into one, and bendera and cincin then change the kind
 * of a finished cell.
 */
#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

#include <cmath>
#include <limits>

#include "global/global.h"

namespace {

// NaN is unequal even to itself, so test a width with std::isnan, not with ==.
const double kOtomatis = std::numeric_limits<double>::quiet_NaN();

}  // namespace

ColumnWidths init_columnWidths() {
  static const char* const kNames[] = {
      "kode", "nama", "alamat", "email", "telp", "max_piutang", "saldo_piutang", "saldo_tabungan", "point", "area",
      "kota", "rayon", "instansi", "pekerjaan", "nonpwp", "no_npwp", "pelanggan_kena_pajak", "nama_toko",
      "saldo_deposit", "default_toko", "default_pembelian", "default_return_pembelian", "saldo", "kasreal",
      "default_service", "tanggal", "jam", "kode_pelanggan", "nama_pelanggan", "alamat_pelanggan", "telp_pelanggan",
      "tanggal_jt", "pelanggan", "member", "kode_kas", "keterangan", "angsuran", "subtotal", "diskon",
      "diskon_rupiah", "tax", "tax_rupiah", "jumlah", "bayar", "piutang", "kembali", "operator", "jasakirim",
      "biayakirim", "hutang", "nama_supplier", "supplier", "ket", "lokasi_cabang", "kd_biaya", "debet", "kredit",
      "rupiah", "saldo_bulan_ini", "saldo_bulan_lalu", "step", "dari", "ke", "sales", "nama_sales",
      "_max_column_spacer"};
  // kolom_master throws for a name without an entry, so a new column needs its name in kNames too.
  ColumnWidths w{{"_blank", 0}};
  for (const char* n : kNames) w.emplace(n, kOtomatis);
  return w;
}

namespace sel_grid {

SelGrid teks(const char* name, std::string value, Rata rata) { return {name, std::move(value), JenisSel::teks, rata, 0}; }

SelGrid angka(const char* name, double value) { return teks(name, double_to_string_formatted(value), Rata::kanan); }

SelGrid angka_kiri(const char* name, double value) { return teks(name, double_to_string_formatted(value)); }

SelGrid bendera(SelGrid s) {
  // The match is exact: "true" or an empty text stays a text cell.
  if (s.value == "True" || s.value == "False") s.jenis = JenisSel::centang;
  return s;
}

SelGrid cincin(const char* name, double value, int persen) {
  SelGrid s = angka(name, value);
  s.jenis = JenisSel::cincin;
  s.persen = persen;
  return s;
}

}  // namespace sel_grid

// The header declares these instantiations extern, so a further record type needs a line in both
// places.
template class GridSource<Pelanggan>;
template class GridSource<Supplier>;
template class GridSource<Kas>;
template class GridSource<Biaya>;
template class GridSource<Penjualan>;
