// Scratch.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/laporan_data.h"

// One report row: a code and its amount, which stays 0 until fromList or a caller sets it.
struct LapUji {
  std::string kode;
  double jumlah = 0;
  static LapUji fromList(const nlohmann::json& row);
};

laporan::Definisi<LapUji> definisi_lap_uji(const laporan::Permintaan& p);
void generateLapUji(const laporan::Permintaan& p, PdfSelesai done);
