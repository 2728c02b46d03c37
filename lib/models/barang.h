// An item with its units, price levels, stock and switches.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/barang_diskon.h"
#include "models/barang_inputed.h"
#include "models/hrgpergroup.h"
#include "models/item_barang.h"
#include "models/serial_number.h"
#include "models/stok_di_cabang.h"

class Barang {
 public:
  std::string kode;
  std::string nama;
  std::string nama2, nama3, nama4;
  std::string kategori;
  std::string golongan;
  std::string satuan;                   // unit 1, the base unit
  std::string satuan2, satuan3, satuan4;  // "" = no such unit
  std::string gambar;
  std::string ukuran;
  std::string kode_supplier;  // set by the item editor only
  std::string kode_barcode;
  std::string kode_barcode2, kode_barcode3, kode_barcode4;
  std::string gambar2;
  std::string tgl_terakhir;  // "yyyy-MM-dd"
  std::string warna;
  std::string expired;  // "yyyy-MM-dd"
  std::string ket;
  std::string keterangan_foto;
  std::string diskon_toko;
  std::string lokasi;  // storage place
  std::string merk;
  std::string tipe_disc_member;
  std::string nama_supplier;
  std::string ukuran_terpilih;
  std::string warna_terpilih;
  std::string lokasi_stok = "toko";  // stock side of the entry line: "toko" or "gudang"
  double toko_ukuran_warna = 0;
  double gudang_ukuran_warna = 0;
  // What the open form's lines hold of this stock, which the search took off `toko` and `gudang`
  // (and off the chosen size and colour's) to show what is left; 0 when it took nothing. The
  // stock as stored is the sum of the two.
  double toko_di_form = 0, gudang_di_form = 0;
  double toko_ukuran_warna_di_form = 0, gudang_ukuran_warna_di_form = 0;
  std::vector<SerialNumber_Lokasi> sn_terpilih;
  std::vector<Barang_Diskon> barang_diskon;
  std::vector<Item_Barang> item_barang;  // package components
  bool sudah_ppn = false;
  bool nol_price = false;
  bool nol_price_diskon = false;
  bool komisi_spg = false;
  bool sn = false;
  bool stok_by_ukuran_warna = false;
  bool sudah_diinput = false;  // quantities of this item are entered in the open form
  bool paket = false;
  double isi2 = 0, isi3 = 0, isi4 = 0;
  double toko = 0, gudang = 0;
  double hpp = 0;
  double harga_toko = 0, harga_toko2 = 0, harga_toko3 = 0, harga_toko4 = 0;
  double harga_lain = 0, harga_lain2 = 0, harga_lain3 = 0, harga_lain4 = 0;
  double harga_partai = 0, harga_partai2 = 0, harga_partai3 = 0, harga_partai4 = 0;
  double harga_cabang = 0, harga_cabang2 = 0, harga_cabang3 = 0, harga_cabang4 = 0;
  double point = 0, point_m = 0;
  double stokmin = 0, stokmax = 0;
  double stokmin_gudang = 0, stokmax_gudang = 0;
  double jum_diskon_member = 0;
  double jum_komisi_sales = 0;
  double toko_rusak = 0, gudang_rusak = 0;
  double harga_pelanggan_satuan_1 = 0, harga_pelanggan_satuan_2 = 0;
  double harga_pelanggan_satuan_3 = 0, harga_pelanggan_satuan_4 = 0;

  void set_kode_barcode(const std::string& v) { kode_barcode = v; }
  void set_kode_barcode2(const std::string& v) { kode_barcode2 = v; }
  void set_kode_barcode3(const std::string& v) { kode_barcode3 = v; }
  void set_kode_barcode4(const std::string& v) { kode_barcode4 = v; }
  void set_gambar2(const std::string& v) { gambar2 = v; }

  // One row of select_query_barang() (68 cells); a null row gives a new item.
  // In mode "web" the stock comes from `stok_di_cabang` (summed over every
  // branch for "SEMUA", else the first row of `kode_cabang`). Quantities
  // already entered (`barang_inputed`, may be null) are subtracted and mark
  // the item. A package takes its components from `item_barang`. With a
  // price group (`kdgrouphrg` not "") the customer prices come from
  // `hrgpergroup` for the sale kinds "PENJUALAN TOKO" and "PENJUALAN PARTAI".
  static Barang fromList(const nlohmann::json& row, const std::vector<StokDiCabang>& stok_di_cabang,
                         const std::string& kode_cabang, const std::vector<BarangInputed>* barang_inputed,
                         const std::vector<Hrgpergroup>& hrgpergroup, const std::string& kdgrouphrg,
                         const std::string& jenis_penjualan, const std::vector<Item_Barang>& item_barang);
  // Mode "web": the stock as a list of outlet `kode_cabang` shows it, from the item's rows among
  // `stok_di_cabang`: summed over every outlet for "SEMUA", else the first row of that outlet.
  void stok_dari_cabang(const std::vector<StokDiCabang>& stok_di_cabang, const std::string& kode_cabang);
};
