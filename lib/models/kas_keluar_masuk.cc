/*
 * Builds the three kinds of cash document from their rows by fixed position, giving a default
 * record when cells::ada rejects the row. Income and expense rows agree up to the operator in cell
 * 6 and part after it, while transfer rows already differ from cell 2.
 */
#include "models/kas_keluar_masuk.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Pemasukan Pemasukan::fromList(const nlohmann::json& row) {
  Pemasukan r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.tanggal = cells::date(row, 1);
  r.kd_biaya = cells::text(row, 2);
  r.keterangan = cells::text(row, 3);
  r.kode_kas = cells::text(row, 4);
  r.jumlah = cells::number(row, 5);
  r.operator_ = cells::text(row, 6);
  r.kode_pelanggan = cells::text(row, 7);
  r.nama_pelanggan = cells::text(row, 8);
  return r;
}

Pengeluaran Pengeluaran::fromList(const nlohmann::json& row) {
  Pengeluaran r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.tanggal = cells::date(row, 1);
  r.kd_biaya = cells::text(row, 2);
  r.keterangan = cells::text(row, 3);
  r.kode_kas = cells::text(row, 4);
  r.jumlah = cells::number(row, 5);
  r.operator_ = cells::text(row, 6);
  // Cell 7 is skipped here, whereas in an income row the same position holds the customer code.
  r.lokasi_cabang = cells::text(row, 8);
  return r;
}

MutasiKas MutasiKas::fromList(const nlohmann::json& row) {
  MutasiKas r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.tanggal = cells::date(row, 1);
  // Debit comes before credit; swapping the two reads would reverse the transfer.
  r.debet = cells::text(row, 2);
  r.kredit = cells::text(row, 3);
  r.keterangan = cells::text(row, 4);
  r.rupiah = cells::number(row, 5);
  r.operator_ = cells::text(row, 6);
  r.lokasi_cabang = cells::text(row, 7);
  return r;
}
