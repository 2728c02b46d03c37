// The xlsx reader against files written by libxlsxwriter: texts, numbers, dates, booleans,
// formulas, merged cells, a large cell, and the files it must refuse with a clear text.
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <fstream>
#include <string>

#include "import-data/xlsx_reader.h"
#include "support/xlsx_fixture.h"

namespace {

// Binary mode keeps the zip bytes unchanged. A file that cannot be opened gives an empty string.
std::string isi_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A workbook put together by hand: the given workbook part and, when not empty, its one sheet.
std::string tulis_manual(const std::string& path, const std::string& sheets, const std::string& sheet_xml) {
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  // The source is made with a free flag of 0, so libzip does not release the buffer. The pointer
  // is returned so that the caller can keep the text alive and delete it later.
  auto tambah = [&](const char* nama, const std::string& isi) {
    auto* buf = new std::string(isi);  // libzip reads it at zip_close
    zip_file_add(z, nama, zip_source_buffer(z, buf->data(), buf->size(), 0), 0);
    return buf;
  };
  // The relationship rId1 is written every time, also when the sheet part is left out. That is how
  // a workbook can name a sheet whose part is not in the archive.
  std::vector<std::string*> bufs = {
      tambah("xl/workbook.xml",
             "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
                 sheets + "</sheets></workbook>"),
      tambah("xl/_rels/workbook.xml.rels",
             "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
             "relationships\"><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\" Type=\"x\"/>"
             "</Relationships>")};
  if (!sheet_xml.empty())
    bufs.push_back(tambah("xl/worksheets/sheet1.xml",
                          "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                          "spreadsheetml/2006/main\"><sheetData>" + sheet_xml + "</sheetData></worksheet>"));
  // Closing writes the archive, so the buffers may be deleted only after it and the file read back
  // only after it.
  zip_close(z);
  for (auto* b : bufs) delete b;
  return isi_file(path);
}

}  // namespace

TEST(XlsxReader, CellsOfEveryKindAsTheImportUsesThem) {
  const std::string dir = vrtest::temp_dir();
  const std::string path = dir + "/jenis.xlsx";
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
  workbook_add_worksheet(wb, "Lain");  // only the first sheet is read
  lxw_format* tanggal = workbook_add_format(wb);
  format_set_num_format(tanggal, "dd/mm/yyyy");
  lxw_format* jam = workbook_add_format(wb);
  format_set_num_format(jam, "yyyy-mm-dd hh:mm");
  lxw_format* uang = workbook_add_format(wb);
  format_set_num_format(uang, "#,##0.00 \"Rp\"");  // letters only inside quotes: no date
  worksheet_write_string(ws, 0, 0, "TEKS", nullptr);
  // The gap at B1 must come back as an empty text, so that "C" stays in the third column.
  worksheet_write_string(ws, 0, 2, "C", nullptr);  // B1 empty
  worksheet_write_string(ws, 1, 0, "Kopi \"Luwak\"; 'asli' \\ é ñ 中", nullptr);
  worksheet_write_number(ws, 1, 1, 1234567.5, nullptr);
  // The currency format changes only how the cell looks; the expected text is the plain "12".
  worksheet_write_number(ws, 1, 2, 12, uang);
  worksheet_write_number(ws, 2, 0, 45292, tanggal);            // 2024-01-01
  worksheet_write_number(ws, 2, 1, 45292.5, jam);              // 2024-01-01 12:00
  worksheet_write_boolean(ws, 2, 2, 1, nullptr);
  // libxlsxwriter does not calculate formulas, it stores the result given here: 1234567.5 * 2 =
  // 2469135. The reader is expected to return that stored result and not the formula.
  worksheet_write_formula_num(ws, 3, 0, "=B2*2", nullptr, 2469135);
  worksheet_write_formula_str(ws, 3, 1, "=A1&\"X\"", nullptr, "TEKSX");
  worksheet_merge_range(ws, 4, 0, 4, 2, "gabung", nullptr);
  // As a double this sum is 0.30000000000000004; the import is expected to see "0.3".
  worksheet_write_number(ws, 5, 1, 0.1 + 0.2, nullptr);
  // The file is written here and the workbook freed with its sheets and formats, so reading must
  // come after it and ws must not be used again.
  workbook_close(wb);

  const xlsx::Sheet s = xlsx::read_first_sheet_file(path);
  // A row ends at its last cell with a value, so rows differ in length: the formula row has two
  // texts and the merged row one. Empty texts appear only before a value.
  const std::vector<std::vector<std::string>> expected = {
      {"TEKS", "", "C"},
      {"Kopi \"Luwak\"; 'asli' \\ é ñ 中", "1234567.5", "12"},
      {"2024-01-01", "2024-01-01 12:00:00", "true"},
      {"2469135", "TEKSX"},
      {"gabung"},
      {"", "0.3"},
  };
  // The column count is that of the widest row, not of every row.
  EXPECT_EQ(s.colcount, 3u);
  EXPECT_EQ(s.rows, expected);
}

TEST(XlsxReader, LargeCellAndSparseRowsKeepTheirPlaces) {
  const std::string dir = vrtest::temp_dir();
  // This is 1048576 characters. libxlsxwriter refuses strings above the spreadsheet limit, so the
  // sheet is built by hand.
  const std::string besar(1 << 20, 'x');
  // inline strings, a row without cells, a cell beyond the spreadsheet limit of 32767 characters
  const xlsx::Sheet s = xlsx::read_first_sheet(tulis_manual(
      dir + "/besar.xlsx", "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>",
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>A</t></is></c><c r=\"D1\" t=\"inlineStr\"><is><r><t>D</t>"
      "</r><r><t xml:space=\"preserve\"> 1</t></r></is></c></row><row r=\"2\"/><row r=\"3\"><c r=\"B3\" "
      "t=\"inlineStr\"><is><t>" + besar + "</t></is></c></row>"));
  // The empty second row must keep its place, otherwise B3 would not be found at index 2. The
  // assertion also guards the indexing below.
  ASSERT_EQ(s.rows.size(), 3u);
  EXPECT_EQ(s.colcount, 4u);
  // The cell holds two text runs, "D" and " 1"; they are joined and the leading space of the
  // second is kept.
  EXPECT_EQ(s.rows[0][3], "D 1");
  EXPECT_TRUE(s.rows[1].empty());  // sparse rows stay sparse
  // Comparing lengths keeps a failure message from printing a megabyte of text.
  EXPECT_EQ(s.rows[2][1].size(), besar.size());
}

TEST(XlsxReader, FilesThatAreNoWorkbookGiveAClearText) {
  const std::string dir = vrtest::temp_dir();
  // A valid workbook to start from, so that cutting it is the only thing wrong with the truncated
  // case. A zip keeps its directory at the end, which the first half lacks.
  const std::string good = isi_file(vrtest::tulis_xlsx(dir, {{"A"}, {"1"}}));


  struct Case {
    const char* name;
    std::string bytes;
    const char* words;  // part of the message
  };
  // The hand-made files are written while this table is built, each under its own name. The broken
  // sheet leaves its cell element unclosed, while the archive around it is intact.
  const std::vector<Case> cases = {
      {"random bytes", std::string(50 << 20, '\x5a'), "bukan file xlsx"},
      {"truncated zip", good.substr(0, good.size() / 2), "bukan file xlsx"},
      {"csv text", "KODE,NAMA\n1,Kopi\n", "bukan file xlsx"},
      {"no sheet", tulis_manual(dir + "/tanpa.xlsx", "", ""), "tidak punya sheet"},
      {"sheet part missing", tulis_manual(dir + "/hilang.xlsx", "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>", ""),
       "tidak punya sheet"},
      {"broken sheet xml", tulis_manual(dir + "/rusak.xlsx", "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>",
                                         "<row r=\"1\"><c r=\"A1\"><v>1</v></row>"),
       "rusak"},
      {"empty", "", "bukan file xlsx"},
  };
  for (const auto& c : cases) {
    try {
      xlsx::read_first_sheet(c.bytes);
      // Reached only when the read returns normally, which is a failure for each of these inputs.
      ADD_FAILURE() << c.name << ": read without error";
    } catch (const xlsx::ReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

// Files that would make the reader hold far more than they weigh are refused while they are read,
// each with a text that says why; a far cell without a value is only formatting.
TEST(XlsxReader, HostileFilesAreRefusedWhileReading) {
  const std::string dir = vrtest::temp_dir();
  const std::string sheet = "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>";
  std::string bom;
  for (int i = 1; i <= 20000; ++i)
    bom += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) + "\" t=\"inlineStr\"><is><t>" +
           std::string(400, 'x') + "</t></is></c></row>";  // 8 MB that packs into a few KB
  std::string banyak;
  // 1001 rows are one more than the limit of 1000 set below, so this case tests the edge of the
  // row limit.
  for (int i = 1; i <= 1001; ++i) banyak += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) + "\"><v>1</v></c></row>";
  xlsx::Batas kecil;
  // 4 << 20 is 4194304 bytes, about half of what the repeated rows unpack to.
  kecil.byte_bagian = 4u << 20;
  kecil.baris = 1000;
  kecil.kolom = 100;
  struct Case {
    const char* name;
    std::string bytes;
    const char* words;
  };
  // Two cases break more than one limit, and the expected words fix which is reported. The far
  // cell is beyond both rows and columns and must name the rows; the zip bomb also has 20000 rows,
  // yet must be refused for its size.
  const std::vector<Case> cases = {
      {"far cell", tulis_manual(dir + "/jauh.xlsx", sheet,
                                "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\">"
                                "<v>2</v></c></row>"),
       "lebih dari 1000 baris"},
      {"far column", tulis_manual(dir + "/lebar.xlsx", sheet, "<row r=\"1\"><c r=\"XFD1\"><v>2</v></c></row>"),
       "lebih dari 100 kolom"},
      {"zip bomb", tulis_manual(dir + "/bom.xlsx", sheet, bom), "terlalu besar"},
      {"too many rows", tulis_manual(dir + "/banyak.xlsx", sheet, banyak), "lebih dari 1000 baris"},
  };
  // Index 2 is the zip bomb, so this must follow the order of the table. It proves that the packed
  // file is under 204800 bytes, small enough that only its unpacked size can be the reason for
  // refusal.
  ASSERT_LT(cases[2].bytes.size(), 200u * 1024);
  for (const auto& c : cases) {
    try {
      xlsx::read_first_sheet(c.bytes, kecil);
      ADD_FAILURE() << c.name << ": read without error";
    } catch (const xlsx::ReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // Formatting far out, and the header alone wide: the rows hold what has a value.
  const xlsx::Sheet s = xlsx::read_first_sheet(
      tulis_manual(dir + "/format.xlsx", sheet,
                   "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>3</v></c></row><row r=\"2\"><c r=\"A2\">"
                   "<v>4</v></c><c r=\"XFD2\" s=\"1\"/></row><row r=\"1048576\"><c r=\"B1048576\" s=\"1\"/></row>"),
      kecil);
  // The styled cell XFD2 has no value, so it neither widens the sheet to 16384 columns nor trips
  // the limit of 100. C1 is the last column with a value.
  EXPECT_EQ(s.colcount, 3u);
  // The styled cell in row 1048576 adds no row either, while the gap at B1 is kept as an empty
  // text.
  EXPECT_EQ(s.rows, (std::vector<std::vector<std::string>>{{"1", "", "3"}, {"4"}}));
}

TEST(XlsxReader, DateSerialsAndDateFormats) {
  // Days are counted from 1899-12-30, so serial 1 is the day after it. Spreadsheets count a 29
  // February 1900 that never existed, so their own dates agree with this count from serial 61 on.
  EXPECT_EQ(xlsx::serial_to_date(1), "1899-12-31");
  EXPECT_EQ(xlsx::serial_to_date(61), "1900-03-01");
  // The fraction is the time of day: 0.75 * 24 = 18 hours. A whole serial gives the date alone.
  EXPECT_EQ(xlsx::serial_to_date(45350.75), "2024-02-28 18:00:00");
  // With the second argument true the count starts at 1904-01-01, which is then serial 0.
  EXPECT_EQ(xlsx::serial_to_date(0, true), "1904-01-01");
  // Format 14 is a built-in date format and is known by its number alone, without a format text;
  // 2, checked last, is a built-in number format.
  EXPECT_TRUE(xlsx::is_date_format(14, ""));
  // The locale prefix in brackets must not hide the day, month and year letters after it.
  EXPECT_TRUE(xlsx::is_date_format(165, "[$-421]dd mmmm yyyy"));
  // The d in a bracketed colour name is no day, just as the letters of the quoted word in the next
  // check are plain text.
  EXPECT_FALSE(xlsx::is_date_format(165, "[Red]#,##0"));
  EXPECT_FALSE(xlsx::is_date_format(165, "0.00\"days\""));
  EXPECT_FALSE(xlsx::is_date_format(2, ""));
}
