#include "global/konteks.h"

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"

Konteks Konteks::sekarang() {
  Konteks k;
  k.web = mode_web();
  k.cabang = kode_cabang;
  k.operator_ = username_program;
  k.hari_ini = tanggal_sekarang();
  k.stok_boleh_minus = ::stok_boleh_minus;
  k.dual_stok = ::dual_stok;
  k.semua_kena_pajak = semua_barang_kena_pajak;
  k.proteksi_harga = proteksi_harga_jual == "Aktiv";
  k.harga_jual_include_pajak = ::harga_jual_include_pajak;
  k.ppn_otomatis = ppn_otomatis_terisi;
  k.ppn_otomatis_senilai = ppn_otomatis_terisi_senilai;
  k.jual_partai = aktifkan_penjualan_partai;
  k.jual_cabang = aktifkan_penjualan_cabang;
  k.jual_lain = aktifkan_penjualan_lain;
  k.ongkir_otomatis = deteksi_ongkir_otomatis;
  k.nama_toko = nama;
  k.alamat_toko = alamat;
  k.footer_nota = footer_penjualan_toko;
  k.printer = pilihan_printer;
  return k;
}
