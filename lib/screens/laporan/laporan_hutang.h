// The payables and receivables report screens, "Laporan Hutang" and "Laporan Piutang": one design
// over the documents bought or sold on credit, told apart by a table of differences
// (`JenisLaporanHutang`: the document table, its partner and open-amount columns, the partner
// table, captions and search).
// The query gives one row per document (detail) or per group (summary) with its total, what was
// paid and what is still open, in the twelve cells the documents read.
//
// GTK-free: the query is a pure function of the choices and the connection mode.
#pragma once

#include <string>
#include <vector>

#include "screens/laporan/layar_laporan.h"
#include "screens/pdf/jenis_laporan_hutang.h"

// "Tanggal", "Cabang", "Operator" and the partner key.
std::vector<std::string> group_by_hutang(const JenisLaporanHutang& j);

SetelanLaporan setelan_laporan_hutang(const JenisLaporanHutang& j, PembukaPicker pihak);

// The report's query for these choices; `web`: connection mode "web", the only mode in which the
// documents carry their branch (elsewhere no branch condition is made).
sql::Select query_hutang(const JenisLaporanHutang& j, const PilihanLaporan& p, bool web);
