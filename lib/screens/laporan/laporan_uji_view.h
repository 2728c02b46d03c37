// Scratch.
#pragma once

#include "screens/laporan/layar_laporan_view.h"

// Panel and query come from the setting; no state here.
class LaporanUji : public LayarLaporan {
 public:
  LaporanUji();
};
