// The data grid's bookkeeping that needs no toolkit: the order of rows after a header tap, which
// values decide an automatic column width, the pager's choices and the order in which rows were
// ticked. The widget (datagrid_view.h) draws the columns and rows of the list engine with them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "global/kolom_grid.h"

namespace datagrid {

// Row order after a header tap on `column`: a stable sort of the row indexes by that column's
// text. Right-aligned columns hold amounts and compare as numbers.
std::vector<std::size_t> sort_order(const std::vector<BarisGrid>& rows, std::size_t column,
                                    Rata align, bool ascending);

// The indexes of the (at most `count`) longest texts in `column`, longest first: the values an
// automatic width has to fit. Measuring only these keeps a 5,000-row page quick.
std::vector<std::size_t> widest_candidates(const std::vector<BarisGrid>& rows, std::size_t column,
                                           std::size_t count = 4);

// The width a column is drawn at, given the width its widest value needs.
int column_width(const KolomGrid& column, int natural_width);

// The narrowest a `lentur` column gives way to: a few letters and the ellipsis.
inline constexpr int lentur_least = 80;

// The widths (0: a hidden column) that bring the columns up to the last `tampak` one inside
// `visible` pixels: the automatic `lentur` columns before it give way, the widest first, down to
// `lentur_least` or the width their caption needs (`caption`, by column; none: no caption wider),
// whichever is more. A width the user has set, and every other column, stays as it is; when even
// that is not enough the last `tampak` column still ends past the edge.
std::vector<int> fit_widths(const std::vector<KolomGrid>& columns, std::vector<int> widths, int visible,
                            const std::vector<int>& caption = {});

// Pager.
inline constexpr int rows_per_page_choices[] = {10, 100, 500, 1000, 2000, 3000, 5000};
std::string rows_per_page_caption(int rows);  // "100 Per Page"
// The page buttons and the rows-per-page choice show from two pages on.
inline bool pager_shown(int page_count) { return page_count >= 2; }

// Ticked rows in the order they were ticked.
class TickOrder {
 public:
  void toggle(std::size_t row);
  void set(std::size_t row, bool ticked);
  bool ticked(std::size_t row) const { return row < on_.size() && on_[row]; }
  void clear() { order_.clear(), on_.clear(); }
  const std::vector<std::size_t>& rows() const { return order_; }

 private:
  std::vector<std::size_t> order_;
  std::vector<bool> on_;  // by row: ticking all of a 5,000-row page stays linear
};

}  // namespace datagrid
