#include "import-data/kolom_import.h"

#include <glib.h>

namespace kolom_import {

const std::vector<Kolom>& barang() {
  static const std::vector<Kolom> k = {
      {"KODE_BARANG", "kode"},
      {"NAMA_BARANG", "nama"},
      {"KATEGORI", "kategori"},
      {"GOLONGAN", "golongan"},
      {"SUPPLIER", "supplier"},
      {"TANGGAL_BELI", "tgl_terakhir"},
      {"ISI_SATUAN_2", "isi2"},
      {"ISI_SATUAN_3", "isi3"},
      {"ISI_SATUAN_4", "isi4"},
      {"SATUAN_1", "satuan"},
      {"SATUAN_2", "satuan2"},
      {"SATUAN_3", "satuan3"},
      {"SATUAN_4", "satuan4"},
      {"STOK_TOKO", "toko"},
      {"STOK_GUDANG", "gudang"},
      {"HARGA_BELI", "hpp"},
      {"HARGA_JUAL_TOKO_SAT_1", "harga_toko"},
      {"HARGA_JUAL_TOKO_SAT_2", "harga_toko2"},
      {"HARGA_JUAL_TOKO_SAT_3", "harga_toko3"},
      {"HARGA_JUAL_TOKO_SAT_4", "harga_toko4"},
      {"HARGA_JUAL_PARTAI_SAT_1", "harga_partai"},
      {"HARGA_JUAL_PARTAI_SAT_2", "harga_partai2"},
      {"HARGA_JUAL_PARTAI_SAT_3", "harga_partai3"},
      {"HARGA_JUAL_PARTAI_SAT_4", "harga_partai4"},
      {"HARGA_JUAL_CABANG_SAT_1", "harga_cabang"},
      {"HARGA_JUAL_CABANG_SAT_2", "harga_cabang2"},
      {"HARGA_JUAL_CABANG_SAT_3", "harga_cabang3"},
      {"HARGA_JUAL_CABANG_SAT_4", "harga_cabang4"},
      {"HARGA_JUAL_LAIN_SAT_1", "harga_lain"},
      {"HARGA_JUAL_LAIN_SAT_2", "harga_lain2"},
      {"HARGA_JUAL_LAIN_SAT_3", "harga_lain3"},
      {"HARGA_JUAL_LAIN_SAT_4", "harga_lain4"},
      {"NAMA_SAT_2", "nama2"},
      {"NAMA_SAT_3", "nama3"},
      {"NAMA_SAT_4", "nama4"},
      {"KODE_BARCODE_SAT_1", "kode_barcode"},
      {"KODE_BARCODE_SAT_2", "kode_barcode2"},
      {"KODE_BARCODE_SAT_3", "kode_barcode3"},
      {"KODE_BARCODE_SAT_4", "kode_barcode4"},
      {"LOKASI", "lokasi"},
      {"UKURAN", "ukuran"},
      {"WARNA", "warna"},
      {"MERK", "merk"},
      {"LOKASI_RAK", "lokasi"},
      {"STOK_MIN", "stokmin"},
      {"STOK_MAX", "stokmax"},
      {"STOK_MIN_GUDANG", "stokmin_gudang"},
      {"STOK_MAX_GUDANG", "stokmax_gudang"},
      {"OPEN_PRICE", "nol_price"},
      {"OPEN_DISKON", "nol_price_diskon"},
      {"BARANG_KENA_PAJAK", "sudah_ppn"},
      {"STOK_BY_WARNA", "stok_by_ukuran_warna"},
      {"DISKON", "diskon2"},
      {"DISKON_TOKO", "diskon_toko"},
      {"DISKON_PARTAI", "diskon_partai"},
      {"DISKON_CABANG", "diskon_cabang"},
      {"POINT_MEMBER", "point_m"},
      {"POINT_KARYAWAN", "point"},
      {"TIPE_DISKON_MEMBER", "tipe_disc_member"},
      {"JUMLAH_DISKON_MEMBER", "jum_diskon_member"},
      {"KOMISI_SALES", "jum_komisi_sales"},
  };
  return k;
}

const std::vector<std::string>& caption_export_barang() {
  static const std::vector<std::string> c = [] {
    std::vector<std::string> out;
    // the import's order up to the barcodes, then the export's own order of the rest
    for (const auto& k : barang()) {
      out.push_back(k.caption);
      if (out.back() == "KODE_BARCODE_SAT_4") break;
    }
    for (const char* s : {"UKURAN", "WARNA", "MERK", "LOKASI_RAK", "STOK_MIN", "STOK_MAX", "STOK_MIN_GUDANG",
                          "STOK_MAX_GUDANG", "OPEN_PRICE", "OPEN_DISKON", "BARANG_KENA_PAJAK", "STOK_BY_WARNA",
                          "DISKON", "POINT_MEMBER", "POINT_KARYAWAN", "TIPE_DISKON_MEMBER", "JUMLAH_DISKON_MEMBER",
                          "KOMISI_SALES", "DISKON_TOKO", "DISKON_PARTAI", "DISKON_CABANG"})
      out.push_back(s);
    return out;
  }();
  return c;
}

const std::vector<Kolom>& pelanggan() {
  static const std::vector<Kolom> k = {
      {"KODE", "kode"},
      {"NAMA", "nama"},
      {"ALAMAT", "alamat"},
      {"ALAMAT2", "alamat2"},
      {"TELP", "telp"},
      {"EMAIL", "email"},
      {"KDGROUPHRG", "kdgrouphrg"},
      {"TGL_LAHIR", "tgl_lahir"},
      {"PROVINSI", "area"},
      {"KOTA", "kota"},
      {"KECAMATAN", "rayon"},
      {"JOIN_DATE", "join_date"},
      {"SALES", "sales"},
      {"NAMA_TOKO", "nama_toko"},
      {"PEKERJAAN", "pekerjaan"},
      {"INSTANSI", "instansi"},
      {"NONPWP", "nonpwp"},
      {"MAX_PIUTANG", "max_piutang"},
      {"SALDO_PIUTANG", "saldo_piutang"},
      {"SALDO_TABUNGAN", "saldo_tabungan"},
      {"DISKN_PENJUALAN", "diskn_penjualan"},
      {"POINT", "point"},
      {"PELANGGAN_KENA_PAJAK", "pelanggan_kena_pajak"},
      {"FOTO", "foto"},
  };
  return k;
}

namespace {

const std::vector<Kolom>* kolom_jenis(const std::string& kind) {
  if (kind == "barang") return &barang();
  if (kind == "pelanggan") return &pelanggan();
  return nullptr;
}

std::vector<std::string> entri(const std::vector<Kolom>& k) {
  std::vector<std::string> out{kPilihKolom};
  for (const auto& x : k) out.push_back(x.caption);
  return out;
}

}  // namespace

const std::vector<std::string>& get_itemfield(const std::string& kind) {
  static const std::vector<std::string> b = entri(barang()), p = entri(pelanggan()), kosong;
  if (kind == "barang") return b;
  if (kind == "pelanggan") return p;
  return kosong;
}

std::string replace_field(const std::string& kind, const std::string& caption_kecil) {
  if (const auto* k = kolom_jenis(kind)) {
    for (const auto& x : *k) {
      gchar* kecil = g_ascii_strdown(x.caption, -1);
      const bool sama = caption_kecil == kecil;
      g_free(kecil);
      if (sama) return x.kolom;
    }
  }
  return caption_kecil;
}

}  // namespace kolom_import
