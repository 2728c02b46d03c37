// A purchase header, a purchase line and a serial bought on it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/satuan_plus_harga_jual.h"

class Pembelian {
 public:
  std::string kode;
  std::string tanggal;
  std::string tanggal_jt;
  std::string kode_kas;
  std::string keterangan;
  std::string operator_;  // the column "operator"
  std::string jasakirim;
  std::string nama_supplier;
  double jumlah = 0;
  double hutang = 0;  // still owed
  double biayakirim = 0;
  double bayar = 0;

  // 24 cells of the purchase list.
  static Pembelian fromList(const nlohmann::json& row);
};

// Written with the purchase number into item_beli_serial.
class Item_Beli_Serial {
 public:
  std::string kd_barang;
  std::string nomor_seri;
  std::string transaksi;  // "PEMBELIAN"
  std::string lok_simpan_stok;  // stock side the serial enters
};

// Built by the purchase form only.
class ItemPembelian {
 public:
  std::string kode;  // purchase number
  std::string kode_barang;
  std::string nama_barang;
  std::string satuan;
  std::string ukuran;
  std::string warna;
  double qty = 0;
  double qty_terima = 0;
  double harga_beli = 0;
  double harga_toko = 0;
  double harga_partai = 0;
  double harga_cabang = 0;
  double subtotal = 0;
  double isi = 0;
  bool sudah_ppn = false;
  bool ukuran_warna = false;
  std::vector<SatuanPlusHargaJual> daftar_satuan;
  std::vector<Item_Beli_Serial> serial;
};
