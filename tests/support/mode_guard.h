#pragma once
// Sets the connection mode, branch, per-branch price switches, schema flags and
// number format for one test and restores them afterwards.
#include <string>

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"

namespace vrtest {

struct ModeGuard {
  std::string saved_mode = jenisserver, saved_cabang = kode_cabang;
  bool saved[6] = {harga_beli_beda_cabang,  harga_jual_beda_cabang,    schema_price_level4,
                   schema_customer_address2, schema_serial_size_colour, indonesian_number_format};

  explicit ModeGuard(const std::string& mode, const std::string& cabang = "") {
    jenisserver = mode;
    kode_cabang = cabang;
    harga_beli_beda_cabang = harga_jual_beda_cabang = false;
    schema_price_level4 = schema_customer_address2 = schema_serial_size_colour = false;
    indonesian_number_format = false;
  }
  ~ModeGuard() {
    jenisserver = saved_mode;
    kode_cabang = saved_cabang;
    harga_beli_beda_cabang = saved[0];
    harga_jual_beda_cabang = saved[1];
    schema_price_level4 = saved[2];
    schema_customer_address2 = saved[3];
    schema_serial_size_colour = saved[4];
    indonesian_number_format = saved[5];
  }
};

}  // namespace vrtest
