/*
 * The setting, pickers included, is complete before the base constructor receives it.
 */
#include "screens/laporan/laporan_pembelian_view.h"

#include "screens/laporan/laporan_pembelian.h"

LaporanPembelian::LaporanPembelian() : LayarLaporan(setelan_laporan_pembelian(picker_supplier(), picker_barang())) {}
