// A supplier; cells in the order of get_select_field_supplier().
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Supplier {
 public:
  std::string kode;
  std::string nama;
  std::string alamat;
  std::string alamat2;
  std::string kota;
  std::string telp;
  std::string fax;
  std::string email;
  std::string no_npwp;
  std::string kdgrouphrg;
  double saldo_piutang = 0;  // what the shop owes the supplier
  double saldo_deposit = 0;
  bool selected = false;  // the code is among the caller's codes

  static Supplier fromList(const nlohmann::json& row, const std::vector<std::string>& kode_terpilih);
};
