// A transaction of the merchant wallet, as the web gateway lists them.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class DataInvoice {
 public:
  std::string no_faktur;
  std::string tanggal_jam;
  std::string mode_trx;
  std::string item_trx;
  double amount = 0;
  double paid_amount = 0;
  double biaya_trx = 0;
  std::string status;  // "PAID" once paid

  // Cells 0 to 7 in field order.
  static DataInvoice fromList(const nlohmann::json& row);
};
