// A purchase header and a serial bought on it (the purchase form keeps its lines as
// `ItemPembelian`, tambah_pembelian_change_notifier.h).
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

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
