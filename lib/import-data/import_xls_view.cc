/*
 * Draws the import dialog over one notifier that holds the sheet and its flags. Opening a file has
 * the notifier read it; each change it signals runs rebuild, which picks one of four pages from
 * fileopened and isLoading. The grid page pairs a header of column choosers, which write straight
 * into the notifier's caption_header, with a hand-drawn body working on its own copy of the rows.
 * Two linked adjustments keep both at the same sideways position. Import first raises isLoading,
 * so the animation page shows, and starts the real work after a short delay; results come back as
 * message boxes.
 */
#include "import-data/import_xls_view.h"

#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/configuration_saving.h"
#include "embedding/plugin_registry.h"
#include "file_selector/file_selector_plugin.h"
#include "global/color_constants.h"
#include "global/gaya_view.h"
#include "global/keluarkanpesan_view.h"
#include "import-data/kolom_import.h"
#include "main_view.h"
#include "vr_source_dir.h"

namespace {

// Pixel sizes shared by head and body. Both reserve kLebarNomor at the left for the row numbers,
// so changing it in one place alone would shift the captions away from their columns.
constexpr int kTinggiHead = 70;
constexpr int kTinggiBaris = 50;
constexpr int kLebarNomor = 50;
// what a cell shows at most: a longer text ends in an ellipsis anyway
constexpr std::size_t kTeksSelMaks = 400;

// Cairo wants channels from 0 to 1, so the colour bytes are divided by 255; opacity is passed on
// as it is.
void isi_warna(const Cairo::RefPtr<Cairo::Context>& cr, Argb c) {
  cr->set_source_rgba(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
}

// One cell: background, a 0.7-pixel frame, the text at the left, vertically centred, on one line.
void gambar_sel(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::Widget& w, double x, double y, double lebar,
                double tinggi, const std::string& teks, Argb latar, Argb warna_teks, bool tebal, double ukuran,
                double pad = 10) {
  isi_warna(cr, latar);
  cr->rectangle(x, y, lebar, tinggi);
  cr->fill();
  isi_warna(cr, color_border_import_xls());
  // A stroke is centred on its path, so the rectangle is moved in by half the line width (0.35 of
  // 0.7) to keep the whole frame inside the cell and off its neighbours.
  cr->set_line_width(0.7);
  cr->rectangle(x + 0.35, y + 0.35, lebar - 0.7, tinggi - 0.7);
  cr->stroke();
  // With the default pad of 10, a cell of 20 pixels or less has no room between the margins.
  // Leaving here also keeps a negative width from Pango, which would read it as no limit and drop
  // the ellipsis.
  if (teks.empty() || lebar <= 2 * pad) return;
  std::string satu = teks.size() > kTeksSelMaks ? teks.substr(0, kTeksSelMaks) : teks;
  std::replace(satu.begin(), satu.end(), '\n', ' ');
  if (!g_utf8_validate(satu.c_str(), -1, nullptr)) satu = Glib::locale_to_utf8(satu);
  auto layout = w.create_pango_layout("");
  Pango::FontDescription font("Ubuntu");
  // An absolute size is in pixels rather than points, so text keeps its proportion to the fixed
  // row height whatever the screen's font resolution.
  font.set_absolute_size(ukuran * PANGO_SCALE);
  if (tebal) font.set_weight(Pango::WEIGHT_BOLD);
  layout->set_font_description(font);
  layout->set_text(satu);
  layout->set_width(int((lebar - 2 * pad) * PANGO_SCALE));
  layout->set_ellipsize(Pango::ELLIPSIZE_END);
  int lw = 0, lh = 0;
  layout->get_pixel_size(lw, lh);
  isi_warna(cr, warna_teks);
  // Centres by the measured height: a text 20 pixels high in a row of 50 starts 15 below the
  // cell's top.
  cr->move_to(x + pad, y + (tinggi - lh) / 2);
  layout->show_in_cairo_context(cr);
}

// The import animation: from the bundle's assets, or from the source tree when run from the build.
std::string file_animasi() {
  // The first folder that holds import.json wins, and empty folder names are skipped. An empty
  // result means no animation is loaded and its page stays blank.
  for (const std::string& dir : {assets_path(), config_assets_dir(), std::string(VR_SOURCE_DIR "/assets")})
    if (!dir.empty() && std::filesystem::exists(dir + "/import.json")) return dir + "/import.json";
  return "";
}

}  // namespace

// ---- TableHead ------------------------------------------------------------------------------

TableHead::TableHead(Import_XlsChangeNotifier& n, Glib::RefPtr<Gtk::Adjustment> hadj, int lebar_scrollbar)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), n_(n), strip_(hadj, Gtk::Adjustment::create(0, 0, 0)) {
  set_size_request(-1, kTinggiHead);
  auto* no = Gtk::make_managed<Gtk::DrawingArea>();
  no->set_size_request(kLebarNomor, kTinggiHead);
  no->signal_draw().connect([no](const Cairo::RefPtr<Cairo::Context>& cr) {
    gambar_sel(cr, *no, 0, 0, kLebarNomor, kTinggiHead, "No. ", header_col_xlsimport(), Argb(0xFFFFEB3B), false, 16);
    return true;
  });
  pack_start(*no, false, false);

  const auto& field = n_.get_itemfield();
  double kiri = 0;
  for (int i = 0; i < n_.colcount; ++i) {
    // A column without a stored width counts as 0 and is hidden below, yet still gets its cell and
    // combo, so positions in combo_ stay equal to column numbers.
    const double lebar = std::size_t(i) < n_.panjang_header.size() ? n_.panjang_header[std::size_t(i)] : 0;
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    cell->set_size_request(int(lebar), kTinggiHead);
    cell->set_name("kolom-" + std::to_string(i));
    gaya(*cell, "background-color: " + header_col_xlsimport().css() + "; border: 0.7px solid " +
                    color_border_import_xls().css() + "; padding: 4px 10px;");
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_markup(markup("Kolom", Argb(0xFFFFEB3B), 9, true));
    label->set_halign(Gtk::ALIGN_START);
    auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
    combo->set_name("Kolom");
    // a long field name is cut short in a narrow column instead of widening its header
    for (auto* r : combo->get_cells())
      if (auto* teks = dynamic_cast<Gtk::CellRendererText*>(r)) teks->property_ellipsize() = Pango::ELLIPSIZE_END;
    for (const auto& f : field) combo->append(f);
    const std::string cap = std::size_t(i) < n_.caption_header.size() ? n_.caption_header[std::size_t(i)] : "";
    // A caption that is no field of this kind shows the first entry, but caption_header keeps the
    // old text until the user picks something.
    const auto pos = std::find(field.begin(), field.end(), cap);
    if (pos != field.end()) combo->set_active(int(pos - field.begin()));
    else if (!field.empty()) combo->set_active(0);
    combo->set_sensitive(!field.empty());
    // Connected after the initial choice is set, so building the header does not write to
    // caption_header. The "choose a column" entry is stored as an empty caption, which stands for
    // a column not chosen.
    combo->signal_changed().connect([this, combo, i] {
      const std::string pilih = combo->get_active_text();
      if (std::size_t(i) < n_.caption_header.size())
        n_.caption_header[std::size_t(i)] = pilih == kolom_import::kPilihKolom ? "" : pilih;
    });
    cell->pack_start(*label, false, false);
    cell->pack_start(*combo, false, false);
    combo_.push_back(combo);
    // The running position stays a double and is rounded per cell, so rounding errors do not add
    // up: three widths of 100.4 give left edges 0, 100 and 201.
    cells_.put(*cell, int(std::lround(kiri)), 0);
    kiri += std::max(lebar, 0.0);
    if (lebar <= 0) cell->set_no_show_all(true);  // a column without a header text is not shown
  }
  // as wide as the body's columns, and the body's vertical scroll bar at the right
  total_ = int(std::lround(kiri));
  cells_.set_size(guint(total_) + guint(std::max(lebar_scrollbar, 0)), kTinggiHead);
  cells_.set_size_request(-1, kTinggiHead);
  // EXTERNAL hides the scroll bar yet lets the strip be narrower than its content. With NEVER the
  // header would force the window to the width of all columns.
  strip_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  strip_.add(cells_);
  pack_start(strip_, true, true);
}

// Widens the header's content by the room the strip has beyond the body's cells, so both end at
// the same scroll position. With columns 2000 wide, a body of 800 and a strip of 817, the content
// becomes 2017 and both scroll up to 1200.
void TableHead::samakan(int lebar_isi) {
  const int lebih = std::max(0, strip_.get_allocated_width() - lebar_isi);
  guint w = 0, h = 0;
  cells_.get_size(w, h);
  // Set only on a real change, because this runs from size-allocate handlers and should not cause
  // further layout work each time.
  if (w != guint(total_ + lebih)) cells_.set_size(guint(total_ + lebih), kTinggiHead);
}

// ---- TableBody ------------------------------------------------------------------------------

TableBody::TableBody(Import_XlsChangeNotifier& n, Glib::RefPtr<Gtk::Adjustment> hadj)
    : rowcount_(n.rowcount),
      colcount_(n.colcount),
      panjang_(n.panjang_header),
      data_(n.data),
      n_(n),
      hadj_(std::move(hadj)),
      vadj_(Gtk::Adjustment::create(0, 0, 0, kTinggiBaris, kTinggiBaris * 10)),
      vbar_(vadj_, Gtk::ORIENTATION_VERTICAL),
      hbar_(hadj_, Gtk::ORIENTATION_HORIZONTAL) {
  // Padded or cut to exactly colcount_ entries, since the drawing code indexes panjang_ and kiri_
  // by column without a check.
  panjang_.resize(std::size_t(std::max(colcount_, 0)), 0);
  // kiri_ receives the left edge of each column as the sum of the widths before it: widths 100, 0,
  // 80 give 0, 100, 100.
  double x = 0;
  for (double p : panjang_) {
    kiri_.push_back(x);
    x += p;
  }
  nomor_.set_size_request(kLebarNomor, -1);
  nomor_.set_name("nomor-baris");
  sel_.set_name("sel");
  sel_.set_hexpand(true);
  sel_.set_vexpand(true);
  // A drawing area gets no scroll events unless it asks for them; without these masks the wheel
  // would do nothing over the cells or the row numbers.
  for (auto* w : {&nomor_, &sel_}) w->add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  nomor_.signal_draw().connect(sigc::mem_fun(*this, &TableBody::gambar_nomor));
  sel_.signal_draw().connect(sigc::mem_fun(*this, &TableBody::gambar_sel));
  nomor_.signal_scroll_event().connect(sigc::mem_fun(*this, &TableBody::gulir));
  sel_.signal_scroll_event().connect(sigc::mem_fun(*this, &TableBody::gulir));
  sel_.signal_size_allocate().connect([this](Gtk::Allocation&) { atur_adjustment(); });
  // Vertical movement redraws numbers and cells together so they stay aligned; sideways movement
  // concerns the cells alone.
  vadj_->signal_value_changed().connect([this] {
    nomor_.queue_draw();
    sel_.queue_draw();
  });
  hadj_->signal_value_changed().connect([this] { sel_.queue_draw(); });
  attach(nomor_, 0, 0);
  attach(sel_, 1, 0);
  // The dialog looks this bar up by its place, column 2 and row 0, to measure its width for the
  // header. Moving it means changing that lookup too.
  attach(vbar_, 2, 0);
  attach(hbar_, 1, 1);
}

// Fits both scroll ranges to the current cell area, with the visible size as the page, and pulls
// the position back when the area has grown. 100 rows make 5000 pixels, so a height of 600 allows
// positions up to 4400; content smaller than the area is held at 0.
void TableBody::atur_adjustment() {
  const double w = sel_.get_allocated_width(), h = sel_.get_allocated_height();
  const double total_w = kiri_.empty() ? 0 : kiri_.back() + panjang_.back();
  hadj_->configure(std::clamp(hadj_->get_value(), 0.0, std::max(0.0, total_w - w)), 0, total_w, 40, w * 0.9, w);
  const double total_h = double(std::max(rowcount_, 0)) * kTinggiBaris;
  vadj_->configure(std::clamp(vadj_->get_value(), 0.0, std::max(0.0, total_h - h)), 0, total_h, kTinggiBaris,
                   h * 0.9, h);
}

// Runs on every rebuild but scrolls only when the refused cell differs from the one last shown;
// otherwise each progress notice would undo the user's own scrolling.
void TableBody::tandai_ditolak() {
  if (n_.sel_ditolak != ditunjukkan_) {
    ditunjukkan_ = n_.sel_ditolak;
    if (const auto& d = ditunjukkan_; d && d->baris < rowcount_ && d->kolom < colcount_) {
      // The ranges are refreshed first, because the scrolling below is clamped to them.
      atur_adjustment();
      // Leaves the view alone when the cell is wholly visible, else brings its start to the edge
      // as far as the range allows. Row index 90 of 100 starts at 4500, but in a view 600 high the
      // position stops at 4400, which still shows it.
      auto tampak = [](const Glib::RefPtr<Gtk::Adjustment>& a, double awal, double panjang) {
        if (awal >= a->get_value() && awal + panjang <= a->get_value() + a->get_page_size()) return;
        a->set_value(std::clamp(awal, a->get_lower(), std::max(a->get_lower(), a->get_upper() - a->get_page_size())));
      };
      tampak(vadj_, double(d->baris) * kTinggiBaris, kTinggiBaris);
      tampak(hadj_, kiri_[std::size_t(d->kolom)], panjang_[std::size_t(d->kolom)]);
    }
  }
  // Redrawn even when nothing scrolled, since a mark that has been cleared must lose its red too.
  sel_.queue_draw();
}

// Turns a wheel event over cells or numbers into scrolling. Smooth devices give fractional deltas,
// while plain wheel clicks become 1 or -1; a step is three rows (150 pixels) vertically or 120
// pixels sideways. Shift swaps the axes.
bool TableBody::gulir(GdkEventScroll* e) {
  double dx = 0, dy = 0;
  if (e->direction == GDK_SCROLL_SMOOTH) {
    dx = e->delta_x;
    dy = e->delta_y;
  } else {
    dy = e->direction == GDK_SCROLL_DOWN ? 1 : e->direction == GDK_SCROLL_UP ? -1 : 0;
    dx = e->direction == GDK_SCROLL_RIGHT ? 1 : e->direction == GDK_SCROLL_LEFT ? -1 : 0;
  }
  if (e->state & GDK_SHIFT_MASK) std::swap(dx, dy);
  auto geser = [](const Glib::RefPtr<Gtk::Adjustment>& a, double d) {
    a->set_value(std::clamp(a->get_value() + d, a->get_lower(), std::max(a->get_lower(), a->get_upper() - a->get_page_size())));
  };
  if (dy != 0) geser(vadj_, dy * kTinggiBaris * 3);
  if (dx != 0) geser(hadj_, dx * 120);
  return true;
}

bool TableBody::gambar_nomor(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double h = nomor_.get_allocated_height();
  const double atas = vadj_->get_value();
  // Starts at the row cut by the top edge: at position 120 that is row index 2, drawn at -20. The
  // loop ends at the bottom edge, so the cost depends on the visible rows and not on the sheet's
  // size.
  const int awal = int(atas / kTinggiBaris);
  for (int r = awal; r < rowcount_ && r * kTinggiBaris - atas < h; ++r)
    ::gambar_sel(cr, nomor_, 0, r * kTinggiBaris - atas, kLebarNomor, kTinggiBaris, std::to_string(r + 1),
                 header_col_xlsimport(), white(), false, 14, 4);  // room for "10000"
  return true;
}

bool TableBody::gambar_sel(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = sel_.get_allocated_width(), h = sel_.get_allocated_height();
  isi_warna(cr, secondaryColor());
  cr->paint();
  const double atas = vadj_->get_value(), kiri = hadj_->get_value();
  const int awal = int(atas / kTinggiBaris);
  for (int r = awal; r < rowcount_ && r * kTinggiBaris - atas < h; ++r) {
    // Indexed without a check, so rowcount_ must not exceed the rows in data_. The row itself may
    // be shorter than colcount_; its missing cells are drawn empty.
    const auto& row = data_[std::size_t(r)];
    for (int c = 0; c < colcount_; ++c) {
      const double lebar = panjang_[std::size_t(c)], x = kiri_[std::size_t(c)] - kiri;
      if (lebar <= 0 || x + lebar < 0) continue;
      // Left edges never decrease from column to column, so nothing further right can be visible
      // either.
      if (x > w) break;
      // Read from the notifier and not from the copied sheet, so the red mark follows the latest
      // check without building the grid again.
      const bool ditolak = n_.sel_ditolak && n_.sel_ditolak->baris == r && n_.sel_ditolak->kolom == c;
      ::gambar_sel(cr, sel_, x, r * kTinggiBaris - atas, lebar, kTinggiBaris,
                   std::size_t(c) < row.size() ? row[std::size_t(c)] : std::string(),
                   ditolak ? Red() : secondaryColor(), white(), false, 14);
    }
  }
  return true;
}

// ---- Import_Xls -----------------------------------------------------------------------------

Import_Xls::Import_Xls(Gtk::Widget& context, std::string kind)
    : ModalDialogRoute(context),
      n_(std::move(kind)),
      context_(context),
      hadj_head_(Gtk::Adjustment::create(0, 0, 0)),
      hadj_body_(Gtk::Adjustment::create(0, 0, 0)) {
  set_title("IMPORT EXCELL");
  // the pair of sideways positions follow each other
  auto ikut = [this](Glib::RefPtr<Gtk::Adjustment> dari, Glib::RefPtr<Gtk::Adjustment> ke) {
    dari->signal_value_changed().connect([this, dari, ke] {
      // Setting one adjustment fires its own handler, which would write back to the first. If the
      // target had clamped the value to a smaller range, that echo would pull the source back; the
      // flag stops it.
      if (menyelaraskan_) return;
      menyelaraskan_ = true;
      ke->set_value(dari->get_value());
      menyelaraskan_ = false;
    });
  };
  ikut(hadj_head_, hadj_body_);
  ikut(hadj_body_, hadj_head_);

  int lebar = 1000, tinggi = 700, x = 0, y = 0;
  if (auto* parent = get_transient_for()) {
    parent->get_size(lebar, tinggi);
    parent->get_position(x, y);
  }
  // The margin shrinks with the parent's height. A parent of 1000 by 700 gets 28, so the dialog is
  // 944 by 644 and sits 28 pixels in from its corner. The same 1000 by 700 is assumed when there
  // is no parent window.
  const int inset = tinggi < 643 ? 14 : tinggi <= 700 ? 28 : 56;
  set_default_size(lebar - 2 * inset, tinggi - 2 * inset);
  move(x + inset, y + inset);
  panel_.get_style_context()->add_class("latar-kartu");

  kembali_.add(*ikon("Material Icons", 0xE5C4, 22, white()));
  kembali_.set_relief(Gtk::RELIEF_NONE);
  kembali_.set_can_focus(false);
  kembali_.set_tooltip_text("Kembali");
  kembali_.signal_clicked().connect([this] { keluar_form(); });
  judul_.set_markup(markup("IMPORT EXCELL", white(), 16, true));
  cancel_.set_label("Cancel");
  cancel_.set_image_from_icon_name("window-close-symbolic");
  cancel_.set_always_show_image(true);
  cancel_.signal_clicked().connect([this] { n_.batal(); });
  import_.set_label("Import");
  import_.set_always_show_image(true);
  import_.signal_clicked().connect([this] { import_klik(); });
  header_.set_spacing(8);
  header_.set_border_width(8);
  header_.pack_start(kembali_, false, false);
  header_.pack_start(judul_, false, false);
  header_.pack_end(import_, false, false);
  header_.pack_end(cancel_, false, false);

  open_.set_label("Open excel file");
  open_.set_image_from_icon_name("document-open-symbolic");
  open_.set_always_show_image(true);
  open_.set_halign(Gtk::ALIGN_CENTER);
  open_.set_valign(Gtk::ALIGN_CENTER);
  open_.signal_clicked().connect([this] { openfile_future(); });
  spinner_.set_size_request(24, 24);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  grid_box_.set_margin_start(20);
  grid_box_.set_margin_end(20);
  grid_box_.set_margin_bottom(20);
  animasi_.set_size_request(240, 240);
  animasi_.set_halign(Gtk::ALIGN_CENTER);
  animasi_.set_valign(Gtk::ALIGN_CENTER);
  animasi_.signal_draw().connect(sigc::mem_fun(*this, &Import_Xls::gambar_animasi));
  if (const std::string file = file_animasi(); !file.empty()) anim_ = rlottie::Animation::loadFromFile(file);

  // rebuild selects the pages by these names, so both places must change together.
  isi_.add(open_, "awal");
  isi_.add(spinner_, "membaca");
  isi_.add(grid_box_, "grid");
  kemajuan_.set_name("Kemajuan Import");
  kemajuan_.set_margin_bottom(20);
  import_box_.pack_start(animasi_, true, true);
  import_box_.pack_start(kemajuan_, false, false);
  isi_.add(import_box_, "import");
  panel_.pack_start(header_, false, false);
  panel_.pack_start(isi_, true, true);
  add(panel_);
  // Must come before the first rebuild, which hides Cancel and Import while no file is open; a
  // later show_all would bring them back.
  panel_.show_all();

  changed_ = n_.signal_changed().connect([this] { rebuild(); });
  rebuild();
}

// The signal handler and both timers hold a bare pointer to this dialog, so they are cut here. An
// import still waiting in its short delay is then not started.
Import_Xls::~Import_Xls() {
  changed_.disconnect();
  ticker_.disconnect();
  jeda_.disconnect();
}

// Brings the widgets in line with the notifier's two flags: neither set shows the open button,
// loading alone the spinner, an open file the grid, and both together the import animation. It may
// run any number of times, as repeated calls with the same state build nothing twice.
void Import_Xls::rebuild() {
  const bool buka = n_.fileopened, muat = n_.isLoading;
  cancel_.set_visible(buka);
  import_.set_visible(buka);
  import_.set_sensitive(buka && !muat && !n_.sudah_diimport);
  if (muat && buka) {
    auto* s = Gtk::make_managed<Gtk::Spinner>();
    s->start();
    import_.set_image(*s);
  } else {
    import_.set_image_from_icon_name("document-save-symbolic");
  }
  // Dropping the grid along with the closed file makes the next file get a new one, with its own
  // columns and copied rows.
  if (!buka) {
    grid_dibangun_ = false;
    head_.reset();
    body_.reset();
  }
  // Built once per opened file, so after a failed import the user returns to the same grid with
  // the chosen columns and scroll position intact.
  if (buka && !muat && !grid_dibangun_) {
    // the grid copies the sheet once, when it is built for a file
    for (auto* c : grid_box_.get_children()) grid_box_.remove(*c);
    // The body comes first because the header needs the natural width of the body's scroll bar.
    body_ = std::make_unique<TableBody>(n_, hadj_body_);
    int min = 0, nat = 0;
    body_->get_child_at(2, 0)->get_preferred_width(min, nat);
    head_ = std::make_unique<TableHead>(n_, hadj_head_, nat);
    // the head scrolls as far as the body, whatever room the body's scroll bar takes
    auto samakan = [this](Gtk::Allocation&) {
      if (head_ && body_) head_->samakan(body_->sel().get_allocated_width());
    };
    // Either widget may be resized without the other, so both trigger the width adjustment.
    body_->sel().signal_size_allocate().connect(samakan);
    head_->strip().signal_size_allocate().connect(samakan);
    grid_box_.pack_start(*head_, false, false);
    grid_box_.pack_start(*body_, true, true);
    grid_box_.show_all();
    grid_dibangun_ = true;
  }
  if (body_) body_->tandai_ditolak();
  spinner_.property_active() = !buka && muat;
  kemajuan_.set_text(n_.kemajuan);
  isi_.set_visible_child(!buka ? (muat ? "membaca" : "awal") : (muat ? "import" : "grid"));
  // Progress notices also end up here during an import. Testing for a running ticker keeps them
  // from restarting the animation or adding a second timer; 33 ms gives about 30 redraws a second.
  if (buka && muat && !ticker_.connected()) {
    anim_mulai_ = std::chrono::steady_clock::now();
    ticker_ = Glib::signal_timeout().connect([this] {
      animasi_.queue_draw();
      return true;
    }, 33);
  } else if (!(buka && muat)) {
    ticker_.disconnect();
  }
}

bool Import_Xls::gambar_animasi(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!anim_) return false;
  const int w = animasi_.get_allocated_width(), h = animasi_.get_allocated_height();
  const int sisi = std::max(1, std::min(w, h));
  // The square surface is kept between frames and replaced only when the available side changes.
  if (!frame_ || frame_->get_width() != sisi) frame_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, sisi, sisi);
  const double detik = std::chrono::duration<double>(std::chrono::steady_clock::now() - anim_mulai_).count();
  const std::size_t total = std::max<std::size_t>(anim_->totalFrame(), 1);
  // The frame follows elapsed time rather than the count of redraws, so late redraws skip frames
  // instead of slowing the animation. At 30 frames a second with 60 frames in total, 2.5 seconds
  // gives 75, which wraps to frame 15.
  const std::size_t frame = std::size_t(detik * anim_->frameRate()) % total;
  // rlottie writes into the surface's memory behind Cairo's back, so Cairo must finish its pending
  // drawing before and be told of the changed pixels afterwards.
  frame_->flush();
  rlottie::Surface surface(reinterpret_cast<uint32_t*>(frame_->get_data()), std::size_t(sisi), std::size_t(sisi),
                           std::size_t(frame_->get_stride()));
  anim_->renderSync(frame, surface);
  frame_->mark_dirty();
  cr->set_source(frame_, (w - sisi) / 2.0, (h - sisi) / 2.0);
  cr->paint();
  return true;
}

void Import_Xls::openfile_future() {
  auto selector = plugin_registry().get<vr::plugins::FileSelector>(vr::plugins::kFileSelectorName);
  if (!selector) {
    keluarkanpesan(*this, "Error", "Dialog pilih file tidak tersedia");
    return;
  }
  vr::plugins::OpenFileOptions opsi;
  opsi.title = "Pilih file xls yang akan dibuka";
  selector->open_file(opsi, [this, alive = std::weak_ptr<char>(hidup_)](std::optional<std::string> path) {
    // The chooser may answer after this dialog is gone. The weak pointer is tested first, before
    // anything reached through this; no path or an empty one leaves all as it was.
    if (alive.expired() || !path || path->empty()) return;
    n_.baca_file(*path, [this](const std::string& error) { keluarkanpesan(*this, "Error", error); });
  });
}

void Import_Xls::import_klik() {
  if (!n_.bisa_import()) return;
  // Raised before the delay, so a second click is turned away by bisa_import and the notice
  // switches to the animation page at once.
  n_.isLoading = true;
  n_.notifyListeners();
  jeda_ = Glib::signal_timeout().connect([this] {
    n_.importdata([this](const std::string& title, const std::string& text) { keluarkanpesan(*this, title, text); });
    // Returning false makes the timer fire once. jeda_import is in seconds, the timer in
    // milliseconds.
    return false;
  }, unsigned(jeda_import * 1000));
}

// The dialog's result tells the caller whether an import succeeded while it was open, even if
// another file was opened afterwards.
void Import_Xls::keluar_form() { close(n_.import_selesai); }
