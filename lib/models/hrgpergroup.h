// Price-group prices of one item.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Hrgpergroup {
 public:
  std::string kdgrouphrg;  // Grouphrgpelanggan::kode
  std::string kodebarang;
  double hrg_toko_1 = 0, hrg_toko_2 = 0, hrg_toko_3 = 0, hrg_toko_4 = 0;
  double hrg_partai_1 = 0, hrg_partai_2 = 0, hrg_partai_3 = 0, hrg_partai_4 = 0;

  void set_hrg_toko_1(double v) { hrg_toko_1 = v; }
  void set_hrg_toko_2(double v) { hrg_toko_2 = v; }
  void set_hrg_toko_3(double v) { hrg_toko_3 = v; }
  void set_hrg_toko_4(double v) { hrg_toko_4 = v; }
  void set_hrg_partai_1(double v) { hrg_partai_1 = v; }
  void set_hrg_partai_2(double v) { hrg_partai_2 = v; }
  void set_hrg_partai_3(double v) { hrg_partai_3 = v; }
  void set_hrg_partai_4(double v) { hrg_partai_4 = v; }

  // 10 cells when the database has the fourth price level
  // (schema_price_level4), 8 without; the fourth prices then stay 0.
  static Hrgpergroup fromList(const nlohmann::json& row);
};
