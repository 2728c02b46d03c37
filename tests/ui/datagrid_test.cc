// The data grid in a real window: a 5,000-row page filled in one go, header sort, paging, rows per
// page, ticking rows in multiple selection, a dragged column width reported once, the summary line,
// the budget rings and the loading and error layers.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cmath>
#include <iostream>

#include "global/datagrid/datagrid_view.h"
#include "global/theme_view.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

std::vector<KolomGrid> kolom() {
  const double nan = std::nan("");
  return {{"nama", "Nama\r\nBiaya", Rata::kiri, 200, nan},
          {"kode", "Kode Biaya", Rata::kiri, 150, nan},
          {"saldo", "Anggaran\r\nPerbulan", Rata::kanan, 120, nan},
          {"saldo_bulan_ini", "Realisasi\r\nBulan Ini", Rata::kanan, 150, nan}};
}

std::vector<BarisGrid> baris(int n) {
  std::vector<BarisGrid> rows;
  for (int i = 0; i < n; ++i) {
    const int persen = (i * 37) % 130;
    rows.push_back({{{"nama", "Biaya " + std::to_string(n - i)},
                     {"kode", "B" + std::to_string(10000 + i)},
                     {"saldo", std::to_string((i % 7) * 1000), JenisSel::teks, Rata::kanan},
                     {"saldo_bulan_ini", std::to_string(persen * 10), JenisSel::cincin, Rata::kanan, persen}},
                    i == 1});
  }
  return rows;
}

struct GridWindow : Gtk::Window {
  DataGrid grid;
  GridWindow() {
    set_default_size(900, 600);
    add(grid);
    grid.set_columns(kolom());
    show_all();
  }
};

// The window as the display shows it (the tree view's column headers included).
void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(std::chrono::milliseconds(100));
  auto shot = Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height());
  shot->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

std::string first_shown_code(DataGrid& g) {
  auto model = g.view().get_model();
  auto it = model->children().begin();
  int row;
  it->get_value(0, row);
  return g.rows()[std::size_t(row)].cells[1].value;
}

TEST(DataGrid, FiveThousandRowsFillQuicklyAndSortByHeader) {
  applyTheme("dark");
  GridWindow win;
  const auto start = std::chrono::steady_clock::now();
  win.grid.set_rows(baris(5000));
  vrtest::wait_until_drawn(win);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(ms.count(), 1500) << "filling and drawing 5,000 rows";
  std::cout << "5,000 rows filled and drawn in " << ms.count() << " ms" << std::endl;
  EXPECT_EQ(win.grid.view().get_model()->children().size(), 5000u);

  win.grid.view().get_column(1)->clicked();  // a tap on "Nama Biaya": "Biaya 1" ... by text
  EXPECT_EQ(first_shown_code(win.grid), "B14999");
  win.grid.view().get_column(1)->clicked();  // again: the other way round
  EXPECT_EQ(first_shown_code(win.grid), "B14001");  // "Biaya 999"
  win.grid.set_selected_index(3);
  win.grid.sort_by(2, false);  // amounts as numbers, largest first; the selection follows its row
  EXPECT_EQ(win.grid.rows()[std::size_t(win.grid.selected_index())].cells[1].value, "B10003");
  EXPECT_EQ(first_shown_code(win.grid), "B10006");
  vrtest::pump(std::chrono::milliseconds(600));  // rings filled
  snap(win, "datagrid_5000_rows");
}

TEST(DataGrid, PagerOffersPagesAndRowsPerPage) {
  GridWindow win;
  win.grid.set_rows(baris(10));
  std::vector<int> pages, sizes;
  win.grid.signal_page_chosen().connect([&](int p) { pages.push_back(p); });
  win.grid.signal_rows_per_page_chosen().connect([&](int n) { sizes.push_back(n); });

  win.grid.set_pager(1, 1, 100);
  vrtest::wait_until_drawn(win);
  EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.label = "1"}), nullptr) << "one page: no pager";

  win.grid.set_pager(3, 2, 100);
  vrtest::pump(std::chrono::milliseconds(50));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "3"})));
  auto* per_page = vrtest::find<Gtk::ComboBoxText>(win, {.name = "rows-per-page"});
  ASSERT_NE(per_page, nullptr);
  EXPECT_EQ(per_page->get_active_text(), "100 Per Page");
  per_page->set_active_id("5000");
  EXPECT_EQ(pages, std::vector<int>{3});
  EXPECT_EQ(sizes, std::vector<int>{5000});
  EXPECT_TRUE(vrtest::find<Gtk::Button>(win, {.label = "2"})->get_style_context()->has_class("datagrid-page-current"));
  snap(win, "datagrid_pager");
}

TEST(DataGrid, MultipleSelectionKeepsTheOrderOfTicks) {
  GridWindow win;
  win.grid.set_rows(baris(6));
  vrtest::wait_until_drawn(win);
  win.grid.set_multi_select(true);
  auto& view = win.grid.view();
  for (int p : {4, 1, 2, 1}) view.row_activated(Gtk::TreeModel::Path(std::to_string(p)), *view.get_column(1));
  EXPECT_EQ(win.grid.selected_rows(), (std::vector<std::size_t>{4, 2}));
  EXPECT_EQ(view.get_selection()->count_selected_rows(), 2);
  snap(win, "datagrid_multi_select");
  win.grid.set_multi_select(false);
  EXPECT_TRUE(win.grid.selected_rows().empty());
}

TEST(DataGrid, DraggedWidthIsReportedOnceAndKeptOnRebuild) {
  GridWindow win;
  win.grid.set_rows(baris(20));
  vrtest::wait_until_drawn(win);
  std::vector<std::pair<std::string, int>> reports;
  win.grid.signal_column_resized().connect([&](std::string n, int w) { reports.push_back({n, w}); });
  auto* col = win.grid.view().get_column(1);  // "nama" (0 is the tick column)
  for (int w : {260, 280, 300}) col->set_fixed_width(w);  // the steps of one drag
  vrtest::run_until([&] { return !reports.empty(); });
  vrtest::pump(std::chrono::milliseconds(250));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (std::pair<std::string, int>{"nama", 300}));

  auto cols = kolom();
  cols[0].width = 300;
  win.grid.set_columns(cols);
  win.grid.set_rows(baris(20));
  EXPECT_EQ(win.grid.view().get_column(1)->get_fixed_width(), 300);
  EXPECT_EQ(win.grid.view().get_column(2)->get_fixed_width() >= 150, true);
  vrtest::pump(std::chrono::milliseconds(250));
  EXPECT_EQ(reports.size(), 1u) << "widths set by the program are not reported";
}

TEST(DataGrid, SummaryLoadingAndErrorLayers) {
  GridWindow win;
  win.grid.set_rows(baris(3));
  win.grid.set_summary("Total Kas : 3");
  win.grid.set_loading(true);
  vrtest::wait_until_drawn(win);
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "Total Kas : 3"}), nullptr);
  EXPECT_NE(vrtest::find<Gtk::EventBox>(win, {.name = "datagrid-loading"}), nullptr);
  snap(win, "datagrid_loading");
  win.grid.set_loading(false);
  win.grid.set_summary("");
  win.grid.set_error("Can't connect to MySQL server");
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_EQ(vrtest::find<Gtk::EventBox>(win, {.name = "datagrid-loading"}), nullptr);
  EXPECT_EQ(vrtest::find<Gtk::Label>(win, {.label = "Total Kas : 3"}), nullptr);
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "Can't connect to MySQL server"}), nullptr);
  snap(win, "datagrid_error");
}

}  // namespace
