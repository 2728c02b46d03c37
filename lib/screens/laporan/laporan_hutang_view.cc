/*
 * Sets up both credit report screens through the base constructor alone.
 */
#include "screens/laporan/laporan_hutang_view.h"

#include "screens/laporan/laporan_hutang.h"

// The settings' query keeps the address of the kind passed here, so that object must outlive the
// screen.
LaporanHutang::LaporanHutang() : LayarLaporan(setelan_laporan_hutang(jenis_hutang(), picker_supplier())) {}

LaporanPiutang::LaporanPiutang() : LayarLaporan(setelan_laporan_hutang(jenis_piutang(), picker_pelanggan())) {}
