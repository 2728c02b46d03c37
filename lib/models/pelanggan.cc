/*
 * Builds a customer from a wide row by fixed position, then derives two fields that are not in the
 * row: the joined address and the selection mark. Both depend on fields read earlier, so they come
 * last.
 */
#include "models/pelanggan.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "models/row.h"

Pelanggan Pelanggan::fromList(const nlohmann::json& row, const std::vector<std::string>& kode_terpilih) {
  Pelanggan r;
  // An empty row also gives the default record, unselected even if the caller's codes contain an
  // empty one.
  if (!cells::ada(row) || row.empty()) return r;
  using cells::date, cells::flag, cells::number, cells::text;
  r.kode = text(row, 0);
  r.nama = text(row, 1);
  r.alamat = text(row, 2);
  r.max_piutang = number(row, 3);
  r.saldo_piutang = number(row, 4);
  r.area = text(row, 5);
  r.instansi = text(row, 6);
  r.pekerjaan = text(row, 7);
  r.email = text(row, 8);
  r.tgl_lahir = date(row, 9);
  r.telp = text(row, 10);
  r.foto = text(row, 11);
  r.kota = text(row, 12);
  r.rayon = text(row, 13);
  r.diskn_penjualan = number(row, 14);
  // cell 15 (persen_shu) and cell 21 (nofax) are not kept
  r.sales = text(row, 16);
  r.nonpwp = text(row, 17);
  r.kdgrouphrg = text(row, 18);
  r.saldo_tabungan = number(row, 19);
  r.pelanggan_kena_pajak = flag(row, 20);
  r.point = number(row, 22);
  r.join_date = date(row, 23);
  r.nama_toko = text(row, 24);
  r.alamat2 = text(row, 25);
  r.nama_sales = text(row, 26);
  r.nama_area = text(row, 27);
  r.nama_kota = text(row, 28);
  r.nama_rayon = text(row, 29);
  r.lokasi = text(row, 30);
  // With no second address line the first is used alone, which avoids a trailing line break.
  r.alamat_lengkap = r.alamat2.empty() ? r.alamat : r.alamat + "\n" + r.alamat2;
  // The code must match exactly, and the list is scanned once per customer.
  r.selected = std::find(kode_terpilih.begin(), kode_terpilih.end(), r.kode) != kode_terpilih.end();
  return r;
}
