#pragma once
// Spreadsheet files for the import tests: written by our xlsx writer (libxlsxwriter) or by
// LibreOffice from a CSV, in a fresh temporary directory.
#include <string>
#include <vector>

namespace vrtest {

using Lembar = std::vector<std::vector<std::string>>;

// A new empty temporary directory.
std::string temp_dir();

// An xlsx with one sheet holding `rows` as text cells (an empty text leaves the cell empty); below
// the first row the columns `kolom_angka` hold number cells of the (plain) numbers written there.
std::string tulis_xlsx(const std::string& dir, const Lembar& rows, const std::string& nama = "data.xlsx",
                       const std::vector<std::size_t>& kolom_angka = {});

// The workbook as LibreOffice saves it again after opening it (a copy in a new directory).
std::string simpan_ulang_libreoffice(const std::string& xlsx);

// The same sheet written by LibreOffice from a CSV (every cell quoted, so texts stay texts).
std::string xlsx_libreoffice(const std::string& dir, const Lembar& rows, const std::string& nama = "data");

// The first sheet of an xlsx file as CSV lines, read by LibreOffice: text cells quoted, numbers
// bare and unformatted. Empty when LibreOffice could not read it.
std::vector<std::string> csv_lines(const std::string& xlsx);

}  // namespace vrtest
