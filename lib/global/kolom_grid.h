// The columns, cells and rows a data grid shows, as plain data.
//
// A grid shows the columns of `KolomGrid` in order and, under column n, cell n of every row. The
// GTK grid (global/datagrid/datagrid_view.h) draws the cells by their `JenisSel` and `Rata`; the
// list kinds fill them from their records. Nothing here depends on GTK.
#pragma once

#include <string>
#include <vector>

enum class Rata { kiri, kanan };

// What a column does when the grid is narrower than its columns.
enum class Lebar {
  tetap,   // keeps its width; what lies past the grid's right edge is scrolled to
  lentur,  // free text (a name, a note): an automatic width gives way, its text cut with an ellipsis
  tampak,  // kept inside the grid's width as far as the `lentur` columns before it can make room
};

// One column. `width` is NaN for an automatic column: as wide as its widest value and never
// narrower than `minimumWidth`.
struct KolomGrid {
  std::string columnName;  // key of the width in columnWidths and of the cells below it
  std::string label;       // caption; "\r\n" breaks it onto two lines
  Rata alignment = Rata::kiri;
  int minimumWidth = 0;
  double width = 0;
  Lebar lebar = Lebar::tetap;

  bool otomatis() const { return width != width; }
};

// How a cell is drawn.
enum class JenisSel {
  teks,     // one line of text, cut with an ellipsis
  centang,  // read-only checkbox, ticked unless the text is "False"
  cincin,   // text, and to its right a ring of `persen` percent of the budget
};

// The colour of a spending ring.
enum class WarnaCincin { hijau, kuning, oranye, merah };

// The colour of a cell's glyphs (`tanda`).
enum class WarnaTanda { oranye, hijau };

struct SelGrid {
  std::string columnName;
  std::string value;
  JenisSel jenis = JenisSel::teks;
  Rata rata = Rata::kiri;
  int persen = 0;  // cincin only
  // Icon-font glyphs (UTF-8) drawn before the text, each followed by a small gap; not part of the
  // value, so sorting and searching see the text alone.
  std::string tanda{};
  WarnaTanda warna_tanda = WarnaTanda::oranye;

  // cincin: the filled share of the ring, 0 to 1, and its colour.
  double isi_cincin() const;
  WarnaCincin warna_cincin() const;
};

struct BarisGrid {
  std::vector<SelGrid> cells;
  bool selected = false;  // drawn on the theme's list_selected background
};
