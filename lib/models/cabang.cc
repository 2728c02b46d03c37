#include "models/cabang.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Cabang Cabang::fromList(const nlohmann::json& row) {
  Cabang r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.alamat = cells::text(row, 2);
  r.nonpwp = cells::text(row, 3);
  // cells 4 to 6 (pelanggan_kena_pajak, max_piutang, saldo_piutang) are not kept
  return r;
}
