// A stock transfer header, a transfer line and a serial moved by it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/satuan_plus_harga_jual.h"

class MutasiBarang {
 public:
  std::string kode;
  std::string tanggal;
  std::string dari;  // from side
  std::string ke;    // to side
  std::string keterangan;
  std::string operator_;  // the column "operator"
  std::string lokasi_cabang_dari;
  std::string lokasi_cabang_ke;

  // Cells: kode, tanggal, lokasi_cabang_dari, dari, lokasi_cabang_ke, ke,
  // keterangan, operator.
  static MutasiBarang fromList(const nlohmann::json& row);
};

// Written with the transfer number into item_mutasi_serial.
class Item_Mutasi_Serial {
 public:
  std::string kd_barang;
  std::string nomor_seri;
  std::string transaksi;  // "MUTASIBARANG"
  std::string lok_before;  // stock side the serial leaves
};

// A transfer line, built by the stock-transfer form only: an item in its base unit (factor 1,
// price 0), with the size and colour picked for an item kept so and the serials it moves.
class ItemMutasi {
 public:
  std::string kode;  // transfer number when the line was added
  std::string kode_barang;
  std::string nama_barang;
  std::string satuan;
  std::string ukuran;
  std::string warna;
  double qty = 0;
  double isi = 1;
  double harga = 0;
  bool stok_by_ukuran_warna = false;
  bool sn = false;    // the item has serial numbers: the quantity is the number of serials
  std::vector<SatuanPlusHargaJual> daftar_satuan;
  std::vector<Item_Mutasi_Serial> serial;
};
