/*
 * Reads the first sheet of an xlsx workbook into rows of text, marking which cells held plain
 * numbers. libzip opens the package and libxml2 streams the sheet from it. The workbook and its
 * relations give the sheet's path; the shared strings and cell styles are loaded next, because
 * cells refer to both by index. Then each cell is turned into text and placed by row and column.
 * Unreadable or oversized input is reported by throwing `ReadError`, with the limits taken from
 * `Batas`.
 */
#include "import-data/xlsx_reader.h"

#include <libxml/xmlreader.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace xlsx {

namespace {

// Whole megabytes, rounded down: 1.5 MB is shown as "1 MB".
std::string teks_mb(std::size_t n) { return std::to_string(n / (1024 * 1024)) + " MB"; }

// Owns the open archive and closes it without writing anything. It must outlive each `Xml` that
// reads an entry from it, so declare it first: locals are destroyed in reverse order.
struct Zip {
  zip_t* z = nullptr;
  ~Zip() {
    if (z) zip_discard(z);
  }
};

// The bytes of a small entry (workbook and relations), at most `batas`; `ada` false when the
// workbook has no such entry.
std::string baca_entry(zip_t* z, const std::string& nama, std::size_t batas, bool& ada) {
  ada = false;
  zip_stat_t st;
  zip_stat_init(&st);
  // A missing entry is no error here. The caller tells it from an empty one by `ada`, since both
  // return an empty string.
  if (zip_stat(z, nama.c_str(), 0, &st) != 0) return {};
  ada = true;
  zip_file_t* f = zip_fopen(z, nama.c_str(), 0);
  if (!f) throw ReadError("File rusak: " + nama + " tidak bisa dibaca (" + zip_strerror(z) + ")");
  std::string out;
  char buf[1 << 16];
  for (;;) {
    const zip_int64_t n = zip_fread(f, buf, sizeof buf);
    if (n < 0) {
      // Copied before `zip_fclose`, because the message belongs to the open entry.
      std::string e = zip_file_strerror(f);
      zip_fclose(f);
      throw ReadError("File rusak: " + nama + " tidak bisa dibaca (" + e + ")");
    }
    if (n == 0) break;
    out.append(buf, std::size_t(n));
    // Counts the bytes really unpacked, not the size the archive states, so `out` can pass the
    // limit by at most one 64 KiB buffer before reading stops.
    if (out.size() > batas) {
      zip_fclose(f);
      throw ReadError("File terlalu besar: bagian " + nama + " lebih dari " + teks_mb(batas) + " setelah dibuka");
    }
  }
  zip_fclose(f);
  return out;
}

// A part read from the zip as the parser asks for it, counting what it has unpacked.
struct Sumber {
  // `kelewat` and `gagal` keep the reason a read was stopped, so that `Xml::next` can put it in
  // its message.
  zip_file_t* f = nullptr;
  std::size_t dibaca = 0, batas = 0;
  bool kelewat = false;
  std::string gagal;

  // Called by libxml2, a C library, so it must not throw: it notes the reason and returns -1. At
  // the end of the entry `zip_fread` gives 0, which is passed on as the end of the input.
  static int baca(void* ctx, char* buf, int len) {
    auto* s = static_cast<Sumber*>(ctx);
    const zip_int64_t n = zip_fread(s->f, buf, zip_uint64_t(len));
    if (n < 0) {
      s->gagal = zip_file_strerror(s->f);
      return -1;
    }
    s->dibaca += std::size_t(n);
    if (s->dibaca > s->batas) {
      s->kelewat = true;
      return -1;
    }
    return int(n);
  }
};

// A streaming reader over one xml part; entities are not expanded, nothing is fetched, and a part
// with a document type declaration is refused.
class Xml {
 public:
  // A small part held in memory.
  Xml(const std::string& bytes, const std::string& nama) : nama_(nama) {
    r_ = xmlReaderForMemory(bytes.data(), int(bytes.size()), nama.c_str(), nullptr, kOpsi);
    if (!r_) throw ReadError("File rusak: " + nama + " bukan XML");
  }
  // A part read from the zip while it is parsed, at most `batas` bytes unpacked.
  Xml(zip_t* z, const std::string& nama, std::size_t batas) : nama_(nama) {
    zip_stat_t st;
    zip_stat_init(&st);
    // Refuses early when the archive itself states a size above the limit. The stated size may be
    // absent or differ from the real one, so `Sumber::baca` counts as well.
    if (zip_stat(z, nama.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > batas)
      throw ReadError("File terlalu besar: bagian " + nama + " lebih dari " + teks_mb(batas) + " setelah dibuka");
    sumber_.batas = batas;
    sumber_.f = zip_fopen(z, nama.c_str(), 0);
    if (!sumber_.f) throw ReadError("File rusak: " + nama + " tidak bisa dibaca (" + zip_strerror(z) + ")");
    // The parser keeps the address of `sumber_` and has no close callback, so the entry is closed
    // by this class.
    r_ = xmlReaderForIO(&Sumber::baca, nullptr, &sumber_, nama.c_str(), nullptr, kOpsi);
    if (!r_) {
      // The destructor doesn't run when a constructor throws, so the entry is closed by hand here.
      zip_fclose(sumber_.f);
      throw ReadError("File rusak: " + nama + " bukan XML");
    }
  }
  ~Xml() {
    // The parser goes first, since it reads through `sumber_`.
    xmlFreeTextReader(r_);
    if (sumber_.f) zip_fclose(sumber_.f);
  }
  // A copy would free the same parser and close the same entry twice, and its parser would still
  // read through the first object's `sumber_`.
  Xml(const Xml&) = delete;
  Xml& operator=(const Xml&) = delete;
  // Next node; false at the end. A malformed or oversized part throws.
  bool next() {
    // 1 means a node was read, 0 the end of the part, and a negative value an error.
    const int rc = xmlTextReaderRead(r_);
    if (rc < 0) {
      // libxml2 reports just that reading failed. The limit and zip errors noted by `Sumber` are
      // therefore looked at first; without them the XML itself is at fault.
      if (sumber_.kelewat)
        throw ReadError("File terlalu besar: bagian " + nama_ + " lebih dari " + teks_mb(sumber_.batas) +
                        " setelah dibuka");
      if (!sumber_.gagal.empty()) throw ReadError("File rusak: " + nama_ + " tidak bisa dibaca (" + sumber_.gagal + ")");
      throw ReadError("File rusak: " + nama_ + " bukan XML yang benar");
    }
    // The declaration stands before the root element, so the part is refused before a caller sees
    // any of its elements.
    if (rc == 1 && type() == XML_READER_TYPE_DOCUMENT_TYPE)
      throw ReadError("File rusak: " + nama_ + " memuat deklarasi DTD");
    return rc == 1;
  }
  int type() const { return xmlTextReaderNodeType(r_); }
  // Compares the name without its namespace prefix, so "row" also matches "x:row".
  bool open(const char* local) const {
    return type() == XML_READER_TYPE_ELEMENT && std::strcmp(name(), local) == 0;
  }
  bool close(const char* local) const {
    return type() == XML_READER_TYPE_END_ELEMENT && std::strcmp(name(), local) == 0;
  }
  // `<c/>` gives a start node but no end node. Code that reads on until `close()` must test this
  // first, or it would run into the elements that follow.
  bool empty() const { return xmlTextReaderIsEmptyElement(r_) == 1; }
  int depth() const { return xmlTextReaderDepth(r_); }
  const char* name() const {
    const xmlChar* n = xmlTextReaderConstLocalName(r_);
    return n ? reinterpret_cast<const char*>(n) : "";
  }
  std::string attr(const char* local) const {
    // libxml2 returns a new copy, which has to be freed. A missing attribute and an empty one both
    // come back as "".
    xmlChar* v = xmlTextReaderGetAttribute(r_, BAD_CAST local);
    if (!v) return {};
    std::string s = reinterpret_cast<const char*>(v);
    xmlFree(v);
    return s;
  }
  // An attribute by its local name, whatever its namespace prefix ("r:id").
  std::string attr_local(const char* local) const {
    std::string out;
    if (xmlTextReaderMoveToFirstAttribute(r_) == 1) {
      do {
        const xmlChar* n = xmlTextReaderConstLocalName(r_);
        if (n && std::strcmp(reinterpret_cast<const char*>(n), local) == 0) {
          const xmlChar* v = xmlTextReaderConstValue(r_);
          out = v ? reinterpret_cast<const char*>(v) : "";
          break;
        }
      } while (xmlTextReaderMoveToNextAttribute(r_) == 1);
      // Walking the attributes moves the reader onto them. Without this step `type()` and `name()`
      // would describe an attribute instead of the element.
      xmlTextReaderMoveToElement(r_);
    }
    return out;
  }
  // The text inside the current element (up to its end), or "" for an empty element.
  std::string text() {
    if (empty()) return {};
    std::string out;
    // An end tag has the depth of its start tag, which is how the loop knows its own end from that
    // of a nested element. The reader is left on that end tag, so the caller's `next()` goes on
    // behind it. Text of nested elements is included.
    const int d = depth();
    while (next()) {
      const int t = type();
      if (t == XML_READER_TYPE_TEXT || t == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
          t == XML_READER_TYPE_WHITESPACE || t == XML_READER_TYPE_CDATA) {
        const xmlChar* v = xmlTextReaderConstValue(r_);
        if (v) out += reinterpret_cast<const char*>(v);
      } else if (t == XML_READER_TYPE_END_ELEMENT && depth() == d) {
        break;
      }
    }
    return out;
  }

 private:
  // The last two options keep libxml2 from printing its own messages; errors still reach the
  // caller through `next()`.
  static constexpr int kOpsi = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlTextReaderPtr r_ = nullptr;
  Sumber sumber_;
  std::string nama_;
};

// The text of a string item (<si> or <is>): its <t> runs, without phonetic runs (<rPh>).
std::string teks_string(Xml& x, const char* penutup) {
  std::string out;
  if (x.empty()) return out;
  // Above 0 while inside a phonetic run, whose text is skipped. A string split into formatted
  // runs, "Kopi " and "Susu", is joined to "Kopi Susu".
  int rph = 0;
  while (x.next()) {
    if (x.close(penutup)) break;
    if (x.open("rPh") && !x.empty()) ++rph;
    else if (x.close("rPh")) --rph;
    else if (x.open("t") && rph == 0) out += x.text();
  }
  return out;
}

std::vector<std::string> baca_shared_strings(zip_t* z, const Batas& batas) {
  std::vector<std::string> out;
  Xml x(z, "xl/sharedStrings.xml", batas.byte_bagian);
  // Each `<si>` adds an entry, even an empty one, because cells refer to the strings by position;
  // skipping one would shift the text of the cells after it.
  while (x.next())
    if (x.open("si")) out.push_back(teks_string(x, "si"));
  return out;
}

// For parts a workbook may lack: the streaming `Xml` constructor throws on a missing entry, so
// callers ask here first.
bool ada_entry(zip_t* z, const std::string& nama) {
  zip_stat_t st;
  zip_stat_init(&st);
  return zip_stat(z, nama.c_str(), 0, &st) == 0;
}

// For each cell style (cellXfs index): whether it shows a date.
std::vector<bool> baca_gaya_tanggal(const std::string& bytes) {
  std::map<int, std::string> format;
  std::vector<bool> out;
  Xml x(bytes, "styles.xml");
  bool di_xfs = false;
  while (x.next()) {
    if (x.open("numFmt")) {
      format[std::atoi(x.attr("numFmtId").c_str())] = x.attr("formatCode");
    } else if (x.open("cellXfs")) {
      // `xf` elements also occur under `cellStyleXfs`. Counting those would shift the indexes that
      // cells use, so only the ones inside `cellXfs` are taken.
      di_xfs = !x.empty();
    } else if (x.close("cellXfs")) {
      di_xfs = false;
    } else if (di_xfs && x.open("xf")) {
      const int id = std::atoi(x.attr("numFmtId").c_str());
      auto f = format.find(id);
      // Built-in formats normally have no `numFmt` entry, so their code is empty and
      // `is_date_format` decides by the id.
      out.push_back(is_date_format(id, f == format.end() ? "" : f->second));
    }
  }
  return out;
}

// 0-based column of a cell reference ("AB12" -> 27); -1 when it has no letters.
long kolom_dari_ref(const std::string& ref) {
  long c = 0;
  std::size_t i = 0;
  // The letters are base-26 digits from A = 1 to Z = 26, so "AB" is 1 * 26 + 2 = 28, index 27 once
  // the 1 is taken off. The digits after them are ignored, as the row comes from the `<row>`
  // element.
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) c = c * 26 + (ref[i] - 'A' + 1);
  // 16384 is column XFD, the last one a sheet can have.
  if (i == 0 || c > 16384) return -1;
  return c - 1;
}

std::string angka_teks(const std::string& v) {
  double x = 0;
  const char* b = v.data();
  const char* e = v.data() + v.size();
  while (b < e && *b == ' ') ++b;
  auto [p, ec] = std::from_chars(b, e, x);
  if (ec != std::errc() || p != e || !std::isfinite(x)) return v;  // not a number: as written
  char buf[64];
  if (x == std::floor(x) && std::fabs(x) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", x);
  else
    std::snprintf(buf, sizeof buf, "%.15g", x);
  std::string s = buf;
  // A negative zero prints as "-0", which would otherwise show as a number different from "0".
  return s == "-0" ? "0" : s;
}

// Where the first sheet of the workbook lies in the package.
std::string path_sheet_pertama(zip_t* z, bool& date1904, const Batas& batas) {
  bool ada = false;
  const std::string wb = baca_entry(z, "xl/workbook.xml", batas.byte_bagian, ada);
  if (!ada) throw ReadError("File bukan file xlsx: xl/workbook.xml tidak ada");
  std::string rid;
  {
    Xml x(wb, "workbook.xml");
    while (x.next()) {
      if (x.open("workbookPr")) {
        const std::string d = x.attr("date1904");
        // Written only when the workbook has this element, so the caller must set `date1904`
        // beforehand.
        date1904 = d == "1" || d == "true";
      } else if (x.open("sheet") && rid.empty()) {
        rid = x.attr_local("id");
        // Marks that the first sheet was seen but carries no id. Left empty, `rid` would be taken
        // from a later sheet, or the workbook reported as having none.
        if (rid.empty()) rid = "-";
      }
    }
  }
  if (rid.empty()) throw ReadError("Workbook tidak punya sheet");
  const std::string rels = baca_entry(z, "xl/_rels/workbook.xml.rels", batas.byte_bagian, ada);
  if (ada) {
    Xml x(rels, "workbook.xml.rels");
    while (x.next()) {
      if (x.open("Relationship") && x.attr("Id") == rid) {
        std::string target = x.attr("Target");
        if (target.empty()) break;
        // Targets come in three forms, while entry names in the archive have no leading slash:
        // "/xl/worksheets/sheet2.xml" loses its slash, "xl/worksheets/sheet2.xml" is used as it
        // is, and "worksheets/sheet2.xml" is relative to the workbook and gets "xl/" in front.
        if (target[0] == '/') return target.substr(1);
        if (target.rfind("xl/", 0) == 0) return target;
        return "xl/" + target;
      }
    }
  }
  // The customary name, tried when the relations don't lead to the sheet. `read_first_sheet`
  // checks that the entry exists.
  return "xl/worksheets/sheet1.xml";
}

}  // namespace

// The listed ids are built-in date and time formats. Any other format counts as a date when its
// code has a day, month, year, hour or second letter outside quotes and brackets: "yyyy-mm-dd"
// does, `"Rp "#,##0` and "[Red]0.00" don't, and "[h]:mm" does through its "mm".
bool is_date_format(int id, const std::string& code) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  if (code.empty()) return false;
  bool kutip = false;
  int kurung = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    // Tested before the skip below, so that the closing quote is still noticed.
    if (c == '"') kutip = !kutip;
    else if (kutip) continue;
    else if (c == '\\' || c == '_' || c == '*') ++i;  // the next character is literal or padding
    else if (c == '[') ++kurung;
    else if (c == ']') --kurung;
    else if (kurung == 0 && std::strchr("dmyhsDMYHS", c)) return true;
  }
  return false;
}

std::string serial_to_date(double serial, bool date1904) {
  // The two date systems of Excel lie 1462 days apart; this shifts the serial to the 1900 one.
  if (date1904) serial += 1462;
  // Rounded to whole seconds, because a time of day is a binary fraction and would otherwise often
  // fall just short of its second.
  long long detik = std::llround(serial * 86400.0);
  long long hari = detik / 86400;
  long long sisa = detik % 86400;
  // Division truncates towards zero, so a negative serial is moved to the day before, with a
  // positive time of day.
  if (sisa < 0) {
    sisa += 86400;
    --hari;
  }
  // days from 1899-12-30 to a civil date (proleptic Gregorian)
  long long z = hari - 25569 + 719468;  // 1970-01-01 is serial 25569
  // Works in blocks of 146097 days, which is 400 years. Serial 45000 gives z = 738899, block 5 and
  // day 8414 in it, hence year 23 of the block and y = 2023, day 14 counted from 1 March, and so
  // 2023-03-15.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Years are counted from 1 March, which puts the leap day last. `mp` 0 is March and 11 is
  // February, so January and February belong to the next calendar year and `y` is raised for them
  // below.
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[96];
  // Serial 45000 gives "2023-03-15", and 45000.5 gives "2023-03-15 12:00:00".
  if (sisa == 0)
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", y, m, d);
  else
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d, sisa / 3600,
                  sisa / 60 % 60, sisa % 60);
  return buf;
}

Sheet read_first_sheet(const std::string& bytes, const Batas& batas) {
  zip_error_t ze;
  zip_error_init(&ze);
  // The 0 leaves ownership of the buffer with the caller: `bytes` isn't freed by libzip and must
  // stay alive until the archive is closed.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
  if (!src) {
    zip_error_fini(&ze);
    throw ReadError("File tidak bisa dibaca");
  }
  Zip zip;
  zip.z = zip_open_from_source(src, ZIP_RDONLY, &ze);
  if (!zip.z) {
    // An archive that opens takes over `src`; when opening fails, it still has to be freed here.
    zip_source_free(src);
    std::string e = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw ReadError("File bukan file xlsx (" + e + ")");
  }
  zip_error_fini(&ze);

  bool date1904 = false;
  const std::string path = path_sheet_pertama(zip.z, date1904, batas);
  bool ada = false;
  std::vector<std::string> shared;
  if (ada_entry(zip.z, "xl/sharedStrings.xml")) shared = baca_shared_strings(zip.z, batas);
  std::vector<bool> gaya_tanggal;
  // Without a styles part the list stays empty, and date cells come out as their plain serial
  // numbers.
  if (std::string s = baca_entry(zip.z, "xl/styles.xml", batas.byte_bagian, ada); ada) gaya_tanggal = baca_gaya_tanggal(s);
  if (!ada_entry(zip.z, path)) throw ReadError("Workbook tidak punya sheet (" + path + " tidak ada)");

  Sheet out;
  Xml x(zip.z, path, batas.byte_bagian);
  long baris = -1;      // current row, 0-based
  long kolom_next = 0;  // column of a cell without a reference
  // Only cells holding a value count against the limits: formatting far out is no data.
  auto taruh = [&](long r, long c, std::string v, bool angka) {
    if (v.empty() || r < 0 || c < 0) return;
    // The limit is on the position, not on how many cells are filled: a single value in a row
    // beyond it is enough to refuse the file.
    if (std::size_t(r) >= batas.baris)
      throw ReadError("File memuat lebih dari " + std::to_string(batas.baris) + " baris (isi di baris " +
                      std::to_string(r + 1) + "); bagi file menjadi beberapa bagian");
    if (std::size_t(c) >= batas.kolom)
      throw ReadError("File memuat lebih dari " + std::to_string(batas.kolom) + " kolom (isi di kolom ke-" +
                      std::to_string(c + 1) + " baris " + std::to_string(r + 1) + ")");
    // Rows grow as far as their last value, so they differ in length and skipped rows stay empty.
    // Check a row's size before indexing it; `colcount` holds the widest.
    if (std::size_t(r) >= out.rows.size()) out.rows.resize(std::size_t(r) + 1);
    auto& row = out.rows[std::size_t(r)];
    if (std::size_t(c) >= row.size()) row.resize(std::size_t(c) + 1);
    row[std::size_t(c)] = std::move(v);
    if (angka) {
      // `angka` grows separately and may be shorter than `rows`, in both directions. A missing
      // entry means the cell is not a number.
      if (std::size_t(r) >= out.angka.size()) out.angka.resize(std::size_t(r) + 1);
      auto& tanda = out.angka[std::size_t(r)];
      if (std::size_t(c) >= tanda.size()) tanda.resize(std::size_t(c) + 1);
      tanda[std::size_t(c)] = true;
    }
    out.colcount = std::max(out.colcount, std::size_t(c) + 1);
  };
  bool di_data = false;
  while (x.next()) {
    if (x.open("sheetData")) {
      di_data = !x.empty();
    } else if (x.close("sheetData")) {
      di_data = false;
    } else if (di_data && x.open("row")) {
      const std::string r = x.attr("r");
      // Row numbers in the file start at 1. A row without one follows the row before it, and
      // `baris` starts at -1 so that the first becomes 0. Text that is no number reads as 0, gives
      // -1 and is refused below.
      baris = r.empty() ? baris + 1 : std::atol(r.c_str()) - 1;
      if (baris < 0 || baris > 1048575) throw ReadError("File rusak: nomor baris tidak sah di " + path);
      kolom_next = 0;
    } else if (di_data && x.open("c")) {
      const std::string ref = x.attr("r");
      long c = ref.empty() ? kolom_next : kolom_dari_ref(ref);
      if (c < 0) throw ReadError("File rusak: sel " + ref + " tidak sah di " + path);
      // A cell without a reference follows the one before it: after "C5" (index 2) it lands in
      // index 3.
      kolom_next = c + 1;
      const std::string t = x.attr("t");
      const std::string s = x.attr("s");
      std::string v, inline_text;
      bool ada_inline = false;
      if (!x.empty()) {
        while (x.next()) {
          if (x.close("c")) break;
          if (x.open("v")) v = x.text();
          else if (x.open("is")) {
            inline_text = teks_string(x, "is");
            ada_inline = true;
          }
        }
      }
      std::string isi;
      bool angka = false;
      if (t == "s") {
        // An empty value becomes -1, so that it is refused and not taken for the first string.
        const long i = v.empty() ? -1 : std::atol(v.c_str());
        if (i < 0 || std::size_t(i) >= shared.size()) throw ReadError("File rusak: teks sel tidak ada di " + path);
        isi = shared[std::size_t(i)];
      } else if (t == "inlineStr") {
        isi = ada_inline ? inline_text : v;
      } else if (t == "b") {
        isi = v.empty() ? "" : (v == "0" ? "false" : "true");
      } else if (t == "str" || t == "e") {
        isi = v;
      } else if (!v.empty()) {  // a number, or a date by its style
        // A cell without a style uses style 0.
        const long gi = s.empty() ? 0 : std::atol(s.c_str());
        double serial = 0;
        const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), serial);
        // A serial is turned into a date only from 0 up to the end of 2958465, which is
        // 9999-12-31. Outside that, the cell is kept as a number even when its style shows a date.
        if (gi >= 0 && std::size_t(gi) < gaya_tanggal.size() && gaya_tanggal[std::size_t(gi)] &&
            ec == std::errc() && p == v.data() + v.size() && serial >= 0 && serial < 2958466)
          isi = serial_to_date(serial, date1904);
        else
          isi = angka_teks(v), angka = true;
      }
      // A date arrives here with `angka` false: it is text by now, and its serial number is no
      // longer visible to the caller.
      taruh(baris, c, std::move(isi), angka);
    }
  }
  return out;
}

Sheet read_first_sheet_file(const std::string& path, const Batas& batas) {
  // Opened at its end, so that `tellg` gives the size and a file that is too large is refused
  // before it is loaded. Binary mode keeps the bytes unchanged on Windows.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw ReadError("File " + path + " tidak bisa dibuka");
  if (static_cast<std::size_t>(in.tellg()) > batas.byte_bagian)
    throw ReadError("File terlalu besar: lebih dari " + teks_mb(batas.byte_bagian));
  in.seekg(0);
  std::ostringstream ss;
  ss << in.rdbuf();
  return read_first_sheet(ss.str(), batas);
}

}  // namespace xlsx
