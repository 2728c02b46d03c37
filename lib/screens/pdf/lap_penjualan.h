// The sales report document, for the titles "Laporan Penjualan" and "Laporan Penjualan + Laba"
// (profit mode: sales, cost and profit in place of price and tax). Detail layouts list the merged
// invoice lines under a header per group with the group's sums after them; summary layouts give one
// line per group. The footer of the last page carries the report's totals.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/kunci_laporan.h"
#include "screens/pdf/laporan_data.h"

// One row of the sales report query (its cells, in order).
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

// The cells of a row that a group-by key fills, in their order among the row's cells (each is ''
// under the other keys; the cost, `modal`, stands among them under every key).
enum SelPenjualan { sel_cabang, sel_supplier, sel_operator, sel_kategori, sel_modal, sel_sales, sel_agen };

// The report's group-by keys, in the order the screen offers them: what the query selects, joins
// and orders by for each, and how the document groups and heads its rows (kunci_laporan.h). The
// query's texts hold "{cabang}" and "{lokasi}" (the branch of a sale in the connection mode),
// "{pelanggan}" and "{pelanggan_urut}" (the customer's code and order, of the customer master
// when it is read).
using KunciPenjualan = laporan::Kunci<LapPenjualan>;
const std::vector<KunciPenjualan>& kunci_penjualan();
// The key named `g`; a key the report does not know groups by invoice without invoice lines.
const KunciPenjualan& kunci_penjualan(const std::string& g);

// The document's definition for what the preview asks (title, query, group-by key, detail).
laporan::Definisi<LapPenjualan> definisi_lap_penjualan(const laporan::Permintaan& p);

void generateLapPenjualan(const laporan::Permintaan& p, PdfSelesai done);
