/*
 * Draws the floor plan on a canvas, tells taps from drags, and builds the header and the tile
 * buttons around it. The canvas asks the notifier for its tiles at each draw and itself keeps only
 * the pointer, scroll and text layout state. A drag goes straight to the notifier and is redrawn
 * at once, while a tap is passed to the screen, which selects the tile and, outside design mode,
 * opens the sale form. A change signal from the notifier runs refresh, which rebuilds the header,
 * switches between spinner and plan and puts the tile buttons in place. Rights are looked up again
 * when an action is taken.
 */
#include "screens/dataroom/data_room_view.h"

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/settings.h>

#include <cmath>
#include <map>

#include "global/color_constants.h"
#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/pilih_outlet.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"
#include "global/theme_view.h"
#include "models/row.h"
#include "screens/dataroom/tambah_room_view.h"

namespace {

// What the signed-in user may do on the plan, from the rights read at login.
HakRoom hak_room() {
  // The values fill HakRoom by position, so their order must follow its fields; as all are bool, a
  // swap would compile without complaint.
  return HakRoom{insert_f_master_barang_qty, edit_f_master_barang_qty, hapus_f_master_barang_qty,
                 insert_f_penjualan_toko, edit_f_penjualan_toko};
}

constexpr Argb kPink = 0xFFE91E63;
constexpr Argb kAmber = 0xFFFFC107;
constexpr Argb kAbuTombol = 0xFF5B5B5B;
constexpr unsigned kIkonEdit = 0xE3C9, kIkonHapus = 0xE872, kIkonSimpan = 0xE161, kIkonTurun = 0xE5C5;
constexpr double kGapMarquee = 20, kKecepatanMarquee = 30;  // logical pixels, per second
constexpr gint64 kJedaMarquee = 1000000;                   // microseconds after each pass

bool tema_light() { return currentTheme() == "light"; }

// Selection wins over the kind of tile, and its colour tells design mode from normal mode.
Argb warna_tile(const Room& r, bool desain, bool light) {
  if (r.selected) return desain ? kAmber : kPink;
  if (r.jenis == "TABLE") return light ? 0xFF7C7C7C : 0xFF2C403F;
  return light ? 0xFF4B4B4B : 0xFF5A7266;
}

// A filled button in `bg` that turns `hover` under the pointer, with white text.
void warnai_tombol(Gtk::Button& b, Argb bg, Argb hover) {
  // Buttons are made anew at each refresh, so each pair of colours is parsed into a provider once
  // and then shared. The hover colour is part of the key because it is written into the same CSS.
  static std::map<std::pair<uint32_t, uint32_t>, Glib::RefPtr<Gtk::CssProvider>> cache;
  auto& p = cache[{bg.value, hover.value}];
  if (!p) {
    p = Gtk::CssProvider::create();
    p->load_from_data("* { background-image: none; background-color: " + bg.css() +
                      "; color: white; border: none; box-shadow: none; border-radius: 5px; padding: 4px 12px; }"
                      " *:hover { background-color: " + hover.css() + "; }");
  }
  // The added 10 places these rules above providers at plain application priority.
  b.get_style_context()->add_provider(p, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
}

Gtk::Button* tombol(const std::string& teks, Argb bg, Argb hover, std::function<void()> aksi) {
  auto* b = Gtk::make_managed<Gtk::Button>(teks);
  b->set_can_focus(false);
  warnai_tombol(*b, bg, hover);
  // An empty action connects nothing, so the caller can attach its own handler later, as the mode
  // button does.
  if (aksi) b->signal_clicked().connect(std::move(aksi));
  return b;
}

// Traces the corners clockwise from the top right; Cairo joins the arcs with straight lines. The
// new sub-path prevents a line from any earlier current point.
void rounded(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w, double h, double r) {
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + w - r, y + h - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + h - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

void warna(const Cairo::RefPtr<Cairo::Context>& cr, Argb c) {
  cr->set_source_rgba(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
}

Pango::FontDescription font(double px, Pango::Weight w = Pango::WEIGHT_NORMAL) {
  Pango::FontDescription f("Ubuntu");
  // An absolute size is in device units, so the text keeps its proportion to the fixed tile size
  // whatever the font resolution: 12 pixels become 12 * 1024 Pango units.
  f.set_absolute_size(px * PANGO_SCALE);
  f.set_weight(w);
  return f;
}

// Measures the layout as it stands, so a width set earlier limits the result; berjalan clears it
// first.
double lebar_teks(const Glib::RefPtr<Pango::Layout>& layout) {
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  return w;
}

// `layout` in the strip (x, y, w, h), cut at its edges and centred in its height, once at each
// left edge of `di`.
void teks_di(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& layout, double x, double y,
             double w, double h, Argb c, std::initializer_list<double> di) {
  int lw = 0, lh = 0;
  layout->get_pixel_size(lw, lh);
  // The clip must not outlast this strip, or the texts drawn next would be cut by it; restore
  // removes it.
  cr->save();
  cr->rectangle(x, y, w, h);
  cr->clip();
  warna(cr, c);
  for (double at : di) {
    // Text 16 high in a strip of 20 starts 2 below the strip's top.
    cr->move_to(at, y + (h - lh) / 2.0);
    layout->show_in_cairo_context(cr);
  }
  cr->restore();
}

}  // namespace

// ---- the tile canvas ------------------------------------------------------------------------

DenahRoom::DenahRoom(DataRoomChangeNotifier& notifier) : n_(notifier) {
  // Without these masks the press, release and motion handlers below would not be called for the
  // canvas.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  set_hexpand(true);
  set_vexpand(true);
  status_ = create_pango_layout("");
  status_->set_font_description(font(12));
  status_->set_ellipsize(Pango::ELLIPSIZE_END);  // only where a width is set: the line that stands
  nomor_ = create_pango_layout("");
  tipe_ = create_pango_layout("");
  tipe_->set_font_description(font(12));
}

// Searches from the last tile back, because later tiles are drawn over earlier ones and the
// topmost should be hit. The right and bottom edges are excluded: a table at 0 covers x from 0 up
// to, but not including, 110.
Room* DenahRoom::room_di(double x, double y) {
  const auto tiles = n_.room_cabang();
  for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
    const Room& r = **it;
    if (x >= r.kiri && x < r.kiri + lebar_tile(r) && y >= r.atas && y < r.atas + kTinggiTile) return *it;
  }
  return nullptr;
}

// Also prepares status_: when this returns true, the layout holds the tile's text at its natural
// width, and gambar_tile draws it without setting it again. A table has 90 pixels for the line, so
// a name 120 wide scrolls and one 90 wide stands still.
bool DenahRoom::berjalan(const Room& r) {
  if (!status_berjalan(r)) return false;
  status_->set_width(-1);
  status_->set_text(teks_status(r));
  return lebar_teks(status_) > lebar_tile(r) - 20;
}

// Runs the frame callback only while some name has to scroll, so a plan at rest is not redrawn at
// every frame. refresh calls this after each change.
void DenahRoom::atur_marquee() {
  bool ada = false;
  for (const Room* r : n_.room_cabang()) ada = ada || berjalan(*r);
  if (ada && !tick_) {
    // Scrolling starts at the head of the text rather than somewhere in a pass.
    awal_ = g_get_monotonic_time();
    tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      // The tiles are fetched at each frame, since a reload replaces the rooms and would leave
      // kept pointers dangling.
      for (const Room* r : n_.room_cabang())
        if (berjalan(*r))
          queue_draw_area(int(r->kiri) + 10, int(r->atas) + 10, int(lebar_tile(*r)) - 20, 20);
      // Keeps the callback alive; it is ended through its id once nothing scrolls.
      return true;
    });
  } else if (!ada && tick_) {
    remove_tick_callback(tick_);
    tick_ = 0;
  }
}

bool DenahRoom::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool light = tema_light();
  // Taken once per draw, so all tiles are drawn for the same moment.
  const gint64 now = g_get_monotonic_time();
  double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
  cr->get_clip_extents(cx1, cy1, cx2, cy2);
  // List order is stacking order, which room_di relies on when it searches backwards.
  for (const Room* r : n_.room_cabang()) {
    // only the tiles the redraw touches (the marquee redraws a status line at a time)
    if (r->kiri > cx2 || r->atas > cy2 || r->kiri + lebar_tile(*r) < cx1 || r->atas + kTinggiTile < cy1) continue;
    gambar_tile(cr, *r, light, now);
  }
  return true;
}

void DenahRoom::gambar_tile(const Cairo::RefPtr<Cairo::Context>& cr, const Room& r, bool light, gint64 now) {
  const double w = lebar_tile(r), x = r.kiri, y = r.atas;
  const bool desain = n_.desain_mode;
  warna(cr, warna_tile(r, desain, light));
  rounded(cr, x, y, w, kTinggiTile, 5);
  cr->fill();

  const double ix = x + 10, iw = w - 20;  // the contents sit 10 inside the tile
  const Argb teks = 0xFFFFFFFF;

  // status line, 20 high: an occupied table's name scrolls when the tile cannot hold it, else it
  // stands from its start (a name that fits is never shown cut at its start); a room's long name
  // ends in an ellipsis
  if (berjalan(r)) {
    // The distance of one pass is the text plus the gap. A text 130 wide gives 150, which takes 5
    // seconds at 30 pixels per second; with the 1 second pause a round is 6,000,000 microseconds.
    const double jalan = lebar_teks(status_) + kGapMarquee;
    const gint64 putaran = gint64(jalan / kKecepatanMarquee * 1e6) + kJedaMarquee;
    const gint64 t = (now - awal_) % std::max<gint64>(putaran, 1);
    // The shift stops at the full distance during the pause. The second copy then stands exactly
    // where the first one began, so the jump back to zero at the next round cannot be seen.
    const double geser = std::min(jalan, t / 1e6 * kKecepatanMarquee);
    teks_di(cr, status_, ix, y + 10, iw, 20, teks, {ix - geser, ix - geser + jalan});
  } else {
    // Both text and width are set here, because berjalan returns early for tiles that never scroll
    // and otherwise leaves the width unlimited. The width is in Pango units and is what makes the
    // ellipsis appear.
    status_->set_text(teks_status(r));
    status_->set_width(static_cast<int>(iw * PANGO_SCALE));
    teks_di(cr, status_, ix, y + 10, iw, 20, teks, {ix});
  }

  // number, 50 high: small and to the left on the selected table in design mode, where the tile
  // buttons stand
  const bool pilih_desain = r.selected && desain;
  nomor_->set_font_description(font(pilih_desain && r.jenis == "TABLE" ? 12 : 45, Pango::WEIGHT_HEAVY));
  nomor_->set_text(r.nomor);
  // A number 50 wide in a table's 90 starts 20 inside the strip; on a tile selected in design mode
  // it starts at the left edge instead.
  teks_di(cr, nomor_, ix, y + 30, iw, 50, teks, {pilih_desain ? ix : ix + (iw - lebar_teks(nomor_)) / 2.0});

  // type, muted
  tipe_->set_text(r.tipe);
  teks_di(cr, tipe_, ix, y + 80, iw, 20, light ? Argb(0x8A000000) : Argb(0x8AFFFFFF), {ix});

  // the occupied mark
  if (!r.no_faktur.empty()) {
    // The circle is 15 across, so both offsets leave 10 to the right edge: 85 + 15 = 100 of 110,
    // and 175 + 15 = 190 of 200.
    const double dx = r.jenis == "TABLE" ? 85 : 175;
    // White on a selected tile, since outside design mode that tile is itself pink and would
    // swallow a pink mark.
    warna(cr, r.selected ? Argb(0xFFFFFFFF) : kPink);
    cr->arc(x + dx + 7.5, y + 12 + 7.5, 7.5, 0, 2 * M_PI);
    cr->fill();
  }
}

bool DenahRoom::on_button_press_event(GdkEventButton* e) {
  // GTK sends extra double and triple click events besides the plain presses; only the plain ones
  // of the first button count.
  if (e->button != 1 || e->type != GDK_BUTTON_PRESS) return false;
  Room* r = room_di(e->x, e->y);
  if (!r) return false;
  // Keeps the code and not the pointer, because the room list may be replaced before the button is
  // released.
  ditekan_ = r->kode;
  diseret_ = false;
  x0_ = x_ = e->x;
  y0_ = y_ = e->y;
  return true;
}

bool DenahRoom::on_motion_notify_event(GdkEventMotion* e) {
  // With no tile pressed, motion only picks the cursor: a hand over a tile, the default elsewhere.
  if (ditekan_.empty()) {
    if (auto w = get_window())
      w->set_cursor(room_di(e->x, e->y) ? Gdk::Cursor::create(get_display(), "pointer") : Glib::RefPtr<Gdk::Cursor>());
    return false;
  }
  if (!diseret_) {
    int ambang = 8;
    if (auto s = Gtk::Settings::get_default()) ambang = s->property_gtk_dnd_drag_threshold();
    // Small tremors still count as a tap. With a threshold of 8, moving 6 across and 5 down is
    // about 7.8 and stays a tap; 8 across and 3 down is about 8.5 and starts a drag.
    if (std::hypot(e->x - x0_, e->y - y0_) <= ambang) return true;
    diseret_ = true;
  }
  // Steps run from the last handled point. At the start of a drag that is still the press point,
  // so the first step makes up for the distance the threshold held back.
  const double dx = e->x - x_, dy = e->y - y_;
  x_ = e->x;
  y_ = e->y;
  // Where moving is not allowed the tile stays put, but the gesture remains a drag, so its release
  // does not open a sale.
  if (boleh_geser && boleh_geser() && n_.geser(ditekan_, dx, dy)) {
    queue_draw();
    geser_.emit();
  }
  return true;
}

bool DenahRoom::on_button_release_event(GdkEventButton* e) {
  if (e->button != 1 || ditekan_.empty()) return false;
  const std::string kode = std::move(ditekan_);
  // A moved-from string has no guaranteed content, and an empty ditekan_ is what says that no tile
  // is pressed. It is reset before the signal, so the tap's handlers find the press already over.
  ditekan_.clear();
  if (!diseret_) tap_.emit(kode);
  diseret_ = false;
  return true;
}

// ---- the screen -----------------------------------------------------------------------------

DataRoom::DataRoom() : DataRoom(gateway_sender(), tambah_edit_penjualan) {}

DataRoom::DataRoom(EditorSender sender, BukaPenjualan buka)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      notifier_(std::make_unique<DataRoomChangeNotifier>(sender)),
      buka_(std::move(buka)),
      sender_(std::move(sender)),
      denah_(*notifier_) {
  set_name("data_room");
  const int pad = static_cast<int>(defaultPadding(*this));
  judulbar_.set_margin_start(pad);
  judulbar_.set_margin_end(pad);
  judulbar_.set_margin_top(8);
  judulbar_.set_margin_bottom(8);
  judulbar_.pack_start(kiri_, false, false);
  judulbar_.set_center_widget(tengah_);
  judulbar_.pack_end(kanan_, false, false);
  pack_start(judulbar_, false, false);

  spinner_.set_size_request(36, 36);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  stack_.add(spinner_, "muat");

  overlay_.add(denah_);
  tombol_tile_.set_halign(Gtk::ALIGN_START);
  tombol_tile_.set_valign(Gtk::ALIGN_START);
  // Keeps the closing show_all from revealing the buttons; tempatkan_tombol_tile decides when they
  // show.
  tombol_tile_.set_no_show_all(true);
  for (const bool edit : {true, false}) {
    auto* b = Gtk::make_managed<Gtk::Button>();
    b->set_relief(Gtk::RELIEF_NONE);
    b->set_can_focus(false);
    // The name is what ikon_tombol_tile and tempatkan_tombol_tile go by to tell the two buttons
    // apart.
    b->set_name(edit ? "edit_room" : "hapus_room");
    b->signal_clicked().connect([this, edit] {
      // The selected tile is looked up at the click, as the rooms may have been reloaded since the
      // buttons were placed.
      Room* r = nullptr;
      for (Room* x : notifier_->room_cabang())
        if (x->selected) r = x;
      if (!r) return;
      if (edit) {
        if (boleh(hak_room().ubah)) buka_editor(cells::upper(r->jenis), false, *r);
      } else if (boleh(hak_room().hapus)) {
        notifier_->hapusroom(r->kode);
      }
    });
    tombol_tile_.pack_start(*b, false, false);
  }
  ikon_tombol_tile();
  overlay_.add_overlay(tombol_tile_);
  kolom_.pack_start(overlay_, true, true);
  petunjuk_.set_xalign(0);
  petunjuk_.set_margin_top(pad);
  petunjuk_.set_margin_start(pad);
  petunjuk_.set_margin_bottom(pad);
  kolom_.pack_start(petunjuk_, false, false);
  stack_.add(kolom_, "denah");
  pack_start(stack_, true, true);

  denah_.boleh_geser = [this] { return notifier_->desain_mode && hak_room().ubah; };
  denah_.signal_tap().connect([this](const std::string& kode) { tap(kode); });
  // The notifier announces only the first step of a drag, so the canvas's own signal keeps the
  // buttons beside the moving tile.
  denah_.signal_geser().connect([this] { tempatkan_tombol_tile(); });
  // track_obj ties the handler to this widget, so it is disconnected when the screen is destroyed.
  notifier_->signal_changed().connect(sigc::track_obj([this] { refresh(); }, *this));
  ikuti_tema(*this, [this] {
    ikon_tombol_tile();
    refresh();
  });
  notifier_->signal_error().connect(
      sigc::track_obj([this](const std::string& teks) { keluarkanpesan(*this, "Error", teks); }, *this));
  show_all();
  // The notifier began loading before its signals were connected, so its present state has to be
  // drawn once by hand.
  refresh();
}

DataRoom::~DataRoom() = default;

// Shows the refusal itself, so callers just stop when this returns false.
bool DataRoom::boleh(bool hak) {
  if (!hak) keluarkanpesan(*this, "Error", "Tidak Ada Akses");
  return hak;
}

void DataRoom::refresh() {
  // the theme's accent; on the light theme's white a deeper orange than its pale one, to be read
  petunjuk_.set_markup(markup("Digunakan untuk jenis usaha restoran (skip jika tidak diperlukan)",
                              currentTheme() == "light" ? Argb(0xFFA85A00) : greenColor()));
  // The header is rebuilt whole, because its buttons depend on the mode, the order choice, unsaved
  // drags and loading.
  auto* kiri = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  judul_kiri(*kiri);
  ganti_isi(kiri_, *kiri);
  if (mode_web())
    ganti_isi(tengah_, *tombol_outlet());
  else
    tengah_.hide();
  auto* kanan = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
  judul_kanan(*kanan);
  ganti_isi(kanan_, *kanan);

  stack_.set_visible_child(notifier_->isLoading ? "muat" : "denah");
  if (notifier_->isLoading)
    spinner_.start();
  else
    spinner_.stop();
  // The selection, the mode or the tile's position may have changed, and any of them can move or
  // hide the buttons.
  tempatkan_tombol_tile();
  denah_.atur_marquee();
  denah_.queue_draw();
}

void DataRoom::judul_kiri(Gtk::Box& kiri) {
  DataRoomChangeNotifier& n = *notifier_;
  const bool light = tema_light();
  if (n.desain_mode) {
    const HakRoom hak = hak_room();
    // A blank, unselected room lends its kind to warna_tile, so each button has the colour of the
    // tiles it makes.
    Room kosong;
    auto baru = [this](const std::string& jenis) {
      // The kind is captured by value, because the handler runs long after this call has returned.
      return [this, jenis] {
        if (boleh(hak_room().tambah)) buka_editor(jenis, true, Room{});
      };
    };
    kosong.jenis = "ROOM";
    auto* room = tombol("Room Baru", warna_tile(kosong, false, light), 0xFF7A9A8A, baru("ROOM"));
    kosong.jenis = "TABLE";
    auto* table = tombol("Table Baru", warna_tile(kosong, false, light), 0xFF497977, baru("TABLE"));
    room->set_sensitive(hak.tambah);
    table->set_sensitive(hak.tambah);
    kiri.pack_start(*room, false, false);
    kiri.pack_start(*table, false, false);
    return;
  }
  auto warna_order = [&](const char* posisi) { return n.posisi_order == posisi ? kPink : kAbuTombol; };
  kiri.pack_start(*tombol("Order dari room", warna_order("order"), warna_order("order"),
                          [this] {
                            // hapus_pilihan is silent, so the notification from set_posisi_order
                            // shows both changes in one refresh.
                            notifier_->hapus_pilihan();
                            notifier_->set_posisi_order("order");
                          }),
                  false, false);
  kiri.pack_start(*tombol("Order langsung", warna_order("order-langsung"), warna_order("order-langsung"),
                          [this] {
                            notifier_->hapus_pilihan();
                            notifier_->set_posisi_order("order-langsung");
                            // An order placed directly belongs to no tile, so no room is passed
                            // along.
                            buka_penjualan("[baru]", std::nullopt);
                          }),
                  false, false);
}

void DataRoom::judul_kanan(Gtk::Box& kanan) {
  DataRoomChangeNotifier& n = *notifier_;
  // The save button exists only while a drag is unsaved; during a load or save it carries a small
  // spinner instead of its icon.
  if (n.tataletak_berubah) {
    auto* simpan = Gtk::make_managed<Gtk::Button>();
    simpan->set_name("simpan");
    simpan->set_can_focus(false);
    simpan->get_style_context()->add_class("primary");
    gaya(*simpan, "border-radius: 16px; padding: 2px 14px;");
    auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    if (n.isLoading) {
      auto* putar = Gtk::make_managed<Gtk::Spinner>();
      putar->set_size_request(15, 15);
      putar->start();
      isi->pack_start(*putar, false, false);
    } else {
      isi->pack_start(*themedIcon(kIkonSimpan, 13, ""), false, false);
    }
    isi->pack_start(*Gtk::make_managed<Gtk::Label>("Simpan"), false, false);
    simpan->add(*isi);
    simpan->signal_clicked().connect([this] {
      if (boleh(hak_room().ubah)) notifier_->simpantataletak();
    });
    kanan.pack_start(*simpan, false, false);
  }
  auto* mode = n.desain_mode ? tombol("Design Mode", 0xFF9A7402, kAmber, {})
                             : tombol("Normal Mode", 0xFF6D6D6D, 0xFF908F8F, {});
  mode->set_name("mode");
  mode->signal_clicked().connect([this] { notifier_->set_desain_mode(!notifier_->desain_mode); });
  kanan.pack_start(*mode, false, false);
}

Gtk::Widget* DataRoom::tombol_outlet() {
  auto* b = Gtk::make_managed<Gtk::MenuButton>();
  b->set_name("outlet");
  b->set_can_focus(false);
  b->set_relief(Gtk::RELIEF_NONE);
  b->set_tooltip_text("Ganti Lokasi Outlet");
  auto* muka = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* kode = Gtk::make_managed<Gtk::Label>();
  // the rooms of no outlet are none: the plan says so where its outlet shows
  kode->set_markup(markup(outlet_belum_dipilih(mode_web(), kode_cabang) ? kOutletBelumDipilih : cells::upper(kode_cabang),
                          color_text_menu(), 12, true));
  muka->pack_start(*kode, false, false);
  muka->pack_start(*ikon("Material Icons", kIkonTurun, 18, 0xFF2196F3), false, false);
  b->add(*muka);
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  for (const Cabang& c : notifier_->list_cabang) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    auto* teks = Gtk::make_managed<Gtk::Label>();
    teks->set_xalign(0);
    // A branch named Pusat with code P01 reads "Pusat || P01"; when name and code are equal the
    // text appears once.
    teks->set_markup("<b>" + teks_markup(c.nama + (c.nama != c.kode ? " || " + c.kode : "")) + "</b>\n" +
                     teks_markup(c.alamat));
    item->add(*teks);
    // Captures a copy of the code, since a reload may replace the branch list while the menu still
    // exists.
    item->signal_activate().connect([this, kode = c.kode] { notifier_->ganti_cabang(kode); });
    menu->append(*item);
  }
  menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
  menu->show_all();
  b->set_popup(*menu);
  b->show_all();
  return b;
}

// Runs at construction and on a theme change, as the icon colour follows the theme. The unchecked
// cast holds because the box contains nothing but the two buttons.
void DataRoom::ikon_tombol_tile() {
  const Argb warna = tema_light() ? Argb(0x8A000000) : Argb(0xFFFFFFFF);
  for (Gtk::Widget* b : tombol_tile_.get_children()) {
    ganti_isi(*dynamic_cast<Gtk::Button*>(b),
              *ikon("Material Icons", b->get_name() == "edit_room" ? kIkonEdit : kIkonHapus, 18, warna));
    // The box opts out of show_all, so its buttons have to be shown here to appear when the box
    // does.
    b->show_all();
  }
}

void DataRoom::tempatkan_tombol_tile() {
  const Room* pilih = nullptr;
  if (notifier_->desain_mode)
    for (const Room* r : notifier_->room_cabang())
      if (r->selected && r->no_faktur.empty()) pilih = r;
  if (!pilih) {
    tombol_tile_.hide();
    return;
  }
  const bool table = pilih->jenis == "TABLE";
  for (Gtk::Widget* b : tombol_tile_.get_children()) {
    const bool edit = b->get_name() == "edit_room";
    b->set_tooltip_text((edit ? "Edit " : "Hapus ") + Glib::ustring(pilih->jenis).lowercase());
  }
  // The overlay child is aligned to the top left, so its margins act as coordinates. For a table
  // at (40, 120) the buttons stand at (70, 155), for a room there at (160, 155).
  tombol_tile_.set_margin_start(static_cast<int>(pilih->kiri + (table ? 30 : 120)));
  tombol_tile_.set_margin_top(static_cast<int>(pilih->atas + 35));
  tombol_tile_.show();
}

void DataRoom::tap(const std::string& kode) {
  // Selecting notifies the listeners first; the room is looked up only afterwards, so the pointer
  // is fresh.
  notifier_->pilih(kode);
  const Room* r = notifier_->cari_room(kode);
  if (notifier_->desain_mode || !r) return;  // design mode: a tap only selects
  buka_penjualan(r->no_faktur.empty() ? "[baru]" : r->no_faktur, *r);
}

void DataRoom::buka_penjualan(const std::string& no_faktur, std::optional<Room> room) {
  const HakRoom hak = hak_room();
  // "[baru]" stands for a sale not yet made and needs the right to add; a real invoice number
  // needs the right to edit.
  if (!boleh(no_faktur == "[baru]" ? hak.jual_baru : hak.jual_ubah)) return;
  DataRoomChangeNotifier& n = *notifier_;
  auto daftar = std::make_shared<DaftarPenjualan>(DaftarPenjualan{n.list_grouphrgpelanggan, n.list_provinsi, n.list_kota,
                                                                  n.list_kecamatan, n.list_pelanggan, n.list_cabang,
                                                                  n.list_room});
  // the opener has put the branch back once the form has closed; the plan shows the sale made
  buka_(*this, no_faktur, "PENJUALAN TOKO", std::move(daftar), std::move(room),
        lifetime_.guard([this] { notifier_->generateEmployeeList(); }));
}

void DataRoom::buka_editor(const std::string& jenis, bool baru, const Room& room) {
  // The editor works on copies of the types and the room, shared with the callback below, so a
  // cancelled edit leaves the plan's lists as they were.
  auto tipe = std::make_shared<std::vector<TipeRoom>>(notifier_->list_tiperoom);
  auto record = std::make_shared<Room>(room);
  if (baru) {
    record->jenis = jenis;
    // At least 400 is assumed, since the widget may still be narrow or have no size when the
    // editor opens.
    tempatkan_tile_baru(*record, notifier_->room_cabang(), std::max(get_allocated_width(), 400));
  }
  auto* ed = new TambahRoom(*this, jenis, tipe, baru, record, sender_);
  // The map itself is shared, not copied, so the editor sees the fingerprints that a later load
  // puts in.
  ed->peta_sidik = notifier_->peta_sidik;
  // The old code is taken before the editor opens, because saving may change it and terima_room
  // needs it to find the record.
  ed->open(lifetime_.guard([this, tipe, record, baru, kode_lama = ed->kode_lama()](bool tersimpan) {
    if (!tersimpan) return refresh();
    // The type list is taken over before terima_room notifies, so listeners see the new types and
    // the saved room together.
    notifier_->list_tiperoom = *tipe;
    notifier_->terima_room(*record, baru, kode_lama);
  }));
}
