// The report preview's choice of document: one table from the report title (compared exactly,
// case included) to its generator. A new report is one line there.
#pragma once

#include <string>

#include "screens/pdf/laporan_data.h"

// Runs the generator for `p.title`; any title the table does not hold gives the stock value
// report of `p.query`. `done` always runs later on the main loop.
void buat_laporan(const laporan::Permintaan& p, PdfSelesai done);
void buat_laporan(const std::string& title, const sql::Select& query, const std::string& group_by, bool detail,
                  PdfSelesai done);
