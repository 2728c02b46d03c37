// The report preview's choice of document: the generator that the report's title selects.
#pragma once

#include <string>

#include "screens/pdf/laporan_data.h"

// Runs the generator for `title` (compared exactly, case included); any title it does not know
// gives the stock value report of `sql`. The listings and the stock report take `sql` alone.
// `done` always runs later on the main loop.
void buat_laporan(const std::string& title, const std::string& sql, const std::string& group_by, bool detail,
                  PdfSelesai done);
