/*
 * Builds the setting at construction, so the optional sale kinds are those switched on then.
 */
#include "screens/laporan/laporan_penjualan_view.h"

#include "screens/laporan/laporan_penjualan.h"

LaporanPenjualan::LaporanPenjualan() : LayarLaporan(setelan_laporan_penjualan(picker_pelanggan(), picker_barang())) {}
