#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

#include <cmath>
#include <limits>

#include "global/global.h"

namespace {

const double kOtomatis = std::numeric_limits<double>::quiet_NaN();

SelGrid teks(const char* name, std::string value, Rata rata = Rata::kiri) {
  return {name, std::move(value), JenisSel::teks, rata, 0};
}

SelGrid angka(const char* name, double value) { return teks(name, double_to_string_formatted(value), Rata::kanan); }

// An amount in a column that is not right-aligned (loyalty points, credit limit).
SelGrid angka_kiri(const char* name, double value) { return teks(name, double_to_string_formatted(value)); }

// Cash-account and cost-type cells: the text "True" or "False" is a checkbox.
SelGrid bendera(SelGrid s) {
  if (s.value == "True" || s.value == "False") s.jenis = JenisSel::centang;
  return s;
}

SelGrid cincin(const char* name, double value, int persen) {
  SelGrid s = angka(name, value);
  s.jenis = JenisSel::cincin;
  s.persen = persen;
  return s;
}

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
  ColumnWidths w{{"_blank", 0}};
  for (const char* n : kNames) w.emplace(n, kOtomatis);
  return w;
}

BarisGrid baris_grid(const Pelanggan& r) {
  return {{
              teks("nama", r.nama),
              teks("kode", r.kode),
              angka("saldo_piutang", r.saldo_piutang),
              teks("alamat", r.alamat),
              teks("email", r.email),
              teks("telp", r.telp),
              angka_kiri("max_piutang", r.max_piutang),
              angka("saldo_tabungan", r.saldo_tabungan),
              angka_kiri("point", r.point),
              teks("area", r.nama_area),
              teks("kota", r.nama_kota),
              teks("rayon", r.nama_rayon),
              teks("instansi", r.instansi),
              teks("pekerjaan", r.pekerjaan),
              teks("nonpwp", r.nonpwp),
              teks("pelanggan_kena_pajak", r.pelanggan_kena_pajak ? "true" : "false"),
              teks("nama_sales", r.nama_sales),
              teks("nama_toko", r.nama_toko),
          },
          r.selected};
}

BarisGrid baris_grid(const Supplier& r) {
  return {{
              teks("nama", r.nama),
              teks("kode", r.kode),
              angka("saldo_piutang", r.saldo_piutang),
              teks("alamat", r.alamat),
              teks("kota", r.kota),
              teks("telp", r.telp),
              teks("email", r.email),
              angka("saldo_deposit", r.saldo_deposit),
              teks("no_npwp", r.no_npwp),
          },
          r.selected};
}

BarisGrid baris_grid(const Kas& r) {
  return {{
              bendera(teks("nama", r.nama)),
              bendera(teks("kode", r.kode)),
              angka("saldo", r.saldo),
              bendera(teks("default_toko", booltostr(r.default_toko))),
              bendera(teks("default_pembelian", booltostr(r.default_pembelian))),
              bendera(teks("default_return_pembelian", booltostr(r.default_return_pembelian))),
              bendera(teks("default_service", booltostr(r.default_service))),
              bendera(teks("kasreal", booltostr(r.kasreal))),
          },
          false};
}

BarisGrid baris_grid(const Biaya& r) {
  return {{
              bendera(teks("nama", r.nama)),
              bendera(teks("kode", r.kode)),
              angka("saldo", r.saldo),
              cincin("saldo_bulan_lalu", r.realisasi_bulan_lalu, r.persen_realisasi_bulan_lalu),
              cincin("saldo_bulan_ini", r.realisasi, r.persen_realisasi),
              bendera(teks("keterangan", r.keterangan)),
          },
          false};
}

template class GridSource<Pelanggan>;
template class GridSource<Supplier>;
template class GridSource<Kas>;
template class GridSource<Biaya>;
template class GridSource<Penjualan>;
