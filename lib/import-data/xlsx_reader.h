// Reads the first sheet of an xlsx workbook into rows of cell texts.
//
// Texts as the import uses them: shared and inline strings as written; numbers in their shortest
// plain form ("12", "1234567.5"); cells whose number format is a date as "yyyy-MM-dd" (with
// " HH:mm:ss" when the value has a time of day); booleans "true" / "false"; a formula as its
// cached result (an error result as its code, "#DIV/0!"); merged cells only in their first cell.
// Runs on any thread: it touches no GLib main context.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace xlsx {

struct Sheet {
  std::size_t colcount = 0;                    // up to the last column holding a value
  // Up to the last row holding a value; each row up to its own last value (sparse cells stay
  // sparse: a missing cell is an empty one).
  std::vector<std::vector<std::string>> rows;
  // Which cells are number cells (their text is the plain number, whatever the sheet's or the
  // program's number format): angka[r][c], each row as long as its last number cell.
  std::vector<std::vector<bool>> angka;
  bool is_angka(std::size_t r, std::size_t c) const { return r < angka.size() && c < angka[r].size() && angka[r][c]; }
};

// What a workbook may hold. Each is checked while the file is read, and a file that passes one is
// refused with a text that names it.
struct Batas {
  std::size_t byte_bagian = 256u * 1024 * 1024;  // uncompressed bytes of one part (a zip bomb stops here)
  std::size_t baris = 200000;                     // rows holding a value, the header row included
  std::size_t kolom = 256;                        // columns holding a value
};

// Thrown with a text the user can read when the file cannot be read as a workbook.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The first sheet of the workbook in `bytes` / in the file at `path`. The parts are read straight
// from the zip, never held uncompressed.
Sheet read_first_sheet(const std::string& bytes, const Batas& batas = {});
Sheet read_first_sheet_file(const std::string& path, const Batas& batas = {});

// A spreadsheet date serial (days since 1899-12-30) as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
std::string serial_to_date(double serial, bool date1904 = false);

// Whether a number format shows a date or time: the built-in formats 14-22 and 45-47, or a
// format code with date or time letters outside quotes and brackets.
bool is_date_format(int id, const std::string& code);

}  // namespace xlsx
