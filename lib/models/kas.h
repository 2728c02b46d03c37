// A cash or bank account; cells in the order of get_select_field_kas().
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Kas {
 public:
  std::string kode;
  std::string nama;
  double saldo = 0;
  bool kasreal = false;
  bool default_toko = false;
  bool default_pembelian = false;
  bool default_return_pembelian = false;
  bool default_service = false;

  static Kas fromList(const nlohmann::json& row);
};
