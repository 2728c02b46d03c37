// The expense report screen "Laporan Pengeluaran" as a report-screen setting: group-by (day,
// branch, operator or cost type), detail, period, cash account, branch (mode "web") and operator;
// its query over `pengeluaran`, one row per expense entry (detail) or per group (summary), in the
// twelve cells the expense document reads.
//
// GTK-free: the query is a pure function of the choices.
#pragma once

#include <string>
#include <vector>

#include "screens/laporan/layar_laporan.h"

// "Tanggal", "Cabang", "Operator", "Kategori".
const std::vector<std::string>& group_by_pengeluaran();

SetelanLaporan setelan_laporan_pengeluaran();

// The report's query for these choices. The branch condition holds in every mode: the expense save
// writes the current branch on every entry.
sql::Select query_pengeluaran(const PilihanLaporan& p);
