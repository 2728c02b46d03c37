// `LaporanHutang` and `LaporanPiutang`: the payables and receivables report screens (menu keys
// "lap_hutang" and "lap_piutang") on the report-screen base, with the supplier or the customer
// search as their partner picker.
#pragma once

#include "screens/laporan/layar_laporan_view.h"

class LaporanHutang : public LayarLaporan {
 public:
  LaporanHutang();
};

class LaporanPiutang : public LayarLaporan {
 public:
  LaporanPiutang();
};
