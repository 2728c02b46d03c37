/*
 * Passes the finished setting to the base and nothing more.
 */
#include "screens/laporan/laporan_uji_view.h"

#include "screens/laporan/laporan_uji.h"

LaporanUji::LaporanUji() : LayarLaporan(setelan_laporan_uji()) {}
