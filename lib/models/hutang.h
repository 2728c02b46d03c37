// A payment of payables, and one purchase invoice it settles.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Hutang {
 public:
  std::string kode;
  std::string tanggal;
  std::string supplier;  // supplier code
  std::string kode_kas;
  std::string ket;
  std::string operator_;  // the column "operator"
  std::string lokasi_cabang;
  double jumlah = 0;

  // Cells: kode, tanggal, supplier, alamat (not kept), jumlah, kode_kas,
  // ket, operator, lokasi_cabang.
  static Hutang fromList(const nlohmann::json& row);
};

// Built by the payment form from a picked purchase.
class ItemHutang {
 public:
  std::string kode_hutang;  // purchase number
  std::string tgl_hutang;
  double jumlah_hutang = 0;  // the invoice's open amount
  double jumlah_return = 0;
  double jumlah = 0;  // paid now
};
