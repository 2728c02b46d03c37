// `LaporanPengeluaran`: the expense report screen (menu key "lap_pengeluaran") on the
// report-screen base.
#pragma once

#include "screens/laporan/layar_laporan_view.h"

class LaporanPengeluaran : public LayarLaporan {
 public:
  LaporanPengeluaran();
};
