// The purchase report document ("Laporan Pembelian"). Detail layouts list the merged purchase
// lines under a header per group with the group's discount and subtotal after them; summary
// layouts give one line per group with its amount before discount, the discount and the total.
// The footer of the last page carries the report's totals.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/laporan_data.h"

// One row of the purchase report query (its 16 cells, in order).
struct LapPembelian {
  std::string kode, kode_barang, nama_barang, satuan;
  double qty = 0, harga = 0, diskon = 0, subtotal = 0;
  std::string tanggal;  // "dd/mm/yyyy"
  std::string operator_, lokasi_cabang, nama_cabang, kode_supplier, nama_supplier, nama_operator, kategori;

  // The amount before discount: quantity times price of the row's lines.
  double bruto() const { return subtotal + diskon; }

  static LapPembelian fromList(const nlohmann::json& row);
};

laporan::Definisi<LapPembelian> definisi_lap_pembelian(const laporan::Permintaan& p);

void generateLapPembelian(const laporan::Permintaan& p, PdfSelesai done);
