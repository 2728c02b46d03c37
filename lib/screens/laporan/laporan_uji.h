// Scratch.
#pragma once

#include "screens/laporan/layar_laporan.h"

// Takes no pickers, as none of its filters needs one.
SetelanLaporan setelan_laporan_uji();
std::string query_uji(const PilihanLaporan& p);
