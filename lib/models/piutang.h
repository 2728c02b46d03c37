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

// One invoice in a payment (a sale invoice): what it still owed when it was added, its
// return amount (kept at 0 by the form) and the amount paid on it now.
class ItemPiutang {
 public:
  std::string kode;     // the invoice's number
  std::string tanggal;  // the invoice's date, "yyyy-MM-dd"
  double sisa = 0;      // the invoice's open amount when it was added
  double retur = 0;
  double jumlah = 0;    // paid now
};
