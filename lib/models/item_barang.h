// One component of a package item.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Item_Barang {
 public:
  std::string kode;         // the package item's code
  std::string kode_barang;  // the component's item code
  std::string nama_barang;
  std::string satuan;
  double qty = 0;  // quantity of that unit in one package
  double harga = 0;
  double hpp = 0;
  // The component's stock on each side, where the sale forms load it (0 otherwise).
  double stok_toko = 0, stok_gudang = 0;

  // Cells: kdbuat, tglbuat, item_barang.kode, kode_barang, nama_barang,
  // item_barang.satuan, qty, harga, hpp (where the sale forms load it, the component item's
  // stored cost), harga_jual, and where loaded the component's shop and warehouse stock.
  static Item_Barang fromList(const nlohmann::json& row);
};
