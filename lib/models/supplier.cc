/*
 * Maps a supplier row to a record by cell position and marks it when its code is among the
 * caller's chosen codes.
 */
#include "models/supplier.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "models/row.h"

Supplier Supplier::fromList(const nlohmann::json& row, const std::vector<std::string>& kode_terpilih) {
  Supplier r;
  if (!cells::ada(row)) return r;
  using cells::number, cells::text;
  r.kode = text(row, 0);
  r.nama = text(row, 1);
  r.alamat = text(row, 2);
  r.alamat2 = text(row, 3);
  r.kota = text(row, 4);
  r.saldo_piutang = number(row, 5);
  // cells 6 (tgl_saldo) and 7 (nomor) are not kept
  r.telp = text(row, 8);
  r.fax = text(row, 9);
  r.email = text(row, 10);
  r.no_npwp = text(row, 11);
  r.saldo_deposit = number(row, 12);
  r.kdgrouphrg = text(row, 13);
  // Compares the code just read, exactly and with case. A null row has returned earlier, so it is
  // never marked.
  r.selected = std::find(kode_terpilih.begin(), kode_terpilih.end(), r.kode) != kode_terpilih.end();
  return r;
}
