// `LaporanPenjualan`: the sales report screen (menu key "lap_penjualan") on the report-screen base,
// with the customer search and the item search as its pickers.
#pragma once

#include "screens/laporan/layar_laporan_view.h"

class LaporanPenjualan : public LayarLaporan {
 public:
  LaporanPenjualan();
};
