/*
 * Builds a cash or bank account from eight cells; kasreal is read from the last one although it is
 * declared before the default flags.
 */
#include "models/kas.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Kas Kas::fromList(const nlohmann::json& row) {
  Kas r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.saldo = cells::number(row, 2);
  r.default_toko = cells::flag(row, 3);
  r.default_pembelian = cells::flag(row, 4);
  r.default_return_pembelian = cells::flag(row, 5);
  r.default_service = cells::flag(row, 6);
  r.kasreal = cells::flag(row, 7);
  return r;
}
