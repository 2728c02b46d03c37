// A sale line, and a serial sold on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/barang_diskon.h"
#include "models/item_barang.h"
#include "models/satuan_plus_harga_jual.h"

// Written by the sale's save into item_jual_serial in field order.
class Item_Jual_Serial {
 public:
  std::string kd_jual;  // sale number
  std::string kd_barang;
  std::string nomor_seri;
  std::string transaksi;   // the sale kind, e.g. "PENJUALAN TOKO"
  std::string lok_before;  // stock side the serial leaves
};

class ItemPenjualan {
 public:
  std::string kode;  // sale number
  std::string kode_barang;
  std::string nama_barang;
  std::string satuan;
  std::string jenis_diskon = "PERSEN";  // how the line discount was entered: "PERSEN" or "RUPIAH"
  std::string ukuran;
  std::string warna;
  std::optional<std::vector<Barang_Diskon>> barang_diskon;  // the item's tier prices, given by the sale form
  double qty = 0;
  double qty_terima = 0;
  double harga_normal = 0;  // unit price of the chosen level before tiers
  double harga = 0;         // unit price in effect
  bool harga_diketik = false;  // the cashier typed `harga`: re-pricing by quantity keeps it
  double diskon_rp = 0;
  double diskon_persen = 0;
  double subtotal = 0;
  double hpp = 0;
  double isi = 0;
  bool nol_price = false;
  bool nol_price_diskon = false;
  bool sudah_ppn = false;
  bool ukuran_warna = false;
  bool sn = false;
  bool paket = false;
  std::vector<SatuanPlusHargaJual> daftar_satuan;
  std::string lokasi = "toko";  // stock side sold from
  std::vector<Item_Jual_Serial> serial;
  std::vector<Item_Barang> item_barang;

  // Cells: kode, kode_barang, nama_barang, satuan, qty, harga, diskon,
  // diskon_rupiah, subtotal, qty_terima, isi, hpp, ukuran, warna, lokasistok.
  static ItemPenjualan fromList(const nlohmann::json& row);
};
