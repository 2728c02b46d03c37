// The purchase report screen "Laporan Pembelian" as a report-screen setting: its filter panel
// (group-by, detail, period, payment term with the cash account beside it, paid status, supplier
// and item filters, branch, operator) and its query over `pembelian` and `itempembelian`, one row
// per purchase line merged by item, unit and price (detail) or one row per group (summary), in the
// cells the purchase document reads: those of the lines, then the purchases' discount, tax and
// shipping (each line's share), so that a period's rows come to its purchases' stored totals.
//
// GTK-free: the query is a pure function of the choices and the connection mode.
#pragma once

#include <string>
#include <vector>

#include "screens/laporan/layar_laporan.h"

// "Faktur", "Barang", "Cabang", "Supplier", "Operator", "Kategori".
const std::vector<std::string>& group_by_pembelian();

SetelanLaporan setelan_laporan_pembelian(PembukaPicker supplier, PembukaPicker barang);

// The report's query for these choices; `web`: connection mode "web" (a purchase's branch is its own
// `lokasi_cabang` and can be chosen; elsewhere the branch column stands for the purchase's supplier).
sql::Select query_pembelian(const PilihanLaporan& p, bool web);
// The cells of every row of that query, whatever the choices: as many as its summary's outer
// select list holds.
std::size_t jumlah_sel_pembelian();
