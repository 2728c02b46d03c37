#include "global/datagrid/datagrid_view.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "global/color_constants.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double ring_radius = 20, ring_line = 5, ring_gap = 5;
constexpr int ring_fill_ms = 500;
constexpr int strip_height = 50, page_button_least = 32, page_gap = 4;
// a column header's room on each side of its caption, and the least it keeps in a column that gives way
constexpr int header_margin = 16, header_margin_least = 4;

void set_rgba(Cairo::RefPtr<Cairo::Context> cr, uint32_t argb) {
  cr->set_source_rgba(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                      (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

uint32_t ring_colour(WarnaCincin warna) {
  switch (warna) {
    case WarnaCincin::hijau: return 0xFF4CAF50;
    case WarnaCincin::kuning: return 0xFFFFEB3B;
    case WarnaCincin::oranye: return 0xFFFF9800;
    case WarnaCincin::merah: return 0xFFF44336;
  }
  return 0xFF4CAF50;
}

std::string caption_lines(std::string caption) {
  for (std::size_t at; (at = caption.find("\r\n")) != std::string::npos;) caption.erase(at, 1);  // the CR
  return caption;
}

// The marks in front of a cell's text ("Lunas", waiting, size and colour...), as drawn.
Glib::RefPtr<Pango::Layout> layout_tanda(Gtk::Widget& widget, const std::string& tanda) {
  auto marks = widget.create_pango_layout("");
  marks->set_markup("<span font_family=\"Material Icons\" size=\"large\" letter_spacing=\"3072\">" +
                    Glib::Markup::escape_text(tanda) + "</span>");
  return marks;
}

}  // namespace

// Draws one cell of a list: one line of text cut with an ellipsis, a read-only checkbox, or an
// amount followed by the budget ring. The column's data function sets `cell` (and the ring's
// opening progress) just before each cell is measured or drawn.
class DataGridCellRenderer : public Gtk::CellRenderer {
 public:
  SelGrid cell;
  double progress = 1;  // of the ring's opening fill, 0..1
  bool ring_column = false;

  DataGridCellRenderer() { property_xpad() = 16; }

 protected:
  int row_height() const { return ring_column ? int(2 * (ring_radius + ring_line)) + 6 : 30; }

  void get_preferred_width_vfunc(Gtk::Widget&, int& minimum, int& natural) const override {
    minimum = natural = 2 * property_xpad();
  }
  void get_preferred_height_vfunc(Gtk::Widget&, int& minimum, int& natural) const override {
    minimum = natural = row_height();
  }

  void render_vfunc(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::Widget& widget,
                    const Gdk::Rectangle&, const Gdk::Rectangle& area,
                    Gtk::CellRendererState flags) override {
    auto style = widget.get_style_context();
    const auto state = (flags & Gtk::CELL_RENDERER_SELECTED) ? Gtk::STATE_FLAG_SELECTED : Gtk::STATE_FLAG_NORMAL;
    const int xpad = property_xpad();
    const double cy = area.get_y() + area.get_height() / 2.0;
    if (cell.jenis == JenisSel::centang) {
      // a read-only box, ticked unless the text is "False"
      auto colour = style->get_color(state);
      cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha());
      const double x = area.get_x() + xpad + 0.5, y = std::floor(cy - 8) + 0.5;
      cr->set_line_width(1.5);
      cr->rectangle(x, y, 15, 15);
      cr->stroke();
      if (cell.value != "False") {
        cr->set_line_width(2);
        cr->move_to(x + 3.5, y + 7.5);
        cr->line_to(x + 6.5, y + 11);
        cr->line_to(x + 12, y + 4);
        cr->stroke();
      }
      return;
    }
    double text_right = area.get_x() + area.get_width() - xpad;
    const double ring_w = 2 * (ring_radius + ring_line);
    if (cell.jenis == JenisSel::cincin) text_right -= ring_w + ring_gap;

    double text_x = area.get_x() + xpad;
    if (!cell.tanda.empty()) {
      auto marks = layout_tanda(widget, cell.tanda);
      int mw, mh;
      marks->get_pixel_size(mw, mh);
      if (cell.warna_tanda == WarnaTanda::hijau)
        cr->set_source_rgba(0.18, 0.70, 0.29, 1.0);
      else
        cr->set_source_rgba(1.0, 0.70, 0.0, 1.0);
      cr->move_to(text_x, cy - mh / 2.0);
      marks->show_in_cairo_context(cr);
      text_x += mw + 3;
    }
    auto layout = widget.create_pango_layout(cell.value);
    layout->set_width(int(std::max(0.0, text_right - text_x) * PANGO_SCALE));
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    layout->set_single_paragraph_mode(true);
    layout->set_alignment(cell.rata == Rata::kanan ? Pango::ALIGN_RIGHT : Pango::ALIGN_LEFT);
    int w, h;
    layout->get_pixel_size(w, h);
    auto colour = style->get_color(state);
    cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha());
    cr->move_to(text_x, cy - h / 2.0);
    layout->show_in_cairo_context(cr);
    if (cell.jenis != JenisSel::cincin) return;

    // the track, then the spent share from the top, clockwise
    const double cx = text_right + ring_gap + ring_w / 2;
    cr->begin_new_path();
    cr->set_line_width(ring_line);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    set_rgba(cr, 0xFF9E9E9E);
    cr->arc(cx, cy, ring_radius, 0, 2 * M_PI);
    cr->stroke();
    const double share = cell.isi_cincin() * progress;
    if (share > 0) {
      set_rgba(cr, ring_colour(cell.warna_cincin()));
      cr->arc(cx, cy, ring_radius, -M_PI / 2, -M_PI / 2 + share * 2 * M_PI);
      cr->stroke();
    }
    auto centre = widget.create_pango_layout(std::to_string(cell.persen) + "%");
    Pango::FontDescription font("Ubuntu");
    font.set_absolute_size(10 * PANGO_SCALE);
    font.set_weight(Pango::Weight(600));
    centre->set_font_description(font);
    centre->get_pixel_size(w, h);
    cr->set_source_rgb(1, 1, 1);
    cr->move_to(cx - w / 2.0, cy - h / 2.0);
    centre->show_in_cairo_context(cr);
  }
};

struct DataGrid::Renderers {
  Gtk::TreeViewColumn column;
  Gtk::Label header;
  DataGridCellRenderer cell;
};

DataGrid::DataGrid() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  store_ = Gtk::ListStore::create(model_);
  view_.set_enable_search(false);
  view_.set_grid_lines(Gtk::TREE_VIEW_GRID_LINES_HORIZONTAL);
  view_.set_headers_clickable(true);
  view_.set_name("datagrid");
  view_.set_model(store_);

  tick_column_.set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  tick_column_.set_fixed_width(50);
  tick_column_.set_clickable(true);
  auto* all = Gtk::make_managed<Gtk::CheckButton>();
  all->show();
  tick_column_.set_widget(*all);
  // a row is ticked by activating it (a click in multiple selection, Enter), the box included
  tick_renderer_.set_activatable(false);
  tick_column_.pack_start(tick_renderer_, false);
  tick_column_.add_attribute(tick_renderer_.property_active(), model_.ticked);
  tick_column_.set_visible(false);
  tick_column_.signal_clicked().connect([this] { tick_all(); });
  view_.append_column(tick_column_);
  // In multiple selection the highlighted rows are the ticked rows: the view's own ways of changing
  // the selection (a click, arrows, Ctrl+A) are refused and only the ticks change it.
  view_.get_selection()->set_select_function(
      [this](const Glib::RefPtr<Gtk::TreeModel>&, const Gtk::TreeModel::Path&, bool) {
        return !multi_ || marking_;
      });

  view_.signal_row_activated().connect([this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
    if (multi_) tick(path);
  });

  view_.signal_button_press_event().connect(
      [this](GdkEventButton* e) {
        if (e->type != GDK_BUTTON_PRESS || e->button != 3) return false;
        return row_menu_at(e->x, e->y, e->time);
      },
      false);

  long_press_gesture_ = Gtk::GestureLongPress::create(view_);
  long_press_gesture_->signal_pressed().connect([this](double x, double y) { long_pressed(x, y); });

  // A narrower or wider grid fits its columns again, once the allocation is over.
  view_.signal_size_allocate().connect(
      [this](Gtk::Allocation& a) {
        if (a.get_width() == fitted_to_ || refit_.connected()) return;
        refit_ = Glib::signal_idle().connect([this] {
          fit_to_view();
          return false;
        });
      },
      true);

  scroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  scroll_.add(view_);
  overlay_.add(scroll_);
  overlay_.set_vexpand(true);

  loading_.get_style_context()->add_class("datagrid-loading");
  loading_.set_name("datagrid-loading");
  spinner_.set_size_request(48, 48);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  loading_.add(spinner_);
  loading_.set_no_show_all(true);
  overlay_.add_overlay(loading_);

  error_box_.get_style_context()->add_class("datagrid-error");
  error_box_.set_name("datagrid-error");
  error_box_.set_halign(Gtk::ALIGN_CENTER);
  error_box_.set_valign(Gtk::ALIGN_CENTER);
  error_label_.set_line_wrap(true);
  error_label_.set_max_width_chars(60);
  error_label_.set_margin_start(24);
  error_label_.set_margin_end(24);
  error_label_.set_margin_top(16);
  error_label_.set_margin_bottom(16);
  error_box_.add(error_label_);
  error_box_.set_no_show_all(true);
  overlay_.add_overlay(error_box_);
  pack_start(overlay_, true, true);

  summary_.set_xalign(0);
  summary_.set_ellipsize(Pango::ELLIPSIZE_END);
  summary_.get_style_context()->add_class("datagrid-summary");
  summary_.set_name("datagrid-summary");
  summary_.set_no_show_all(true);
  pack_start(summary_, false, false);

  pages_scroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  pages_scroll_.set_size_request(500, strip_height);
  pages_.signal_size_allocate().connect([this](Gtk::Allocation&) { show_current_page(); }, true);
  pages_scroll_.add(pages_);
  pages_scroll_.get_hadjustment()->signal_value_changed().connect([this] { build_pages_in_view(); });
  per_page_label_.set_text("Record per page");
  for (int n : datagrid::rows_per_page_choices)
    per_page_.append(std::to_string(n), datagrid::rows_per_page_caption(n));
  per_page_.set_size_request(130, -1);
  per_page_.set_valign(Gtk::ALIGN_CENTER);
  per_page_.set_name("rows-per-page");
  per_page_.signal_changed().connect([this] {
    if (setting_pager_) return;
    const auto id = per_page_.get_active_id();
    if (!id.empty()) rows_per_page_chosen_.emit(std::stoi(id));
  });
  pager_.set_halign(Gtk::ALIGN_END);
  pager_.set_spacing(8);
  pager_.set_margin_end(8);
  pager_.pack_start(pages_scroll_, false, false);
  pager_.pack_start(per_page_label_, false, false);
  pager_.pack_start(per_page_, false, false);
  pager_.show_all();
  pager_.set_no_show_all(true);
  pager_.hide();
  pack_start(pager_, false, false);
}

DataGrid::~DataGrid() {
  width_settle_.disconnect();
  refit_.disconnect();
  ring_anim_.disconnect();
  for (auto& c : width_watch_) c.disconnect();
}

void DataGrid::set_columns(const std::vector<KolomGrid>& columns) {
  const bool same_shape =
      columns.size() == columns_.size() &&
      std::equal(columns.begin(), columns.end(), columns_.begin(), [](auto& a, auto& b) {
        return a.columnName == b.columnName && a.label == b.label && a.alignment == b.alignment &&
               a.minimumWidth == b.minimumWidth;
      });
  columns_ = columns;
  if (same_shape && !renderers_.empty()) {
    apply_widths();
    return;
  }
  build_columns();
  apply_widths();
}

void DataGrid::build_columns() {
  auto_widths_.clear();  // another list: its columns fit its own values
  for (auto& c : width_watch_) c.disconnect();
  width_watch_.clear();
  for (auto& r : renderers_) view_.remove_column(r->column);
  renderers_.clear();
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const auto& col = columns_[i];
    auto r = std::make_unique<Renderers>();
    const bool right = col.alignment == Rata::kanan;
    r->header.set_text(caption_lines(col.label));
    r->header.set_justify(right ? Gtk::JUSTIFY_RIGHT : Gtk::JUSTIFY_LEFT);
    r->header.set_xalign(right ? 1 : 0);
    r->header.set_ellipsize(Pango::ELLIPSIZE_END);
    r->header.set_margin_start(header_margin);
    r->header.set_margin_end(header_margin);
    Pango::AttrList attrs;
    auto family = Pango::Attribute::create_attr_family("Ubuntu");
    auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_NORMAL);
    attrs.insert(family);
    attrs.insert(weight);
    r->header.set_attributes(attrs);
    r->header.show();
    r->column.set_widget(r->header);
    r->column.set_alignment(right ? 1.0f : 0.0f);
    r->column.set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    r->column.set_resizable(true);
    r->column.set_clickable(true);
    r->column.pack_start(r->cell, true);
    r->column.set_cell_data_func(r->cell, [this, i](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& it) {
      draw_cell(it, i);
    });
    r->column.signal_clicked().connect([this, i] { header_tapped(i); });
    width_watch_.push_back(r->column.property_fixed_width().signal_changed().connect(
        [this, i] { width_dragged(i); }));
    view_.append_column(r->column);
    renderers_.push_back(std::move(r));
  }
  // fixed heights let the view lay out thousands of rows without measuring each one
  view_.set_fixed_height_mode(true);
}

int DataGrid::least_width(std::size_t col) const {
  const auto& c = columns_[col];
  return c.lebar == Lebar::lentur ? std::min(c.minimumWidth, datagrid::lentur_least) : c.minimumWidth;
}

int DataGrid::caption_width(std::size_t col, int margin) const {
  // the header button as it lays out its caption: the label, the button's own padding and border
  // in the theme of the moment, and `margin` on each side of the text
  auto& r = *renderers_[col];
  GtkWidget* button = gtk_tree_view_column_get_button(const_cast<GtkTreeViewColumn*>(r.column.gobj()));
  if (!button) return 0;
  int least = 0, natural = 0;
  gtk_widget_get_preferred_width(button, &least, &natural);
  return natural - r.header.get_margin_start() - r.header.get_margin_end() + 2 * margin;
}

void DataGrid::apply_widths() {
  if (renderers_.empty()) return;
  applying_widths_ = true;
  auto_widths_.resize(columns_.size());
  wanted_widths_.assign(columns_.size(), 0);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    int natural = 0;
    if (columns_[i].otomatis() && auto_widths_[i] > 0) {
      // measured on the list's first rows and kept: paging and reloading do not make columns jump
      natural = auto_widths_[i];
    } else if (columns_[i].otomatis()) {
      bool ring = false;
      for (std::size_t r : datagrid::widest_candidates(rows_, i)) {
        auto layout = view_.create_pango_layout(rows_[r].cells[i].value);
        int w, h;
        layout->get_pixel_size(w, h);
        natural = std::max(natural, w);
        if (rows_[r].cells[i].jenis == JenisSel::cincin) ring = true;
      }
      // the widest marks of the column stand in front of the text (a "Lunas" beside an amount)
      std::set<std::string> tanda;
      for (const auto& row : rows_)
        if (i < row.cells.size() && !row.cells[i].tanda.empty()) tanda.insert(row.cells[i].tanda);
      int lebar_tanda = 0;
      for (const auto& t : tanda) {
        int w, h;
        layout_tanda(view_, t)->get_pixel_size(w, h);
        lebar_tanda = std::max(lebar_tanda, w + 3);
      }
      natural += lebar_tanda;
      natural += 32 + 8;
      if (ring) natural += int(ring_gap + 2 * (ring_radius + ring_line));
      if (!rows_.empty()) auto_widths_[i] = natural;
    }
    wanted_widths_[i] = datagrid::column_width(columns_[i], natural);
    // a column that shows stays as wide as its caption, whatever its values or its set width
    if (wanted_widths_[i] > 0) wanted_widths_[i] = std::max(wanted_widths_[i], caption_width(i, header_margin));
  }
  applying_widths_ = false;
  fit_to_view();
}

void DataGrid::fit_to_view() {
  if (renderers_.size() != wanted_widths_.size()) return;
  int visible = view_.get_allocated_width();
  if (tick_column_.get_visible()) visible -= tick_column_.get_fixed_width();
  std::vector<int> captions(renderers_.size());
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    // a column that gives way keeps its caption whole on narrower margins
    captions[i] = caption_width(i, header_margin_least);
    // nor does a drag make it narrower
    renderers_[i]->column.set_min_width(std::max(least_width(i), captions[i]));
  }
  // before the first allocation the columns stand at the widths their values want
  const auto widths =
      view_.get_realized() ? datagrid::fit_widths(columns_, wanted_widths_, visible, captions) : wanted_widths_;
  fitted_to_ = view_.get_realized() ? view_.get_allocated_width() : -1;
  applying_widths_ = true;
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    // a column of no width is one the list leaves out: hidden, not squeezed to nothing
    renderers_[i]->column.set_visible(widths[i] > 0);
    if (widths[i] <= 0) continue;
    renderers_[i]->column.set_fixed_width(widths[i]);
    const int margin = std::clamp(header_margin_least + (widths[i] - captions[i]) / 2, header_margin_least, header_margin);
    if (renderers_[i]->header.get_margin_start() != margin) {
      renderers_[i]->header.set_margin_start(margin);
      renderers_[i]->header.set_margin_end(margin);
    }
  }
  applying_widths_ = false;
}

void DataGrid::width_dragged(std::size_t col) {
  if (applying_widths_) return;
  // a drag reports every step; the width counts once the edge has rested
  width_settle_.disconnect();
  width_settle_ = Glib::signal_timeout().connect(
      [this, col] {
        if (col < renderers_.size())
          column_resized_.emit(columns_[col].columnName, renderers_[col]->column.get_fixed_width());
        return false;
      },
      200);
}

void DataGrid::set_rows(std::vector<BarisGrid> rows) {
  rows_ = std::move(rows);
  sort_column_ = -1;
  for (auto& r : renderers_) r->column.set_sort_indicator(false);
  ticks_.clear();
  last_ticked_ = -1;
  shown_.resize(rows_.size());
  for (std::size_t i = 0; i < shown_.size(); ++i) shown_[i] = i;
  // rows with budget rings stand taller; the fixed row height is measured again when that changes
  bool rings_changed = false;
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    const bool ring = !rows_.empty() && i < rows_[0].cells.size() && rows_[0].cells[i].jenis == JenisSel::cincin;
    rings_changed |= ring != renderers_[i]->cell.ring_column;
    renderers_[i]->cell.ring_column = ring;
  }
  if (rings_changed) view_.set_fixed_height_mode(false);
  fill_model();
  if (rings_changed) view_.set_fixed_height_mode(true);
  apply_widths();
  filled_at_ = Clock::now();
  ring_anim_.disconnect();
  ring_anim_ = Glib::signal_timeout().connect(
      [this] {
        view_.queue_draw();
        return Clock::now() - filled_at_ < std::chrono::milliseconds(ring_fill_ms + 50);
      },
      30);
}

void DataGrid::fill_model() {
  position_.assign(rows_.size(), -1);
  view_.unset_model();  // detached: no per-row signals while filling
  store_->clear();
  for (std::size_t p = 0; p < shown_.size(); ++p) {
    auto row = *store_->append();
    row[model_.index] = int(shown_[p]);
    row[model_.ticked] = ticks_.ticked(shown_[p]);
    position_[shown_[p]] = int(p);
  }
  view_.set_model(store_);
  mark_ticked_rows();  // a new model starts without a selection
}

void DataGrid::draw_cell(const Gtk::TreeModel::iterator& it, std::size_t col) {
  const std::size_t row = std::size_t((*it)[model_.index]);
  auto& r = renderers_[col]->cell;
  const bool known = row < rows_.size() && col < rows_[row].cells.size();
  r.cell = known ? rows_[row].cells[col] : SelGrid{};
  const bool mark = known && rows_[row].selected;
  if (mark) r.property_cell_background_rgba() = Gdk::RGBA(list_selected().css());
  r.property_cell_background_set() = mark;
  r.progress = std::min(
      1.0, std::chrono::duration<double, std::milli>(Clock::now() - filled_at_).count() / ring_fill_ms);
}

void DataGrid::header_tapped(std::size_t col) {
  const bool ascending = sort_column_ == int(col) ? !sort_ascending_ : true;
  sort_by(col, ascending);
}

void DataGrid::sort_by(std::size_t col, bool ascending) {
  if (col >= columns_.size()) return;
  const int selected = selected_index();
  shown_ = datagrid::sort_order(rows_, col, columns_[col].alignment, ascending);
  sort_column_ = int(col);
  sort_ascending_ = ascending;
  for (std::size_t i = 0; i < renderers_.size(); ++i)
    renderers_[i]->column.set_sort_indicator(i == col);
  renderers_[col]->column.set_sort_order(ascending ? Gtk::SORT_ASCENDING : Gtk::SORT_DESCENDING);
  fill_model();
  set_selected_index(selected);
  // the selection follows its row, but the list is seen from its top, as after a load
  if (!shown_.empty()) view_.scroll_to_row(Gtk::TreeModel::Path("0"), 0);
}

int DataGrid::index_at(const Gtk::TreeModel::Path& path) const {
  auto it = store_->get_iter(path);
  return it ? int((*it)[model_.index]) : -1;
}

Gtk::TreeModel::Path DataGrid::path_of(int row) const {
  Gtk::TreeModel::Path path;
  if (row >= 0 && row < int(position_.size())) path.push_back(position_[row]);
  return path;
}

void DataGrid::tick(const Gtk::TreeModel::Path& path) {
  auto it = store_->get_iter(path);
  if (!it) return;
  const int row = (*it)[model_.index];
  ticks_.toggle(std::size_t(row));
  const bool on = ticks_.ticked(std::size_t(row));
  (*it)[model_.ticked] = on;
  last_ticked_ = on ? row : -1;
  marking_ = true;
  if (on)
    view_.get_selection()->select(it);
  else
    view_.get_selection()->unselect(it);
  marking_ = false;
}

void DataGrid::tick_all() {
  if (!multi_) return;
  const bool on = ticks_.rows().size() != rows_.size();
  ticks_.clear();
  for (std::size_t p = 0; p < shown_.size() && on; ++p) ticks_.set(shown_[p], true);
  for (auto& row : store_->children()) row[model_.ticked] = on;
  marking_ = true;
  if (on)
    view_.get_selection()->select_all();
  else
    view_.get_selection()->unselect_all();
  marking_ = false;
  if (auto* box = dynamic_cast<Gtk::CheckButton*>(tick_column_.get_widget())) box->set_active(on);
}

void DataGrid::mark_ticked_rows() {
  if (!multi_ || ticks_.rows().empty()) return;
  marking_ = true;
  auto sel = view_.get_selection();
  for (std::size_t row : ticks_.rows()) sel->select(path_of(int(row)));
  marking_ = false;
}

void DataGrid::set_multi_select(bool on) {
  clear_selection();
  multi_ = on;
  tick_column_.set_visible(on);
  fit_to_view();  // the tick column takes its share of the width
  view_.get_selection()->set_mode(on ? Gtk::SELECTION_MULTIPLE : Gtk::SELECTION_SINGLE);
  // a click on a row ticks it, as on its box
  view_.set_activate_on_single_click(on);
}

int DataGrid::selected_index() const {
  if (multi_) return last_ticked_;
  auto it = const_cast<Gtk::TreeView&>(view_).get_selection()->get_selected();
  return it ? int((*it)[model_.index]) : -1;
}

void DataGrid::set_selected_index(int row) {
  auto sel = view_.get_selection();
  if (row < 0 || row >= int(rows_.size())) {
    if (!multi_) sel->unselect_all();
    return;
  }
  const auto path = path_of(row);
  if (multi_) {
    last_ticked_ = row;
    return;
  }
  view_.set_cursor(path);
  view_.scroll_to_row(path);
}

std::vector<std::size_t> DataGrid::selected_rows() const {
  if (multi_) return ticks_.rows();
  const int row = selected_index();
  if (row < 0) return {};
  return {std::size_t(row)};
}

void DataGrid::clear_selection() {
  ticks_.clear();
  last_ticked_ = -1;
  for (auto& row : store_->children()) row[model_.ticked] = false;
  if (auto* box = dynamic_cast<Gtk::CheckButton*>(tick_column_.get_widget())) box->set_active(false);
  marking_ = true;
  view_.get_selection()->unselect_all();
  marking_ = false;
}

void DataGrid::grab_grid_focus() { view_.grab_focus(); }

void DataGrid::long_pressed(double x, double y) {
  int bx, by;
  view_.convert_widget_to_bin_window_coords(int(x), int(y), bx, by);
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* column = nullptr;
  int cx, cy;
  if (!view_.get_path_at_pos(bx, by, path, column, cx, cy)) return;
  const int row = index_at(path);
  if (row < 0) return;
  if (!multi_ && selected_index() != row) set_selected_index(row);
  long_press_.emit(row);
}

bool DataGrid::row_menu_at(double x, double y, guint32 time) {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn* column = nullptr;
  int cx, cy;
  if (!view_.get_path_at_pos(int(x), int(y), path, column, cx, cy)) return false;
  const int row = index_at(path);
  if (row < 0) return false;
  std::string name;
  for (std::size_t i = 0; i < renderers_.size() && i < columns_.size(); ++i)
    if (&renderers_[i]->column == column) name = columns_[i].columnName;
  if (!multi_ && selected_index() != row) set_selected_index(row);
  row_menu_.emit(row, name, time);
  return true;
}

void DataGrid::set_summary(const std::string& text) {
  summary_.set_text(text);
  summary_.set_visible(!text.empty());
}

void DataGrid::set_loading(bool loading) {
  loading_.set_visible(loading);
  if (loading) {
    spinner_.show();
    spinner_.start();
  } else {
    spinner_.stop();
  }
}

void DataGrid::set_error(const std::string& text) {
  error_label_.set_text(text);
  error_label_.show();
  error_box_.set_visible(!text.empty());
}

void DataGrid::set_pager(int page_count, int page, int rows_per_page) {
  setting_pager_ = true;
  per_page_.set_active_id(std::to_string(rows_per_page));
  setting_pager_ = false;
  const bool shown = datagrid::pager_shown(page_count);
  pager_.set_visible(shown);
  if (!shown) return;
  if (page_count != int(page_buttons_.size())) {
    // The pages stand at a fixed pitch along the strip and a page's button is built once it scrolls
    // into view: a list of thousands of pages costs only the few buttons the strip shows.
    for (auto* b : page_buttons_)
      if (b) pages_.remove(*b);
    page_buttons_.assign(std::size_t(page_count), nullptr);
    int text_width = 0, text_height = 0;
    pages_.create_pango_layout(std::to_string(page_count))->get_pixel_size(text_width, text_height);
    // every button as wide as the widest number needs and as high as wide, so all stay round
    page_button_width_ = std::max(page_button_least, text_width + 8);
    pages_.set_size(guint(page_count * (page_button_width_ + page_gap)), strip_height);
  }
  if (Gtk::Button* was = page_button(page_)) was->get_style_context()->remove_class("datagrid-page-current");
  page_ = page;
  if (Gtk::Button* now = page_button(page_)) now->get_style_context()->add_class("datagrid-page-current");
  // the strip is scrolled once it knows its width
  scroll_to_page_ = true;
  pages_.queue_allocate();
}

Gtk::Button* DataGrid::page_button(int page) const {
  return page >= 1 && page <= int(page_buttons_.size()) ? page_buttons_[std::size_t(page - 1)] : nullptr;
}

void DataGrid::show_current_page() {
  if (scroll_to_page_ && page_ >= 1 && page_ <= int(page_buttons_.size())) {
    // a button already in view stays where it is, under the pointer that chose it; any other is
    // brought to the middle of the strip (the adjustment keeps the value within the strip's ends)
    auto strip = pages_scroll_.get_hadjustment();
    const double x = (page_ - 1) * (page_button_width_ + page_gap);
    const double from = strip->get_value(), width = strip->get_page_size();
    if (x < from || x + page_button_width_ > from + width)
      strip->set_value(x + page_button_width_ / 2.0 - width / 2.0);
  }
  scroll_to_page_ = false;
  build_pages_in_view();
}

void DataGrid::build_pages_in_view() {
  auto strip = pages_scroll_.get_hadjustment();
  const int pitch = page_button_width_ + page_gap;
  const int first = std::max(0, int(strip->get_value()) / pitch);
  const int last = std::min(int(page_buttons_.size()) - 1, int(strip->get_value() + strip->get_page_size()) / pitch);
  for (int i = first; i <= last; ++i) {
    if (page_buttons_[std::size_t(i)]) continue;
    const int n = i + 1;
    auto* b = Gtk::make_managed<Gtk::Button>(std::to_string(n));
    b->get_style_context()->add_class("datagrid-page");
    if (n == page_) b->get_style_context()->add_class("datagrid-page-current");
    b->set_relief(Gtk::RELIEF_NONE);
    const int high = std::min(page_button_width_, strip_height - 4);
    b->set_size_request(page_button_width_, high);
    b->signal_clicked().connect([this, n] { page_chosen_.emit(n); });
    b->show();
    const int x = i * pitch, y = (strip_height - high) / 2;
    pages_.put(*b, x, y);
    // placed at once: while the strip itself is being laid out, the layout would not come back for it
    Gtk::Requisition least, natural;
    b->get_preferred_size(least, natural);
    Gtk::Allocation at(x, y, least.width, least.height);
    b->size_allocate(at);
    page_buttons_[std::size_t(i)] = b;
  }
}
