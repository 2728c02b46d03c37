/*
 * Forwards a setting without pickers to the base and adds no behaviour.
 */
#include "screens/laporan/laporan_pengeluaran_view.h"

#include "screens/laporan/laporan_pengeluaran.h"

LaporanPengeluaran::LaporanPengeluaran() : LayarLaporan(setelan_laporan_pengeluaran()) {}
