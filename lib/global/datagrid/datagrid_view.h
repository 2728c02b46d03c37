// The data grid of the paged lists: a tree view over a flat model that holds only row numbers
// (the cells are drawn straight from the rows), so a page of 5,000 rows fills in one go. Around it:
// the loading layer and the red error box over the rows, the summary line below them and the
// pager (page buttons and rows per page) below that.
//
//   DataGrid grid;
//   grid.set_columns(columns);               // again after a width change: only widths move
//   grid.set_rows(rows, look);               // a new page; clears sorting and selection
//   grid.signal_column_resized().connect(...);   // the user let go of a column edge
//
// Row numbers handed out and taken (selected_index, selected_rows, long press) are positions in
// the rows given to set_rows, whatever order a header tap has put them in.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/treeview.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "global/datagrid/datagrid.h"


class DataGrid : public Gtk::Box {
 public:
  DataGrid();
  ~DataGrid() override;

  void set_columns(const std::vector<KolomGrid>& columns);
  void set_rows(std::vector<BarisGrid> rows);
  const std::vector<BarisGrid>& rows() const { return rows_; }
  const std::vector<KolomGrid>& columns() const { return columns_; }

  // Summary line below the rows; hidden while empty.
  void set_summary(const std::string& text);
  // Translucent layer with a spinner over the rows.
  void set_loading(bool loading);
  // Red box with the text over the rows; "" removes it.
  void set_error(const std::string& text);
  // Page buttons and the rows-per-page choice, shown only from two pages on. The strip scrolls so
  // that the current page's button is in view.
  void set_pager(int page_count, int page, int rows_per_page);

  // Multiple selection: a tick column in front; the ticked rows are the selection.
  void set_multi_select(bool on);
  bool multi_select() const { return multi_; }

  int selected_index() const;  // -1: none
  void set_selected_index(int row);
  std::vector<std::size_t> selected_rows() const;  // in the order they were chosen
  void clear_selection();
  void grab_grid_focus();

  // Sorts the shown rows by a column, as a tap on its header does.
  void sort_by(std::size_t column, bool ascending);

  Gtk::TreeView& view() { return view_; }

  sigc::signal<void(std::string, int)>& signal_column_resized() { return column_resized_; }
  sigc::signal<void(int)>& signal_page_chosen() { return page_chosen_; }
  sigc::signal<void(int)>& signal_rows_per_page_chosen() { return rows_per_page_chosen_; }
  sigc::signal<void(int)>& signal_long_press() { return long_press_; }
  // A right click on a row: the row, the column name of the cell under the pointer ("" for the
  // tick column) and the event time (for popping a menu up). The row is selected first.
  sigc::signal<void(int, std::string, guint32)>& signal_row_menu() { return row_menu_; }
  // What a right click at (x, y) of the rows' window does; false when no row is there.
  bool row_menu_at(double x, double y, guint32 time);

 private:
  struct Model : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<int> index;
    Gtk::TreeModelColumn<bool> ticked;
    Model() { add(index), add(ticked); }
  };
  struct Renderers;

  void build_columns();
  void apply_widths();
  // Sets the columns' widths from the wanted ones, fitted to the grid's width (datagrid::fit_widths).
  void fit_to_view();
  void fill_model();
  void draw_cell(const Gtk::TreeModel::iterator& it, std::size_t col);
  void header_tapped(std::size_t col);
  void width_dragged(std::size_t col);
  void tick(const Gtk::TreeModel::Path& path);
  void tick_all();
  void mark_ticked_rows();
  void long_pressed(double x, double y);
  int index_at(const Gtk::TreeModel::Path& path) const;
  Gtk::Button* page_button(int page) const;
  void show_current_page();
  void build_pages_in_view();
  Gtk::TreeModel::Path path_of(int row) const;

  std::vector<KolomGrid> columns_;
  std::vector<BarisGrid> rows_;
  std::vector<std::size_t> shown_;  // display position -> row
  std::vector<int> position_;       // row -> display position
  std::vector<std::unique_ptr<Renderers>> renderers_;
  std::vector<sigc::connection> width_watch_;
  sigc::connection width_settle_;
  bool applying_widths_ = false;
  int least_width(std::size_t col) const;    // the narrowest the column's values allow
  // what the column's header needs to show its caption whole with `margin` on each side of it
  int caption_width(std::size_t col, int margin) const;
  std::vector<int> auto_widths_;  // by column: the measured width of an automatic one, 0 unmeasured
  std::vector<int> wanted_widths_;  // by column, before fitting to the grid's width; 0 hidden
  int fitted_to_ = -1;              // the grid's width the columns were last fitted to
  sigc::connection refit_;
  int sort_column_ = -1;
  bool sort_ascending_ = true;
  bool multi_ = false;
  bool marking_ = false;  // the grid itself changes the highlight to follow the ticks
  datagrid::TickOrder ticks_;
  int last_ticked_ = -1;
  std::chrono::steady_clock::time_point filled_at_;
  sigc::connection ring_anim_;

  Model model_;
  Glib::RefPtr<Gtk::ListStore> store_;
  Gtk::Overlay overlay_;
  Gtk::ScrolledWindow scroll_;
  Gtk::TreeView view_;
  Gtk::TreeViewColumn tick_column_;
  Gtk::CellRendererToggle tick_renderer_;
  Gtk::EventBox loading_;
  Gtk::Spinner spinner_;
  Gtk::EventBox error_box_;
  Gtk::Label error_label_;
  Gtk::Label summary_;
  Gtk::Box pager_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::ScrolledWindow pages_scroll_;
  Gtk::Layout pages_;
  Gtk::Label per_page_label_;
  Gtk::ComboBoxText per_page_;
  std::vector<Gtk::Button*> page_buttons_;  // the button for page n at n - 1, null until first in view
  int page_button_width_ = 0;
  int page_ = -1;
  bool scroll_to_page_ = false;  // the strip's next layout brings the current page's button into view
  bool setting_pager_ = false;
  Glib::RefPtr<Gtk::GestureLongPress> long_press_gesture_;

  sigc::signal<void(std::string, int)> column_resized_;
  sigc::signal<void(int)> page_chosen_;
  sigc::signal<void(int)> rows_per_page_chosen_;
  sigc::signal<void(int)> long_press_;
  sigc::signal<void(int, std::string, guint32)> row_menu_;
};
