// The master-data listings: customers (grouped by price group), suppliers, cash accounts and
// cost types, printed from the lists' current query (every matching row, not just the page on
// screen), re-ordered for the listing.
#pragma once

#include <string>

#include "screens/pdf/laporan_data.h"

void generateLapDataPelanggan(const std::string& sql, PdfSelesai done);
void generateLapDataSupplier(const std::string& sql, PdfSelesai done);
void generateLapDataKas(const std::string& sql, PdfSelesai done);
void generateLapDataBiaya(const std::string& sql, PdfSelesai done);
