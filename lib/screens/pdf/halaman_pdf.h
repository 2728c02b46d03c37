// The A4 page frame of every report document: the title block on page 1, the caption row on
// every page, the body flowing from page to page in keep-together blocks, the page label
// ("Page n/N", "Last Page") and the report's total boxes on the last page.
//
// A report fills a `Dokumen` (captions, blocks of lines of fixed-width cells, total boxes) and
// hands it to `tulis_pdf`; the sums and group lines are the report's own business, worked out
// before the layout (see `Kelompok`), so a page break never counts a row twice.
//
// The last page's total boxes are laid right to left beside the page label and go on in rows above
// it when they do not fit beside each other; the body of the last page keeps clear of them.
//
// The body is laid out twice: once to count the pages (page 1 is written alone as soon as it is
// full), then again straight into the PDF with every page's label. A cell of plain text (printable
// ASCII whose lines fit their box) is measured and drawn from the font's glyphs directly; any other
// text goes through Pango, which wraps it and finds fonts for letters the bundled one lacks.
//
// Text is Pango in the "Ubuntu" family with fontconfig's fallback for letters it lacks; sizes
// are in points. GTK-free; safe to run on a worker thread (each call has its own font map).
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pdf {

struct Warna {
  double r = 0, g = 0, b = 0;
};
constexpr Warna hex(unsigned rgb) {
  return Warna{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

inline constexpr Warna kWarnaTeks = hex(0x37474F);
inline constexpr Warna kWarnaGaris = hex(0x757575);
inline constexpr Warna kPutih = hex(0xFFFFFF);

// A4 portrait with 32 pt margins.
inline constexpr double kLebarHalaman = 595.28, kTinggiHalaman = 841.89, kMargin = 32;
inline constexpr double kLebarIsi = kLebarHalaman - 2 * kMargin;

enum class Rata { kiri, kanan };

// One box of fixed width (padding included) holding a text that wraps inside it; CR LF and a
// lone CR break lines like LF.
struct Sel {
  std::string teks;
  double lebar = 0;
  Rata rata = Rata::kiri;
  bool tebal = false;
  double ukuran = 8;
  Warna warna = kWarnaTeks;
  double kiri = 0, atas = 6, kanan = 0, bawah = 6;  // padding
};

// Cells side by side, vertically centred, `indent` from the left edge.
struct Baris {
  std::vector<Sel> sel;
  double indent = 0;
  double garis = 0;  // width of a rule under the line's cells; 0: none
  Warna warna_garis = kWarnaGaris;
  double spasi_bawah = 0;
};

// Lines that stay on one page together when they can. A block taller than a page continues on
// the next page, which first repeats the `lanjutan` lines (a short header saying whose lines
// follow).
struct Blok {
  std::vector<Baris> baris;
  std::vector<Baris> lanjutan;
  double garis = 0;  // width of the rule under the whole block; 0: none
  Warna warna_garis = kWarnaGaris;
};

// A block of these lines with a rule of `garis` pt under it (0: none).
Blok blok(std::vector<Baris> baris, double garis = 0);

struct KotakTotal {
  std::string teks;
  Warna latar;
};

struct Dokumen {
  std::string judul;           // the title block on page 1
  std::vector<Sel> caption;    // the caption row, on every page
  std::vector<Blok> isi;       // the body
  // Blocks that follow `isi`, made one at a time while the pages are laid out: each call fills
  // the next block (handed over empty) and returns true, or returns false after the last (unset:
  // none follow). A long report then shows page 1 before its last block is made. The pages are
  // counted in a first pass over the blocks and written in a second: `ulang` starts `berikut`
  // again from the first block (required with `berikut`).
  std::function<bool(Blok&)> berikut;
  std::function<void()> ulang;
  std::vector<KotakTotal> total;  // the total boxes of the last page's footer
  // How much of the body has been made so far, 0 to 1, while `berikut` makes it (unset: the
  // blocks placed against all of `isi`).
  std::function<double()> bagian_dibuat;
};

// The document's failure: a line taller than a whole page, or cairo unable to write.
struct GagalPdf : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where page 1 goes as soon as it is laid out: the bytes of a PDF of that page alone, without the
// page label (the number of pages is not known yet). Called once, and only when more pages follow.
using HalamanPertama = std::function<void(std::string bytes)>;

// How far the writing of a document has come, 0 to 1: called on the writing thread, a few hundred
// times at most, the last time with 1.
using Kemajuan = std::function<void(double)>;

// Lays the document out and returns the bytes of the PDF. Throws GagalPdf.
std::string tulis_pdf(const Dokumen& d, const HalamanPertama& halaman_pertama = {}, const Kemajuan& kemajuan = {});

// Widths of texts as the pages write them (its own font map: one per thread).
class Pengukur {
 public:
  Pengukur();
  ~Pengukur();
  Pengukur(const Pengukur&) = delete;
  Pengukur& operator=(const Pengukur&) = delete;
  // The width of `teks` on one line.
  double lebar(const std::string& teks, double ukuran, bool tebal);
  // The width of the widest word of `teks` (words apart at blanks and line breaks).
  double lebar_kata(const std::string& teks, double ukuran, bool tebal);

 private:
  struct Isi;
  Isi* isi_;
};

// ---- building blocks shared by the report documents ----------------------------------------

// A column of a report: caption, width and alignment of caption and cells, and the size of its
// text where it differs from the line's (0: the line's size; a column of wide figures shrinks).
struct Kolom {
  std::string caption;
  double lebar = 0;
  Rata rata = Rata::kiri;
  double ukuran = 0;
};

// Space on the left of a cell after the first: texts of neighbouring cells never touch, and a
// right-aligned figure keeps a wider gap from the figure before it.
inline constexpr double kJarakTeks = 4, kJarakAngka = 7;
// The left padding of cell `i` of alignment `rata` (the first cell keeps 7 pt).
double kiri_sel(std::size_t i, Rata rata);

// Cells of one line under `kolom` with the given texts, in the row style (8 pt, padding 6 top
// and bottom, 7 left in the first cell, kiri_sel in the others). `tebal` for group lines.
std::vector<Sel> sel_baris(const std::vector<Kolom>& kolom, const std::vector<std::string>& teks,
                           bool tebal = false);
// The caption cells of `kolom` (bold, white, `ukuran` pt).
std::vector<Sel> sel_caption(const std::vector<Kolom>& kolom, double ukuran);
// A group header line: one bold 8 pt cell, 7 pt from the left, `atas` pt above it.
Baris baris_kepala(const std::string& teks, double atas);

// The start value of the group keys: no group yet.
inline constexpr const char* kBelumSet = "_BELUM_SET";

// The running group of a grouped report: its key, the key before it, the group sums (cleared
// when the first row of a new group is added) and the row counter.
class Kelompok {
 public:
  explicit Kelompok(std::size_t jumlah_sum) : jumlah(jumlah_sum, 0.0) {}

  std::string kategori_aktif = kBelumSet;
  std::string kategori_sebelumnya = kBelumSet;
  std::vector<double> jumlah;
  long baris = 0;

  // The group change of a row with `key`: true when the row starts a new group; then
  // `kategori_sebelumnya` is the group that ended ("_BELUM_SET" before the first).
  bool ganti(const std::string& key);
  // Adds a row's amounts to the group sums (after clearing them at a group change); the sums grow
  // to as many as the row has.
  void tambah(const std::vector<double>& nilai);
  // True for the start value, in any letter case: no group line for it.
  static bool belum_set(const std::string& key);

 private:
  bool reset_ = false;
};

}  // namespace pdf
