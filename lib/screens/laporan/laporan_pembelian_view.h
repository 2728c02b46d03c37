// `LaporanPembelian`: the purchase report screen (menu key "lap_pembelian") on the report-screen
// base, with the supplier search and the item search as its pickers.
#pragma once

#include "screens/laporan/layar_laporan_view.h"

class LaporanPembelian : public LayarLaporan {
 public:
  LaporanPembelian();
};
