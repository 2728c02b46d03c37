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

// A click of the first button on a row's cell, through the toolkit's event handling: the pointer
// comes over the row, then presses and lets go.
void click_row(Gtk::TreeView& view, int position, int column = 1) {
  Gdk::Rectangle cell;
  view.get_cell_area(Gtk::TreeModel::Path(std::to_string(position)), *view.get_column(column), cell);
  auto pointer = view.get_display()->get_default_seat()->get_pointer();
  for (GdkEventType type : {GDK_MOTION_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* e = gdk_event_new(type);
    const double x = cell.get_x() + cell.get_width() / 2.0, y = cell.get_y() + cell.get_height() / 2.0;
    if (type == GDK_MOTION_NOTIFY) {
      e->motion.window = GDK_WINDOW(g_object_ref(view.get_bin_window()->gobj()));
      e->motion.x = x, e->motion.y = y;
    } else {
      e->button.window = GDK_WINDOW(g_object_ref(view.get_bin_window()->gobj()));
      e->button.x = x, e->button.y = y;
      e->button.button = 1;
      if (type == GDK_BUTTON_RELEASE) e->button.state = GDK_BUTTON1_MASK;
    }
    gdk_event_set_device(e, pointer->gobj());
    gdk_event_set_source_device(e, pointer->gobj());
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
  vrtest::pump(std::chrono::milliseconds(20));
}

// The rows (as given to set_rows) the view shows highlighted.
std::vector<std::size_t> highlighted(DataGrid& g) {
  std::vector<std::size_t> rows;
  for (auto& path : g.view().get_selection()->get_selected_rows()) {
    int row;
    g.view().get_model()->get_iter(path)->get_value(0, row);
    rows.push_back(std::size_t(row));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::size_t> sorted(std::vector<std::size_t> v) {
  std::sort(v.begin(), v.end());
  return v;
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
  // ... which now stands some 2,000 rows down, while the list is still seen from its first row
  vrtest::pump(std::chrono::milliseconds(100));
  Gtk::TreeModel::Path first, last;
  ASSERT_TRUE(win.grid.view().get_visible_range(first, last));
  EXPECT_EQ(first.to_string(), "0");
  vrtest::pump(std::chrono::milliseconds(600));  // rings filled
  snap(win, "datagrid_5000_rows");
}

// The page buttons the strip shows whole, left to right, and the labels of those marked current
// (shown or not).
struct Strip {
  std::vector<std::string> labels;
  std::vector<std::string> current;
};
Strip page_strip(Gtk::Window& win) {
  Strip strip;
  std::vector<std::pair<int, std::string>> shown;
  for (GtkWidget* w : vrtest::find_all(GTK_WIDGET(win.gobj()), {.type = GTK_TYPE_BUTTON})) {
    auto* b = Glib::wrap(GTK_BUTTON(w));
    if (!b->get_style_context()->has_class("datagrid-page")) continue;
    if (b->get_style_context()->has_class("datagrid-page-current")) strip.current.push_back(b->get_label());
    auto* area = b->get_ancestor(GTK_TYPE_SCROLLED_WINDOW);
    int x = 0, y = 0;
    if (area && b->get_mapped() && b->translate_coordinates(*area, 0, 0, x, y) && x >= 0 &&
        x + b->get_allocated_width() <= area->get_allocated_width())
      shown.emplace_back(x, b->get_label());
  }
  std::sort(shown.begin(), shown.end());
  for (auto& [x, label] : shown) strip.labels.push_back(label);
  return strip;
}

// Whether the labels are page numbers one after the other.
bool consecutive(const std::vector<std::string>& labels) {
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i] != std::to_string(std::stoi(labels[0]) + int(i))) return false;
  return true;
}

TEST(DataGrid, PagerOffersPagesAndRowsPerPage) {
  applyTheme("light");  // the page numbers in the picture stand on the theme's background
  GridWindow win;
  win.grid.set_rows(baris(10));
  std::vector<int> pages, sizes;
  win.grid.signal_page_chosen().connect([&](int p) { pages.push_back(p); });
  win.grid.signal_rows_per_page_chosen().connect([&](int n) { sizes.push_back(n); });

  win.grid.set_pager(3, 2, 100);
  vrtest::wait_until_drawn(win);
  EXPECT_EQ(page_strip(win).labels, (std::vector<std::string>{"1", "2", "3"}));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "3"})));
  auto* per_page = vrtest::find<Gtk::ComboBoxText>(win, {.name = "rows-per-page"});
  ASSERT_NE(per_page, nullptr);
  EXPECT_EQ(per_page->get_active_text(), "100 Per Page");
  per_page->set_active_id("5000");
  EXPECT_EQ(pages, std::vector<int>{3});
  EXPECT_EQ(sizes, std::vector<int>{5000});
  EXPECT_TRUE(vrtest::find<Gtk::Button>(win, {.label = "2"})->get_style_context()->has_class("datagrid-page-current"));
  snap(win, "datagrid_pager");

  // a list that fits one page has neither page buttons nor a size to choose, whatever size fits it
  for (int rows_per_page : {100, 5000}) {
    win.grid.set_pager(1, 1, rows_per_page);
    vrtest::pump(std::chrono::milliseconds(50));
    EXPECT_TRUE(page_strip(win).labels.empty()) << rows_per_page;
    EXPECT_EQ(vrtest::find<Gtk::ComboBoxText>(win, {.name = "rows-per-page"}), nullptr) << rows_per_page;
  }
  // ... until it no longer fits
  win.grid.set_pager(2, 1, 10);
  vrtest::pump(std::chrono::milliseconds(50));
  per_page = vrtest::find<Gtk::ComboBoxText>(win, {.name = "rows-per-page"});
  ASSERT_NE(per_page, nullptr);
  EXPECT_EQ(per_page->get_active_text(), "10 Per Page");
}

TEST(DataGrid, LongPageStripKeepsTheCurrentPageInView) {
  applyTheme("light");
  GridWindow win;
  win.grid.set_rows(baris(10));
  vrtest::wait_until_drawn(win);
  std::vector<int> pages;
  win.grid.signal_page_chosen().connect([&](int p) { pages.push_back(p); });

  const auto start = std::chrono::steady_clock::now();
  win.grid.set_pager(1000, 1000, 10);
  vrtest::wait_until_drawn(win);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(ms.count(), 200) << "a strip of 1,000 pages";
  std::cout << "1,000-page strip shown in " << ms.count() << " ms" << std::endl;

  // the last page, not the first, shows after loading it, at the strip's end
  Strip strip = page_strip(win);
  EXPECT_EQ(strip.current, std::vector<std::string>{"1000"});
  ASSERT_GE(strip.labels.size(), 10u);
  EXPECT_EQ(strip.labels.back(), "1000");
  EXPECT_TRUE(consecutive(strip.labels));
  snap(win, "datagrid_pager_long");

  // each later load brings its page into view: back to the start, into the middle, next door
  for (int page : {1, 500, 499}) {
    win.grid.set_pager(1000, page, 10);
    vrtest::wait_until_drawn(win);  // laid out, scrolled and drawn
    strip = page_strip(win);
    EXPECT_EQ(strip.current, std::vector<std::string>{std::to_string(page)});
    EXPECT_EQ(std::count(strip.labels.begin(), strip.labels.end(), std::to_string(page)), 1) << page;
    EXPECT_TRUE(consecutive(strip.labels)) << page;
  }

  // scrolled by hand, the strip shows the pages there, each a button that opens its page
  auto* area = dynamic_cast<Gtk::ScrolledWindow*>(
      vrtest::find<Gtk::Button>(win, {.label = "499"})->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  ASSERT_NE(area, nullptr);
  area->get_hadjustment()->set_value(area->get_hadjustment()->get_upper() / 4);
  vrtest::wait_until_drawn(win);  // laid out, scrolled and drawn
  strip = page_strip(win);
  ASSERT_GE(strip.labels.size(), 10u);
  EXPECT_TRUE(consecutive(strip.labels));
  EXPECT_NEAR(std::stoi(strip.labels[0]), 250, 15);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = strip.labels[2]})));
  EXPECT_EQ(pages, std::vector<int>{std::stoi(strip.labels[2])});

  // a shorter list ends at its own last page
  win.grid.set_pager(120, 120, 10);
  vrtest::wait_until_drawn(win);  // laid out, scrolled and drawn
  strip = page_strip(win);
  EXPECT_EQ(strip.current, std::vector<std::string>{"120"});
  ASSERT_FALSE(strip.labels.empty());
  EXPECT_EQ(strip.labels.back(), "120");
  EXPECT_TRUE(consecutive(strip.labels));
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

TEST(DataGrid, InMultipleSelectionTheHighlightedRowsAreTheTickedRows) {
  GridWindow win;
  win.grid.set_rows(baris(6));
  vrtest::wait_until_drawn(win);
  win.grid.set_multi_select(true);
  auto& view = win.grid.view();
  for (int p : {3, 0, 5, 0}) click_row(view, p);  // clicks on the rows' text, not on the boxes
  click_row(view, 1, 0);                          // and one on a box
  EXPECT_EQ(win.grid.selected_rows(), (std::vector<std::size_t>{3, 5, 1}));
  EXPECT_EQ(highlighted(win.grid), (std::vector<std::size_t>{1, 3, 5}));

  // keys that move or select in a plain list change neither
  vrtest::send_key(view, GDK_KEY_Down);
  vrtest::send_key(view, GDK_KEY_Down, GDK_SHIFT_MASK);
  vrtest::send_key(view, GDK_KEY_a, GDK_CONTROL_MASK);
  vrtest::pump(std::chrono::milliseconds(20));
  EXPECT_EQ(win.grid.selected_rows(), (std::vector<std::size_t>{3, 5, 1}));
  EXPECT_EQ(highlighted(win.grid), (std::vector<std::size_t>{1, 3, 5}));

  win.grid.view().get_column(1)->clicked();  // a header sort rebuilds the shown order
  EXPECT_EQ(highlighted(win.grid), (std::vector<std::size_t>{1, 3, 5}));
  snap(win, "datagrid_multi_select_clicked");

  win.grid.view().get_column(0)->clicked();  // the header box: all, then none
  EXPECT_EQ(sorted(win.grid.selected_rows()), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(highlighted(win.grid), sorted(win.grid.selected_rows()));
  win.grid.view().get_column(0)->clicked();
  EXPECT_TRUE(win.grid.selected_rows().empty());
  EXPECT_TRUE(highlighted(win.grid).empty());
}

TEST(DataGrid, AutomaticWidthsStayWhenTheNextPageHoldsLongerValues) {
  GridWindow win;
  win.grid.set_rows(baris(20));
  vrtest::wait_until_drawn(win);
  auto widths = [&] {
    std::vector<int> w;
    for (int c = 1; c <= 4; ++c) w.push_back(win.grid.view().get_column(c)->get_fixed_width());
    return w;
  };
  const auto before = widths();
  auto longer = baris(20);
  longer[5].cells[0].value = "Biaya perjalanan dinas ke kantor cabang luar kota";
  longer[6].cells[2].value = "1,234,567,890";
  win.grid.set_rows(longer);
  win.grid.set_columns(kolom());  // as a list does on every refresh
  EXPECT_EQ(widths(), before);

  auto other = kolom();  // another list's columns fit its own values
  other.pop_back();
  win.grid.set_columns(other);
  win.grid.set_rows(longer);
  EXPECT_GT(win.grid.view().get_column(1)->get_fixed_width(), before[0]);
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
