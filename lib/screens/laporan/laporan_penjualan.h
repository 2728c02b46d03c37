// The sales report screen "Laporan Penjualan" as a report-screen setting: its filter panel (kind,
// group-by, detail, period, sale kind, payment term, cash account, paid and shipping status,
// customer and item filters, the customer-master box, branch, operator) and its query over
// `penjualan` and `itempenjualan`, one row per invoice line merged by item, unit and price (detail)
// or one row per group (summary), in the cells the sales document reads.
//
// GTK-free: the query is a pure function of the choices and the connection mode.
#pragma once

#include <string>
#include <vector>

#include "screens/laporan/layar_laporan.h"

// "Faktur", "Pelanggan", "Barang", "Cabang", "Supplier", "Operator", "Kategori", "Sales", "Agen".
const std::vector<std::string>& group_by_penjualan();

// The screen's setting with the customer and the item picker given (the searches in the program).
SetelanLaporan setelan_laporan_penjualan(PembukaPicker pelanggan, PembukaPicker barang);

// The report's query for these choices; `web`: connection mode "web" (the selling branch is the
// sale's own `lokasi_cabang` and can be chosen; elsewhere a branch is the customer of a branch sale).
sql::Select query_penjualan(const PilihanLaporan& p, bool web);
// The cells of every row of that query, whatever the choices: as many as its summary's outer
// select list holds.
std::size_t jumlah_sel_penjualan();
