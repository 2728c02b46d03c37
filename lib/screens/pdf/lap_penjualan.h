// The sales report document, for the titles "Laporan Penjualan" and "Laporan Penjualan + Laba"
// (profit mode: sales, cost and profit in place of price and tax). Detail layouts list the merged
// invoice lines under a header per group with the group's sums after them; summary layouts give one
// line per group. The footer of the last page carries the report's totals.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/laporan_data.h"

// One row of the sales report query (its 24 cells, in order).
struct LapPenjualan {
  std::string kode, kode_barang, nama_barang, satuan;
  double qty = 0, harga = 0, diskon = 0, tax = 0, subtotal = 0;
  std::string tanggal;  // "dd/mm/yyyy"
  std::string pelanggan, nama_pelanggan, operator_, lokasi_cabang, nama_cabang, kode_supplier, nama_supplier,
      nama_operator, kategori;
  double modal = 0;
  std::string sales, nama_sales, agen, nama_agen;

  // The amount before discount and tax, and what is left of it after discount and cost.
  double penjualan() const { return subtotal + diskon - tax; }
  double laba() const { return penjualan() - diskon - modal; }

  static LapPenjualan fromList(const nlohmann::json& row);
};

// The document's definition for what the preview asks (title, query, group-by key, detail).
laporan::Definisi<LapPenjualan> definisi_lap_penjualan(const laporan::Permintaan& p);

void generateLapPenjualan(const laporan::Permintaan& p, PdfSelesai done);
