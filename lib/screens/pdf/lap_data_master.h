// The master-data listings: customers (grouped by price group), suppliers, cash accounts and
// cost types, printed from the lists' current query (every matching row, not just the page on
// screen), re-ordered for the listing.
#pragma once

#include <string>

#include "screens/pdf/laporan_data.h"

void generateLapDataPelanggan(const sql::Select& query, PdfSelesai done);
void generateLapDataSupplier(const sql::Select& query, PdfSelesai done);
void generateLapDataKas(const sql::Select& query, PdfSelesai done);
void generateLapDataBiaya(const sql::Select& query, PdfSelesai done);
