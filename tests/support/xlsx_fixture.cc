/*
 * Makes spreadsheet files and reads them back, either in-process through libxlsxwriter or by
 * running LibreOffice as a child process. The LibreOffice helpers share one launcher, which keeps
 * the user profile inside the working directory. Failed conversions throw, except in csv_lines,
 * which returns no lines. Nothing here deletes the directories it creates.
 */
#include "support/xlsx_fixture.h"

#include <glib.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vrtest {

std::string temp_dir() {
  gchar* dir = g_dir_make_tmp("vr-xlsx-XXXXXX", nullptr);
  std::string out = dir;
  g_free(dir);
  return out;
}

std::string tulis_xlsx(const std::string& dir, const Lembar& rows, const std::string& nama,
                       const std::vector<std::size_t>& kolom_angka) {
  const std::string path = dir + "/" + nama;
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // Skipping empty texts also keeps them away from std::stod, which throws on text that is not
      // a number.
      if (rows[r][c].empty()) continue;
      // Row 0 stays text even in a number column: with `kolom_angka` {2}, "1500" in column 2 is a
      // number from row 1 on.
      if (r > 0 && std::find(kolom_angka.begin(), kolom_angka.end(), c) != kolom_angka.end())
        worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), std::stod(rows[r][c]), nullptr);
      else
        worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
    }
  // libxlsxwriter writes the file at close and frees the workbook, so `wb` and `ws` are finished
  // after this.
  if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("xlsx not written: " + path);
  return path;
}

namespace {

// Runs LibreOffice headless with a profile in `profil` and these arguments; false when it fails.
bool soffice(const std::string& profil, const std::vector<std::string>& argumen) {
  // A profile of its own keeps this run apart from a LibreOffice the user has open.
  std::vector<std::string> argv = {"soffice", "-env:UserInstallation=file://" + profil + "/profile", "--headless"};
  argv.insert(argv.end(), argumen.begin(), argumen.end());
  // These pointers lead into the strings of `argv`, which must not change from here on; the list
  // ends with a null, as spawning requires.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  gint status = 0;
  return g_spawn_sync(nullptr, args.data(), nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL),
                      nullptr, nullptr, nullptr, nullptr, &status, nullptr) &&
         status == 0;
}

}  // namespace

std::string xlsx_libreoffice(const std::string& dir, const Lembar& rows, const std::string& nama) {
  const std::string csv = dir + "/" + nama + ".csv";
  {
    // The enclosing block closes the stream, so the CSV is complete on disk before LibreOffice
    // opens it.
    std::ofstream out(csv, std::ios::binary);
    for (const auto& row : rows) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        std::string v;
        // A quote inside a quoted CSV field is doubled: 5" pipa is written as "5"" pipa".
        for (char ch : row[c]) v += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        out << (c ? "," : "") << '"' << v << '"';
      }
      out << "\n";
    }
  }
  // UTF-8 (76), comma separated, quoted fields as text
  if (!soffice(dir, {"--infilter=CSV:44,34,76,1,,1033,true", "--convert-to", "xlsx", "--outdir", dir, csv}))
    throw std::runtime_error("LibreOffice did not convert " + csv);
  return dir + "/" + nama + ".xlsx";
}

std::string simpan_ulang_libreoffice(const std::string& xlsx) {
  // A fresh directory lets the copy keep the file's name without overwriting the original.
  const std::string out = temp_dir();
  if (!soffice(out, {"--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", out, xlsx}))
    throw std::runtime_error("LibreOffice did not save " + xlsx + " again");
  gchar* base = g_path_get_basename(xlsx.c_str());
  const std::string name = base;
  g_free(base);
  return out + "/" + name;
}

std::vector<std::string> csv_lines(const std::string& xlsx) {
  const std::string out = temp_dir();
  if (!soffice(out, {"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,false", "--outdir", out,
                     xlsx}))
    return {};
  gchar* base = g_path_get_basename(xlsx.c_str());
  std::string name = base;
  g_free(base);
  // LibreOffice keeps the base name and swaps the extension: data.xlsx becomes data.csv.
  std::ifstream in(out + "/" + name.substr(0, name.rfind('.')) + ".csv");
  std::vector<std::string> lines;
  // Splits at each newline, so a cell holding a line break spans several entries.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vrtest
