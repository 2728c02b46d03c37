/*
 * Maps one row of the sales query to a sale header by fixed cell position, so the indexes must
 * move together with the column order of that query. A null row returns the defaults, and
 * `cara_bayar` is not read from the row at all.
 */
#include "models/penjualan.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Penjualan Penjualan::fromList(const nlohmann::json& row) {
  Penjualan r;
  if (!cells::ada(row)) return r;
  using cells::date, cells::number, cells::text;
  r.kode = text(row, 0);
  r.tanggal = date(row, 1);
  r.tanggal_jt = date(row, 2);
  r.jam = text(row, 3);
  r.pelanggan = text(row, 4);
  r.nama_pelanggan = text(row, 5);
  // not kept: 6 alamat_pelanggan, 8 member, 11 angsuran, 12 subtotal,
  // 18 the stored bayar, 19 kembali, 24 nama_toko, 39 card
  r.telp_pelanggan = text(row, 7);
  r.kode_kas = text(row, 9);
  r.keterangan = text(row, 10);
  r.diskon = text(row, 13);
  r.diskon_rupiah = number(row, 14);
  r.tax = number(row, 15);
  r.tax_rupiah = number(row, 16);
  r.jumlah = number(row, 17);
  r.operator_ = text(row, 20);
  r.piutang = number(row, 21);
  r.jasakirim = text(row, 22);
  r.biayakirim = number(row, 23);
  r.jenis = text(row, 25);
  r.jt = number(row, 26);
  r.lokasi_cabang = text(row, 27);
  r.alamatpengiriman = text(row, 28);
  r.courier = text(row, 29);
  r.subdistrict_id = text(row, 30);
  r.city_id = text(row, 31);
  r.province_id = text(row, 32);
  r.no_resi = text(row, 33);
  r.sales = text(row, 34);
  r.subdistrict_name = text(row, 35);
  r.city_name = text(row, 36);
  r.province_name = text(row, 37);
  r.agen = text(row, 38);
  r.card_rupiah = number(row, 40);
  // Needs `jumlah` and `piutang` read first. With jumlah 100000 and piutang 40000, bayar is 60000;
  // with piutang 0 or below, it is the full 100000.
  r.bayar = r.piutang > 0 ? r.jumlah - r.piutang : r.jumlah;
  return r;
}
