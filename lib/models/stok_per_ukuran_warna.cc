/*
 * Builds the stock of one size and colour, reduced by what the open form already holds. The branch
 * cell is read only in web mode.
 */
#include "models/stok_per_ukuran_warna.h"

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "models/row.h"

Stok_Per_Ukuran_Warna Stok_Per_Ukuran_Warna::fromList(const nlohmann::json& row,
                                                      const std::vector<BarangInputed>& barang_inputed) {
  Stok_Per_Ukuran_Warna r;
  if (!cells::ada(row)) return r;
  r.kode_barang = cells::text(row, 0);
  r.ukuran = cells::text(row, 1);
  r.warna = cells::text(row, 2);
  r.toko = cells::number(row, 3);
  r.gudang = cells::number(row, 4);
  for (const auto& b : barang_inputed) {
    if (b.kode != r.kode_barang || b.ukuran != r.ukuran || b.warna != r.warna) continue;
    const std::string lokasi = cells::upper(b.lokasi);
    // Matching entries add up: from toko 10, entries of 2 and 3 leave toko 5 and toko_di_form 5.
    // Nothing stops the stock going below zero.
    if (lokasi == "TOKO") r.toko -= b.qty, r.toko_di_form += b.qty;
    else if (lokasi == "GUDANG") r.gudang -= b.qty, r.gudang_di_form += b.qty;
  }
  r.harga = cells::number(row, 5);
  r.gambar = cells::text(row, 6);
  if (mode_web()) r.kd_cabang = cells::text(row, 7);
  return r;
}
