/*
 * Works out, without a widget, how rows are sorted, which texts to measure, how wide columns end
 * up and which rows are ticked. Rows are handled as indexes into the caller's vector, which stays
 * in its own order. Widths take two steps: column_width settles what each column wants, then
 * fit_widths squeezes those wishes into the visible space.
 */
#include "global/datagrid/datagrid.h"

#include <algorithm>
#include <cmath>

#include "global/global.h"

namespace datagrid {

namespace {
// A row with too few cells counts as holding an empty text there, so sorting and measuring accept
// it.
const std::string& text_at(const BarisGrid& row, std::size_t column) {
  static const std::string empty;
  return column < row.cells.size() ? row.cells[column].value : empty;
}
}  // namespace

std::vector<std::size_t> sort_order(const std::vector<BarisGrid>& rows, std::size_t column, Rata align,
                                    bool ascending) {
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (align == Rata::kanan) {
    std::vector<double> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      keys[i] = string_formatted_to_double(text_at(rows[i], column));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      // Descending swaps the operands instead of negating the result: equal keys must compare
      // false both ways, and they keep their row order.
      return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const auto& x = text_at(rows[a], column);
      const auto& y = text_at(rows[b], column);
      return ascending ? x < y : y < x;
    });
  }
  return order;
}

std::vector<std::size_t> widest_candidates(const std::vector<BarisGrid>& rows, std::size_t column,
                                           std::size_t count) {
  std::vector<std::size_t> best;  // kept sorted, longest first
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto len = text_at(rows[i], column).size();
    // Lengths are in bytes, and a tie keeps the earlier row. With count 2 and lengths 3, 7, 5 the
    // list grows to rows 1, 2, 0 and drops row 0.
    if (best.size() == count && len <= text_at(rows[best.back()], column).size()) continue;
    auto at = std::find_if(best.begin(), best.end(), [&](std::size_t j) {
      return text_at(rows[j], column).size() < len;
    });
    best.insert(at, i);
    if (best.size() > count) best.pop_back();
  }
  return best;
}

int column_width(const KolomGrid& column, int natural_width) {
  const int wanted = column.otomatis() ? natural_width : int(std::lround(column.width));
  return std::max(wanted, column.minimumWidth);
}

std::vector<int> fit_widths(const std::vector<KolomGrid>& columns, std::vector<int> widths, int visible,
                            const std::vector<int>& caption) {
  const std::size_t n = std::min(columns.size(), widths.size());
  std::size_t end = 0;  // one past the last column kept in view
  for (std::size_t i = 0; i < n; ++i)
    if (columns[i].lebar == Lebar::tampak && widths[i] > 0) end = i + 1;
  // With no such column, end stays 0 and no width changes.
  int excess = -visible;
  for (std::size_t i = 0; i < end; ++i) excess += widths[i];
  auto gives_way = [&](std::size_t i) {
    const int least = std::max(lentur_least, i < caption.size() ? caption[i] : 0);
    return columns[i].lebar == Lebar::lentur && columns[i].otomatis() && widths[i] > least;
  };
  // a pixel at a time from the widest: the columns that give way end as even as they can
  for (; excess > 0; --excess) {
    // Widths 200 and 150 before a fixed 100, in 380 pixels, are 70 over: the first loses 50, then
    // both fall in turn to 140.
    std::size_t widest = end;
    for (std::size_t i = 0; i < end; ++i)
      if (gives_way(i) && (widest == end || widths[i] > widths[widest])) widest = i;
    if (widest == end) break;
    --widths[widest];
  }
  return widths;
}

std::string rows_per_page_caption(int rows) { return std::to_string(rows) + " Per Page"; }

void TickOrder::toggle(std::size_t row) { set(row, !ticked(row)); }

void TickOrder::set(std::size_t row, bool on) {
  // Keeps each row in order_ at most once and ensures the erase below finds its row.
  if (ticked(row) == on) return;
  if (row >= on_.size()) on_.resize(row + 1);
  on_[row] = on;
  if (on)
    order_.push_back(row);
  else
    order_.erase(std::find(order_.begin(), order_.end(), row));
}

}  // namespace datagrid
