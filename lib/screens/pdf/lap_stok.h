// The stock value report "Laporan stok & saldo barang": the items of the item list's current
// query by category, each with its stock, cost and sale price and stock value, its stock per size
// and colour and its serial numbers, with category totals and the report's total stock and value.
#pragma once

#include <string>

#include "screens/pdf/laporan_data.h"

// `query`: the item list's query without its LIMIT: "select SQL_CALC_FOUND_ROWS" and the item
// columns of select_query_barang(), the list's conditions and its order (the report orders the
// items its own way).
void generateLapStok(const sql::Select& query, PdfSelesai done);

// The four statements of the report's request for that query, joined by ";".
std::string perintah_lap_stok(const sql::Select& query);
