// A receipt of receivables, and one sale it settles.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Piutang {
 public:
  std::string kode;
  std::string tanggal;
  std::string pelanggan;  // customer code
  std::string kode_kas;
  std::string ket;
  std::string operator_;  // the column "operator"
  std::string lokasi_cabang;
  double jumlah = 0;

  // Cells: kode, tanggal, pelanggan, alamat (not kept), jumlah, kode_kas,
  // ket, operator, lokasi_cabang, member and cabang (not kept).
  static Piutang fromList(const nlohmann::json& row);
};

// Built by the receipt form from a picked sale.
class ItemPiutang {
 public:
  std::string kode_piutang;  // sale number
  std::string tgl_piutang;
  double jumlah_piutang = 0;  // the sale's open amount
  double jumlah_return = 0;
  double jumlah = 0;  // received now
};
