// The purchase report document ("Laporan Pembelian"). Detail layouts list the merged purchase
// lines under a header per group with the group's sums after them; summary layouts give one line
// per group with its amount before discount, the discount, tax, the total and the shipping. The
// purchases' own discount, tax and shipping stand with their lines' shares, as the sales report
// shows a sale's, so the rows of a period come to its purchases' stored totals; the shipping a
// purchase records is not part of its total and stands after it. The footer of the last page
// carries the report's totals.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/kunci_laporan.h"
#include "screens/pdf/laporan_data.h"

// One row of the purchase report query (its cells, in order).
struct LapPembelian {
  std::string kode, kode_barang, nama_barang, satuan;
  double qty = 0, harga = 0;
  double diskon = 0;    // the lines' own discounts
  double subtotal = 0;  // the lines' subtotals, after their own discounts
  std::string tanggal;  // "dd/mm/yyyy"
  std::string operator_, lokasi_cabang, nama_cabang, kode_supplier, nama_supplier, nama_operator, kategori;
  double diskon_faktur = 0, tax = 0, ongkir = 0;  // the row's share of its purchases' own amounts

  // The amount before discount: quantity times price of the row's lines.
  double bruto() const { return subtotal + diskon; }
  // Every discount of the row: the lines' and its share of the purchase's.
  double semua_diskon() const { return diskon + diskon_faktur; }
  // What the row comes to in its purchases' stored totals (what the cash account or the supplier's
  // payable moved): the shipping a purchase records stands beside its total, not in it.
  double total() const { return subtotal - diskon_faktur + tax; }

  static LapPembelian fromList(const nlohmann::json& row);
};

// The cells of a row that a group-by key fills, in their order among the row's cells (under the
// other keys the supplier is the purchase's, the rest '').
enum SelPembelian { selb_cabang, selb_supplier, selb_operator, selb_kategori };

// The report's group-by keys, in the order the screen offers them (kunci_laporan.h).
using KunciPembelian = laporan::Kunci<LapPembelian>;
const std::vector<KunciPembelian>& kunci_pembelian();
// The key named `g`; a key the report does not know groups its detail lines by item.
const KunciPembelian& kunci_pembelian(const std::string& g);

laporan::Definisi<LapPembelian> definisi_lap_pembelian(const laporan::Permintaan& p);

void generateLapPembelian(const laporan::Permintaan& p, PdfSelesai done);
