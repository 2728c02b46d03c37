// Grid columns and grid sources of the paged lists, as plain data.
//
// A list grid shows the columns of `KolomGrid` in order and, under column n,
// cell n of every row. The GTK grid draws the cells by their `JenisSel` and
// `Rata`; nothing here depends on GTK.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "models/biaya.h"
#include "models/kas.h"
#include "models/pelanggan.h"
#include "models/supplier.h"

// A record list shared between the list engine, the grid source made from it
// and the list screen. Each load puts a new list in place; holders of an older
// one keep an object that is no longer updated.
template <class T>
using Daftar = std::shared_ptr<std::vector<T>>;

template <class T>
Daftar<T> daftar_baru() {
  return std::make_shared<std::vector<T>>();
}

enum class Rata { kiri, kanan };

// One list column. `width` is NaN for an automatic column: as wide as its
// widest value and never narrower than `minimumWidth`.
struct KolomGrid {
  std::string columnName;  // key of the width in columnWidths and of the cells below it
  std::string label;       // caption; "\r\n" breaks it onto two lines
  Rata alignment = Rata::kiri;
  int minimumWidth = 0;
  double width = 0;

  bool otomatis() const { return width != width; }
};

// Column widths by column name; every column name of every kind has an entry.
using ColumnWidths = std::map<std::string, double>;

// The fresh width map: "_blank" at 0, every column name automatic (NaN).
ColumnWidths init_columnWidths();

// The columns of a list kind, widths read from `widths` (a name without an
// entry throws std::out_of_range). An unknown kind has no columns.
std::vector<KolomGrid> kolom_master(const std::string& jenis_data, const ColumnWidths& widths);

// How a cell is drawn.
enum class JenisSel {
  teks,     // one line of text, cut with an ellipsis
  centang,  // read-only checkbox, ticked unless the text is "False"
  cincin,   // text, and to its right a ring of `persen` percent of the budget
};

// The colour of a spending ring.
enum class WarnaCincin { hijau, kuning, oranye, merah };

struct SelGrid {
  std::string columnName;
  std::string value;
  JenisSel jenis = JenisSel::teks;
  Rata rata = Rata::kiri;
  int persen = 0;  // cincin only

  // cincin: the filled share of the ring, 0 to 1, and its colour.
  double isi_cincin() const;
  WarnaCincin warna_cincin() const;
};

struct BarisGrid {
  std::vector<SelGrid> cells;
  bool selected = false;  // drawn on the theme's list_selected background
};

// One row per record, in list order. The source keeps the record list it was
// made with (the engine's list, not a copy); row n belongs to record n.
template <class T>
class GridSource {
 public:
  explicit GridSource(Daftar<T> records);
  GridSource(const GridSource&) = delete;
  GridSource& operator=(const GridSource&) = delete;

  // Rebuilds every row from `records`, in their order. Pass the list the
  // source was made with after changing it in place, then notifyListeners().
  void update_datagridrow(const std::vector<T>& records);

  const std::vector<BarisGrid>& rows() const { return rows_; }
  const Daftar<T>& records() const { return records_; }

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

 private:
  Daftar<T> records_;
  std::vector<BarisGrid> rows_;
  sigc::signal<void()> changed_;
};

using PelangganDataSource = GridSource<Pelanggan>;
using SupplierDataSource = GridSource<Supplier>;
using KasDataSource = GridSource<Kas>;
using BiayaDataSource = GridSource<Biaya>;

// The grid row of one record.
BarisGrid baris_grid(const Pelanggan& r);
BarisGrid baris_grid(const Supplier& r);
BarisGrid baris_grid(const Kas& r);
BarisGrid baris_grid(const Biaya& r);

extern template class GridSource<Pelanggan>;
extern template class GridSource<Supplier>;
extern template class GridSource<Kas>;
extern template class GridSource<Biaya>;
