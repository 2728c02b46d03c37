// Grid columns and grid sources of the paged lists, as plain data (the column, cell and row
// types themselves are in global/kolom_grid.h). Nothing here depends on GTK.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "global/kolom_grid.h"
#include "models/biaya.h"
#include "models/kas.h"
#include "models/pelanggan.h"
#include "models/penjualan.h"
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

// Column widths by column name; every column name of every kind has an entry.
using ColumnWidths = std::map<std::string, double>;

// The fresh width map: "_blank" at 0, every column name automatic (NaN).
ColumnWidths init_columnWidths();

// The columns of a list kind (its entry in the kind table), widths read from
// `widths` (a name without an entry throws std::out_of_range). An unknown kind
// has no columns.
std::vector<KolomGrid> kolom_master(const std::string& jenis_data, const ColumnWidths& widths);

// One row per record, in list order, made by the given row function (the kind's). The source keeps
// the record list it was made with (the engine's list, not a copy); row n belongs to record n.
template <class T>
class GridSource {
 public:
  using Baris = std::function<BarisGrid(const T&)>;
  GridSource(Daftar<T> records, Baris baris);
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
  Baris baris_;
  std::vector<BarisGrid> rows_;
  sigc::signal<void()> changed_;
};

using PelangganDataSource = GridSource<Pelanggan>;
using SupplierDataSource = GridSource<Supplier>;
using KasDataSource = GridSource<Kas>;
using BiayaDataSource = GridSource<Biaya>;
using PenjualanDataSource = GridSource<Penjualan>;

// The cells the master kinds' rows are made of, each named after its column.
namespace sel_grid {
SelGrid teks(const char* name, std::string value, Rata rata = Rata::kiri);
// An amount in the shop's number format (0 shows empty), right-aligned.
SelGrid angka(const char* name, double value);
// An amount in a column that is not right-aligned (loyalty points, credit limit).
SelGrid angka_kiri(const char* name, double value);
// The text "True" or "False" drawn as a checkbox (cash-account and cost-type cells).
SelGrid bendera(SelGrid s);
// An amount with a ring of `persen` percent of the budget.
SelGrid cincin(const char* name, double value, int persen);
}  // namespace sel_grid

template <class T>
GridSource<T>::GridSource(Daftar<T> records, Baris baris)
    : records_(records ? std::move(records) : daftar_baru<T>()), baris_(std::move(baris)) {
  update_datagridrow(*records_);
}

template <class T>
void GridSource<T>::update_datagridrow(const std::vector<T>& records) {
  std::vector<BarisGrid> rows;
  rows.reserve(records.size());
  for (const auto& r : records) rows.push_back(baris_(r));
  rows_ = std::move(rows);
}

extern template class GridSource<Pelanggan>;
extern template class GridSource<Supplier>;
extern template class GridSource<Kas>;
extern template class GridSource<Biaya>;
extern template class GridSource<Penjualan>;
