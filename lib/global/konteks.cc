/*
 * Copies the settings and login values into a single Konteks by value, so a later change to a
 * global does not reach a copy already taken. Values filled at login are only meaningful once it
 * has run.
 */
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
  k.nomor_relay = jenisserver == "mysql4" || jenisserver == "mysql5";
  // The :: is needed: inside this member function the bare name would find the Konteks member
  // instead of the global.
  k.stok_boleh_minus = ::stok_boleh_minus;
  k.dual_stok = ::dual_stok;
  k.semua_kena_pajak = semua_barang_kena_pajak;
  // Exact, case-sensitive match; other text leaves it off.
  k.proteksi_harga = proteksi_harga_jual == "Aktiv";
  k.harga_jual_include_pajak = ::harga_jual_include_pajak;
  k.ppn_otomatis = ppn_otomatis_terisi;
  k.ppn_otomatis_senilai = ppn_otomatis_terisi_senilai;
  k.jual_partai = aktifkan_penjualan_partai;
  k.jual_cabang = aktifkan_penjualan_cabang;
  k.jual_lain = aktifkan_penjualan_lain;
  k.kode_barang_otomatis = ::kode_barang_otomatis;
  k.ongkir_otomatis = deteksi_ongkir_otomatis;
  k.skema_harga4 = schema_price_level4;
  k.skema_alamat2 = schema_customer_address2;
  k.skema_ukuran_warna = schema_serial_size_colour;
  k.harga_beli_per_cabang = harga_beli_beda_cabang;
  k.harga_jual_per_cabang = harga_jual_beda_cabang;
  k.nama_toko = nama;
  k.alamat_toko = alamat;
  k.footer_nota = footer_penjualan_toko;
  k.printer = pilihan_printer;
  return k;
}
