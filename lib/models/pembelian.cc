#include "models/pembelian.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Pembelian Pembelian::fromList(const nlohmann::json& row) {
  Pembelian r;
  if (!cells::ada(row)) return r;
  using cells::date, cells::number, cells::text;
  r.kode = text(row, 0);
  r.tanggal = date(row, 1);
  r.tanggal_jt = date(row, 2);
  // not kept: 3 supplier, 6 diskon, 7 tax, 10 jt, 11-14 lunas and card
  // details, 16-17 po and receive, 20-21 lokasistok and lokasi_cabang
  r.kode_kas = text(row, 4);
  r.keterangan = text(row, 5);
  r.jumlah = number(row, 8);
  r.operator_ = text(row, 9);
  r.hutang = number(row, 15);
  r.jasakirim = text(row, 18);
  r.biayakirim = number(row, 19);
  r.nama_supplier = text(row, 22);
  r.bayar = number(row, 23);
  return r;
}
