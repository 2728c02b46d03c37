#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

#include <cmath>
#include <limits>

#include "global/global.h"

namespace {

const double kOtomatis = std::numeric_limits<double>::quiet_NaN();

struct Kolom {
  const char* name;
  const char* caption;
  Rata align;
  int min;
};

constexpr Rata L = Rata::kiri;
constexpr Rata R = Rata::kanan;

const std::vector<Kolom> kPelanggan = {
    {"nama", "Nama\r\nPelanggan", L, 120},     {"kode", "Kode\r\nPelanggan", L, 125},
    {"saldo_piutang", "Saldo\r\nPiutang", R, 120}, {"alamat", "Alamat", L, 120},
    {"email", "Email", L, 100},                {"telp", "No. Telp", L, 110},
    {"max_piutang", "Max\r\nPiutang", R, 120}, {"saldo_tabungan", "Saldo\r\nTabungan", R, 120},
    {"point", "Point", R, 100},                {"area", "Area", L, 90},
    {"kota", "Kota", L, 90},                   {"rayon", "Rayon", L, 90},
    {"instansi", "Instansi", L, 120},          {"pekerjaan", "Pekerjaan", L, 120},
    {"nonpwp", "No. NPWP", L, 200},            {"pelanggan_kena_pajak", "Kena Pajak", L, 200},
    {"nama_sales", "Sales", L, 200},           {"nama_toko", "Nama Toko", L, 200},
};

const std::vector<Kolom> kSupplier = {
    {"nama", "Nama\r\nSupplier", L, 130},       {"kode", "Kode\r\nSupplier", L, 120},
    {"saldo_piutang", "Saldo\r\nHutang", R, 120}, {"alamat", "Alamat\r\nSupplier", L, 120},
    {"kota", "Kota", L, 130},                   {"telp", "No. Telp", L, 110},
    {"email", "Email", L, 110},                 {"saldo_deposit", "Saldo\r\nDeposit", R, 120},
    {"no_npwp", "No NPWP", L, 150},
};

const std::vector<Kolom> kKas = {
    {"nama", "Kas\r\nBank", L, 130},
    {"kode", "Kode\r\nKas", L, 120},
    {"saldo", "Jumlah\r\nSaldo", R, 120},
    {"default_toko", "Default\r\nToko", L, 110},
    {"default_pembelian", "Default\r\nPembelian", L, 150},
    {"default_return_pembelian", "Default\r\nRet Pembelian", L, 160},
    {"default_service", "Default\r\nTrx Service", L, 150},
    {"kasreal", "Kas\r\nReal", L, 120},
};

const std::vector<Kolom> kBiaya = {
    {"nama", "Nama Biaya", L, 200},
    {"kode", "Kode Biaya", L, 150},
    {"saldo", "Anggaran\r\nPerbulan", R, 120},
    {"saldo_bulan_lalu", "Realisasi\r\nBulan Lalu", R, 150},
    {"saldo_bulan_ini", "Realisasi\r\nBulan Ini", R, 150},
    {"keterangan", "Keterangan", L, 800},
};

const std::vector<Kolom> kPenjualan = {
    {"kode", "No. Faktur", L, 130},           {"tanggal", "Tanggal", L, 100},
    {"jam", "Jam", R, 90},                    {"keterangan", "Keterangan", L, 90},
    {"nama_pelanggan", "Nama\r\nPelanggan", L, 130}, {"jumlah", "Jumlah", R, 110},
    {"bayar", "Bayar", R, 110},               {"piutang", "Piutang", R, 130},
    {"kode_kas", "Kas", L, 100},              {"tanggal_jt", "Tanggal\r\nJth Tempo", L, 130},
    {"telp_pelanggan", "Telp\r\nPelanggan", L, 130}, {"keterangan", "Keterangan", L, 150},
    {"operator", "Operator", L, 120},         {"jasakirim", "Jasa\r\nKirim", L, 120},
    {"biayakirim", "Biaya\r\nKirim", R, 120},
};

const std::vector<Kolom> kPembelian = {
    {"kode", "No. Faktur", L, 130},          {"tanggal", "Tanggal", L, 100},
    {"nama_supplier", "Nama\r\nSupplier", L, 130}, {"jumlah", "Jumlah", R, 110},
    {"bayar", "Bayar", R, 110},              {"hutang", "Piutang", R, 130},
    {"kode_kas", "Kas", L, 100},             {"tanggal_jt", "Tanggal\r\nJth Tempo", L, 130},
    {"keterangan", "Keterangan", L, 150},    {"operator", "Operator", L, 120},
    {"jasakirim", "Jasa\r\nKirim", L, 120},  {"biayakirim", "Biaya\r\nKirim", L, 120},
};

std::vector<Kolom> bayar_hutang_piutang(const char* name, const char* caption) {
  return {
      {"kode", "No. Faktur", L, 130}, {"tanggal", "Tanggal", L, 100},       {name, caption, L, 130},
      {"jumlah", "Jumlah", R, 110},   {"kode_kas", "Kas", L, 100},          {"ket", "Keterangan", L, 250},
      {"operator", "Operator", L, 120}, {"lokasi_cabang", "Kode\r\nCabang", L, 120},
  };
}

const std::vector<Kolom> kHutang = bayar_hutang_piutang("supplier", "Nama\r\nSupplier");
const std::vector<Kolom> kPiutang = bayar_hutang_piutang("pelanggan", "Nama\r\nPelanggan");

const std::vector<Kolom> kPemasukan = {
    {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
    {"keterangan", "Keterangan", L, 150}, {"kode_kas", "Kas", L, 100},
    {"jumlah", "Jumlah", R, 120},         {"operator", "Operator", L, 120},
    {"kode_pelanggan", "Kode\r\nPelanggan", L, 150}, {"nama_pelanggan", "Nama\r\nPelanggan", L, 150},
    {"lokasi_cabang", "Kode\r\nCabang", L, 120},
};

const std::vector<Kolom> kPengeluaran = {
    {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
    {"kd_biaya", "Kode\r\nPengeluaran", L, 150}, {"keterangan", "Keterangan", L, 200},
    {"kode_kas", "Kas", L, 100},          {"jumlah", "Jumlah", R, 120},
    {"operator", "Operator", L, 120},     {"lokasi_cabang", "Kode\r\nCabang", L, 120},
    {"_max_column_spacer", "", L, 800},
};

const std::vector<Kolom> kMutasiKas = {
    {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
    {"debet", "Debet", L, 150},           {"kredit", "Kredit", L, 150},
    {"keterangan", "Keterangan", L, 200}, {"rupiah", "Jumlah", R, 120},
    {"operator", "Operator", L, 120},     {"lokasi_cabang", "Kode\r\nCabang", L, 120},
    {"_max_column_spacer", "", L, 800},
};

const std::vector<Kolom> kMutasiBarang = {
    {"kode", "No. Faktur", L, 130},       {"tanggal", "Tanggal", L, 120},
    {"dari", "Dari", L, 150},             {"ke", "Ke", L, 150},
    {"keterangan", "Keterangan", L, 300}, {"operator", "Operator", L, 120},
    {"_max_column_spacer", "", L, 800},
};

const std::vector<Kolom>* kolom_jenis(const std::string& jenis) {
  static const std::map<std::string, const std::vector<Kolom>*> by_kind = {
      {"pelanggan", &kPelanggan},   {"supplier", &kSupplier},       {"kas", &kKas},
      {"biaya", &kBiaya},           {"penjualan", &kPenjualan},     {"pembelian", &kPembelian},
      {"hutang", &kHutang},         {"piutang", &kPiutang},         {"pemasukan", &kPemasukan},
      {"pengeluaran", &kPengeluaran}, {"mutasikas", &kMutasiKas},   {"mutasibarang", &kMutasiBarang},
  };
  auto it = by_kind.find(jenis);
  return it == by_kind.end() ? nullptr : it->second;
}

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

std::vector<KolomGrid> kolom_master(const std::string& jenis_data, const ColumnWidths& widths) {
  std::vector<KolomGrid> out;
  if (const auto* list = kolom_jenis(jenis_data))
    for (const auto& k : *list) out.push_back({k.name, k.caption, k.align, k.min, widths.at(k.name)});
  return out;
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

template <class T>
GridSource<T>::GridSource(Daftar<T> records) : records_(records ? std::move(records) : daftar_baru<T>()) {
  update_datagridrow(*records_);
}

template <class T>
void GridSource<T>::update_datagridrow(const std::vector<T>& records) {
  std::vector<BarisGrid> rows;
  rows.reserve(records.size());
  for (const auto& r : records) rows.push_back(baris_grid(r));
  rows_ = std::move(rows);
}

template class GridSource<Pelanggan>;
template class GridSource<Supplier>;
template class GridSource<Kas>;
template class GridSource<Biaya>;
