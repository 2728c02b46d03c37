/*
 * Draws a data list screen (toolbar, title, optional filter bar and side strip, grid with search
 * line and pager) and turns clicks and keys into loads, searches, edits and deletes. BingkaiDaftar
 * holds the widgets and the flow of each action, and leaves loading, paging and the dialogs to
 * methods that MasterList carries out on its MasterDataChangeNotifier. mulai() has to follow
 * construction: it checks the key columns, builds the widgets and ties refresh() to the engine and
 * theme signals. State comes back through refresh(), which repaints from keadaan(). A delete goes
 * from hapus_data_tahap1() through the question to hapusdata(), and its different routes meet
 * again in selesai_hapus_kunci().
 */
#include "screens/datamaster/master_list_view.h"

#include <gtkmm.h>

#include "core/catat.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/globalchangenotifier.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"
#include "global/server.h"
#include "global/shared_controls_view.h"
#include "import-data/import_xls_view.h"
#include "screens/datamaster/ModalRoute/setup_supplier_view.h"
#include "screens/datamaster/dialog_cari_view.h"
#include "screens/datamaster/master_list.h"
#include "screens/laporan/laporan_view.h"

namespace {
using Clock = std::chrono::steady_clock;

// A null pointer means the action needs no right. The flag is read through the pointer at each
// call, so data_baru() and its like see the right as it is at the click, while the button
// sensitivity set in build() keeps the value of that moment.
bool boleh(const bool* hak) { return hak == nullptr || *hak; }

// Text of a key for the trace in handleKey123(), not what is typed into a search: the a key gives
// "A" with or without Shift, and a key outside printable ASCII gives its GDK name, such as
// "Return".
std::string label_tombol(GdkEventKey* event) {
  const gunichar c = gdk_keyval_to_unicode(event->keyval);
  if (c == ' ') return " ";
  if (c > ' ' && c < 0x7F) return std::string(1, char(g_unichar_toupper(c)));
  const char* name = gdk_keyval_name(event->keyval);
  // GDK returns null for a keyval it has no name for, and a std::string must not be built from
  // null.
  return name ? name : "";
}
}  // namespace

// `jenis` serves as widget name, word in the messages and SQL table name at once, so it must be
// the table's exact name. For "kas" without `lengkap` the title becomes "Master Kas", the print
// button "Print", and the search offers Kode and Nama. The three rights are kept as pointers, so
// the flags must outlive the list.
SetelanDaftar setelan_master(const std::string& jenis, bool lengkap, const bool* hak_baru,
                             const bool* hak_edit, const bool* hak_hapus,
                             Glib::RefPtr<Gtk::EntryBuffer> keycariController) {
  SetelanDaftar s;
  std::string nama = jenis;
  nama[0] = char(std::toupper(nama[0]));
  s.jenis = s.kata = s.tabel = jenis;
  s.judul = "Master " + nama;
  s.tombol_print = lengkap ? "Print Data " + nama : "Print";
  // `jenis` is captured by value because the lambda is called long after this reference parameter
  // has ended.
  if (lengkap) s.buka_setup = [jenis](Gtk::Widget& list) { buka_setup(list, jenis); };
  s.lengkap = s.diagnostik_ketik = lengkap;
  s.hak_baru = hak_baru;
  s.hak_edit = hak_edit;
  s.hak_hapus = hak_hapus;
  s.kolom_cari = {{"Kode", "kode"}, {"Nama", "nama"}};
  if (lengkap) s.kolom_cari.insert(s.kolom_cari.end(), {{"Alamat", "alamat"}, {"Telp", "telp"}, {"Email", "email"}});
  s.kolom_cari_lain = lengkap ? "Email" : "Nama";
  s.keycariController = std::move(keycariController);
  return s;
}

// Stores the settings and names the widget, no more: building waits for mulai(), because build()
// and refresh() use methods that a derived list supplies, and those cannot be reached while the
// base is being constructed.
BingkaiDaftar::BingkaiDaftar(SetelanDaftar setelan)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), setelan_(std::move(setelan)) {
  // Reads the member, since the parameter `setelan` has already been moved from.
  set_name(setelan_.jenis);
}

BingkaiDaftar::~BingkaiDaftar() = default;

// The button is managed, so the container it is packed into owns it. The tooltip doubles as the
// widget name, so changing one changes the other. An empty `action` leaves the button unconnected.
Gtk::Button* BingkaiDaftar::tombol(unsigned icon, const std::string& tooltip,
                                std::function<void()> action) {
  auto* b = Gtk::make_managed<Gtk::Button>();
  b->add(*themedIcon(icon, 16));
  b->set_relief(Gtk::RELIEF_NONE);
  b->set_tooltip_text(tooltip);
  b->set_name(tooltip);
  // A click then leaves the keyboard focus where it was, normally in the grid, whose key signals
  // feed handleKey123().
  b->set_can_focus(false);
  if (action) b->signal_clicked().connect(std::move(action));
  return b;
}

// Packs the parts in the order they appear, so the place of the calls to tombol_tambahan(),
// tombol_kanan(), bar_filter() and bar_samping() decides where a derived list's own widgets land.
// It may run once per list, as the member widgets can have just one parent.
void BingkaiDaftar::build() {
  const double pad = defaultPadding(*this);
  toolbar_.set_spacing(2);
  toolbar_.set_margin_start(int(pad));
  toolbar_.set_margin_end(int(pad));
  toolbar_.set_margin_top(8);
  multi_button_ = tombol(0xE835, "Multiple Selection", [this] { toggle_multi(); });
  toolbar_.pack_start(*multi_button_, false, false);
  auto* baru = tombol(0xE145, "Data baru", [this] { data_baru(); });
  baru->set_sensitive(boleh(setelan_.hak_baru) && ada_editor());
  toolbar_.pack_start(*baru, false, false);
  if (setelan_.tombol_edit) {
    auto* edit = tombol(0xE3C9, "Edit data", [this] { edit_data(); });
    edit->set_sensitive(boleh(setelan_.hak_edit) && ada_editor());
    toolbar_.pack_start(*edit, false, false);
  }
  auto* hapus = tombol(0xE872, "Hapus data", [this] { hapus_data_tahap1(); });
  hapus->set_sensitive(boleh(setelan_.hak_hapus) && ada_hapus());
  toolbar_.pack_start(*hapus, false, false);
  tombol_tambahan(toolbar_, *baru);
  judul_.set_name("judul");
  judul_.set_ellipsize(Pango::ELLIPSIZE_END);
  gaya(judul_, "font-size: 16pt;");
  if (setelan_.subjudul.empty()) {
    toolbar_.pack_start(judul_, true, true);
  } else {
    // the title and its second text together in the middle
    auto* judul_box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
    judul_box->set_halign(Gtk::ALIGN_CENTER);
    auto* sub = Gtk::make_managed<Gtk::Label>(setelan_.subjudul);
    sub->set_name("subjudul");
    sub->get_style_context()->add_class("subjudul");
    judul_box->pack_start(judul_, false, false);
    judul_box->pack_start(*sub, false, false);
    toolbar_.pack_start(*judul_box, true, true);
  }
  if (setelan_.cari) toolbar_.pack_start(*tombol(0xE8B6, "Cari", [this] { buka_cari(); }), false, false);
  // filter, import, print and setup open the dialogs and pages of their own features
  if (setelan_.lengkap) {
    toolbar_.pack_start(*tombol(0xE152, "Filter data", [this] { buka_filter_data(); }), false, false);
    auto* impor = tombol(0xE2C6, "Import data", [this] {
      auto* imp = new Import_Xls(*this, setelan_.jenis);
      // The callback holds a bare `this` and can come much later, so it goes through
      // lifetime_.guard like the other dialog and server callbacks here. Signal and timer handlers
      // use sigc::track_obj for the same purpose.
      imp->open(lifetime_.guard([this](bool imported) {
        if (imported) muat(-1);
      }));
    });
    impor->set_sensitive(boleh(setelan_.hak_baru));  // importing inserts rows
    toolbar_.pack_start(*impor, false, false);
    export_button_ = tombol(0xE2C4, "Export data", [this] { ekspor(); });
    toolbar_.pack_start(*export_button_, false, false);
  }
  tombol_kanan(toolbar_);
  if (!setelan_.tombol_print.empty())
    toolbar_.pack_start(*tombol(0xE8AD, setelan_.tombol_print, [this] { print_laporan(); }), false, false);
  if (setelan_.buka_setup)
    toolbar_.pack_start(*tombol(0xE8B8, "Setup ", [this] { setelan_.buka_setup(*this); }), false, false);
  restore_button_ = tombol(0xE5D1, "Restore", [this] { toggle_maximize(); });
  restore_button_->show_all();  // its icon too; refresh() decides whether it shows
  // The flag makes the show_all() at the end of build() pass over this button. It has to be set
  // after the button's own show_all(), which would otherwise be skipped as well and leave the icon
  // unshown.
  restore_button_->set_no_show_all(true);
  toolbar_.pack_start(*restore_button_, false, false);
  pack_start(toolbar_, false, false);

  grid_.signal_column_resized().connect([this](std::string name, int width) { simpan_lebar(name, width); });
  grid_.signal_page_chosen().connect([this](int page) { pindah(page); });
  // ganti_per_halaman() stores the new size and returns to page 1 without loading; muat(-1) then
  // loads with those stored values.
  grid_.signal_rows_per_page_chosen().connect([this](int rows) {
    ganti_per_halaman(rows);
    muat(-1);
  });
  grid_.signal_long_press().connect([this](int) { edit_data(); });
  // `false` connects ahead of the grid's default key handling, so returning true from
  // handleKey123() keeps the key from it. Connected after it, the handler would miss keys the grid
  // had already consumed.
  grid_.view().signal_key_press_event().connect(sigc::mem_fun(*this, &BingkaiDaftar::handleKey123), false);
  grid_.view().signal_key_release_event().connect(sigc::mem_fun(*this, &BingkaiDaftar::handleKey123), false);

  hasil_cari_.set_size_request(-1, 50);
  hasil_cari_.set_halign(Gtk::ALIGN_CENTER);
  hasil_cari_.set_spacing(12);
  hasil_cari_teks_.set_name("hasil-cari");
  hasil_cari_teks_.get_style_context()->add_class("search-result");
  reload_all_.set_label("Reload All");
  reload_all_.set_valign(Gtk::ALIGN_CENTER);
  reload_all_.signal_clicked().connect([this] { reload_all(); });
  hasil_cari_.pack_start(hasil_cari_teks_, false, false);
  hasil_cari_.pack_start(reload_all_, false, false);
  hasil_cari_.show_all();
  hasil_cari_.set_no_show_all(true);
  grid_.pack_start(hasil_cari_, false, false);
  grid_.reorder_child(hasil_cari_, 2);  // between the summary line and the pager

  if (auto* bar = bar_filter()) panel_box_.pack_start(*bar, false, false);
  panel_box_.pack_start(grid_, true, true);
  panel_.add(panel_box_);
  panel_overlay_.add(panel_);
  maximize_button_.add(*themedIcon(0xE5D0, 16));
  maximize_button_.set_tooltip_text("Maximize");
  maximize_button_.set_name("Maximize");
  maximize_button_.set_relief(Gtk::RELIEF_NONE);
  maximize_button_.set_can_focus(false);
  maximize_box_.set_halign(Gtk::ALIGN_END);
  maximize_box_.set_valign(Gtk::ALIGN_START);
  maximize_button_.signal_clicked().connect([this] { toggle_maximize(); });
  maximize_box_.add(maximize_button_);
  maximize_box_.show_all();
  maximize_box_.set_no_show_all(true);
  panel_overlay_.add_overlay(maximize_box_);
  if (auto* strip = bar_samping()) badan_.pack_start(*strip, false, false);
  badan_.pack_start(panel_overlay_, true, true);
  pack_start(badan_, true, true);
  show_all();
}

// Second half of construction. Settings that do not fit together throw std::invalid_argument here,
// before a widget exists, instead of failing later in the middle of a delete.
void BingkaiDaftar::mulai() {
  const auto kunci = kolom_kunci();
  if (kunci.empty()) throw std::invalid_argument("daftar " + setelan_.jenis + ": kolom_kunci kosong");
  // A delete rule works on one code per record. hapusdata() tests for several key columns first,
  // so without this check such a list would delete without consulting its rule.
  if (kunci.size() > 1 && setelan_.aturan_hapus)
    throw std::invalid_argument("daftar " + setelan_.jenis + ": aturan_hapus menyebut data dengan kodenya saja");
  // a lone "kode" may stand in another cell (`sel_kode`); every other key column is a grid column
  const auto& grid_kolom = kolom();
  // For the key {"kode"} the first test is false and nothing is checked. For {"nomor", "kode"}
  // both names must be grid columns, because sel_kunci() looks them up in the cells of a row and
  // throws when one is absent.
  for (const auto& k : kunci)
    if (kunci != std::vector<std::string>{"kode"} &&
        std::none_of(grid_kolom.begin(), grid_kolom.end(), [&](const KolomGrid& c) { return c.columnName == k; }))
      throw std::invalid_argument("daftar " + setelan_.jenis + ": kolom kunci " + k + " tidak ada di grid");
  build();
  // These signals can outlast the screen; track_obj ends the connection when the list is
  // destroyed, so refresh() is not called on a dead widget.
  sinyal_mesin().connect(sigc::track_obj([this] { refresh(); }, *this));
  globaltheme().signal_changed().connect(sigc::track_obj([this] { refresh(); }, *this));
  refresh();
}

// Repaints from a single snapshot of keadaan(), so the texts, pager and search line agree with
// each other. It runs at each engine or theme signal, and therefore skips costly work when nothing
// changed: the rows by their source in tampilkan_baris(), the export icon by export_tampil_.
void BingkaiDaftar::refresh() {
  const KeadaanDaftar n = keadaan();
  grid_.set_columns(kolom());
  tampilkan_baris();
  const bool memuat = n.memuat;
  grid_.set_loading(memuat);
  // The error of the previous load is hidden as soon as a new load is under way.
  grid_.set_error(n.ada_error && !memuat ? n.pesan_error : "");
  // no sums while a page loads or after its load failed: they would be the load before's
  const bool total = !memuat && !n.ada_error && (total_selalu() || jumlah_record() > 0);
  // the page shows before its count and sums: never the figures of the load before
  const std::string belum = daftar_master::teks_belum_terhitung(n.menghitung, n.pesan_hitung);
  grid_.set_summary(!total ? "" : !belum.empty() ? belum : teks_total());
  const bool cari = n.cari && !n.ada_error;
  hasil_cari_.set_visible(cari);
  if (cari) hasil_cari_teks_.set_text(!belum.empty() ? belum : daftar_master::teks_hasil_cari(n.jumlah, n.keycari));
  grid_.set_pager(n.jumlah_halaman, n.halaman, n.per_halaman);
  judul_.set_text(teks_ketik.empty() ? setelan_.judul : teks_ketik);
  // The export button is made only for a `lengkap` list, hence the null test. The content is
  // swapped only when the state changes, since a fresh spinner at each refresh would restart its
  // animation.
  if (export_button_ && export_tampil_ != n.sedang_export) {  // a small spinner while it runs
    export_tampil_ = n.sedang_export;
    if (export_tampil_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_size_request(16, 16);
      spinner->start();
      ganti_isi(*export_button_, *spinner);
    } else {
      ganti_isi(*export_button_, *themedIcon(0xE2C4, 16));
    }
  }

  const bool max = globaltheme().maximized;
  // One of the two buttons shows at a time, Restore in the toolbar or Maximize over the panel, and
  // both run toggle_maximize().
  restore_button_->set_visible(max);
  maximize_box_.set_visible(!max);
  const int margin = max ? 0 : int(defaultPadding(*this));
  panel_overlay_.set_margin_start(margin);
  panel_overlay_.set_margin_end(margin);
  panel_overlay_.set_margin_bottom(margin);
  panel_overlay_.set_margin_top(max ? 0 : 8);
  auto style = panel_.get_style_context();
  if (max)
    style->remove_class("card");
  else
    style->add_class("card");

  saat_refresh();

  // A one-time request set by a search, a filter or Reload All. It stays pending while the page
  // loads, because the row chosen before that would belong to the old page.
  if (!memuat && perlu_fokus_grid) {
    perlu_fokus_grid = false;
    fokus_ke_grid();
  }
}

// Compares the address of the source, not its contents. A new source object or a changed error
// flag sets the rows anew, while changes inside the same source arrive through its signal, so
// refresh() can run often without resetting the grid.
void BingkaiDaftar::tampilkan_baris() {
  const void* now = sumber();
  const bool error = keadaan().ada_error;
  if (now == sumber_tampil_ && error == error_tampil_) return;
  sumber_tampil_ = now;
  error_tampil_ = error;
  // Dropped before the new connection is made, so a replaced source can no longer repaint the grid
  // and handlers do not pile up.
  sumber_conn_.disconnect();
  if (auto* sig = sinyal_sumber())
    sumber_conn_ = sig->connect(sigc::track_obj(
        [this] {
          if (const auto* rows = baris()) grid_.set_rows(*rows);
        },
        *this));
  // a failed load has left an empty source; a failed export keeps the page's rows under its box
  const auto* rows = baris();
  grid_.set_rows(rows ? *rows : std::vector<BarisGrid>{});
}

// The choice of the first row waits 100 ms, so it falls after the running refresh() has returned.
// If the list is closed meanwhile, the tracked slot does nothing.
void BingkaiDaftar::fokus_ke_grid() {
  Glib::signal_timeout().connect_once(sigc::track_obj(
                                          [this] {
                                            grid_.set_selected_index(0);
                                            grid_.grab_grid_focus();
                                          },
                                          *this),
                                      100);
}

// The selection is cleared before the mode changes, so no row chosen in one mode carries over to
// the other. While the mode is on, handleKey123() does no more than trace the key, which turns
// type-ahead and its Enter off.
void BingkaiDaftar::toggle_multi() {
  grid_.set_selected_index(-1);
  multi_select = !multi_select;
  grid_.set_multi_select(multi_select);
  ganti_isi(*multi_button_, *themedIcon(multi_select ? 0xE834 : 0xE835, 16));
  if (multi_select) toolbar_.grab_focus();
}

// Changes the shared theme flag and touches no layout itself; refresh() reads the flag and sets
// margins, card style and buttons from it.
void BingkaiDaftar::toggle_maximize() {
  auto& g = globaltheme();
  g.set_maximized(!g.maximized);
}

void BingkaiDaftar::data_baru() {
  if (!boleh(setelan_.hak_baru) || !ada_editor()) return;
  // Index -1 stands for a new record, as opposed to a row of the page.
  buka_editor(-1, lifetime_.guard([this] {
    muat_ulang_lookup();  // a save may have brought a new location or institution
    refresh();
    grid_.set_selected_index(-1);  // a saved new record stands at the top
    grid_.set_selected_index(0);
    grid_.grab_grid_focus();
  }));
}

// A long press on the grid also leads here, past the button's sensitivity, so the setting, the
// right and the editor are checked again.
void BingkaiDaftar::edit_data() {
  if (!setelan_.tombol_edit || !boleh(setelan_.hak_edit) || !ada_editor()) return;
  const auto dipilih = grid_.selected_rows();
  // With `edit_baris_aktif` the active row is edited. Otherwise exactly one row must be selected:
  // {4} gives 4, while {4, 7} or an empty selection gives -1 and nothing opens.
  const int index = setelan_.edit_baris_aktif ? grid_.selected_index() : dipilih.size() == 1 ? int(dipilih[0]) : -1;
  if (index < 0) return;
  buka_editor(index, lifetime_.guard([this, index] {
    muat_ulang_lookup();
    refresh();
    // Clearing first makes the next choice a change even if the same row was still chosen.
    grid_.set_selected_index(-1);
    grid_.set_selected_index(index);
    grid_.grab_grid_focus();
  }));
}

// `dari_ketik` tells a dialog opened by typed letters from one opened by the button. The first
// kind sets dialog_cari_terbuka, which keeps ketik_selesai() from opening a second dialog; the
// callback clears it on both outcomes, or typing would never open the dialog again.
void BingkaiDaftar::buka_cari(bool dari_ketik) {
  if (dari_ketik) dialog_cari_terbuka = true;
  buka_dialog_cari(lifetime_.guard([this, dari_ketik](bool applied) {
    if (applied) {
      perlu_fokus_grid = true;
      muat(-1);
    } else if (dari_ketik) {
      // typed letters that were not searched for do not linger for the next search
      setelan_.keycariController->set_text(keadaan().keycari);
    }
    if (dari_ketik) dialog_cari_terbuka = false;
  }));
}

void BingkaiDaftar::buka_filter_data() {
  buka_dialog_filter(lifetime_.guard([this] {
    perlu_fokus_grid = true;
    muat(-1);
  }));
}

// Empties the search in the engine, in the shared text buffer and in the letters typed so far
// before loading. Letters left in teks_ketik would turn the next Enter into a search.
void BingkaiDaftar::reload_all() {
  lepas_cari();
  setelan_.keycariController->set_text("");
  teks_ketik.clear();
  perlu_fokus_grid = true;
  muat_ulang_lookup();
  muat(-1);
}

// Gets both press and release, and acts on the release. Presses other than Enter return false, so
// arrows and the like still work in the grid. On release Enter searches for the typed letters or
// calls enter_tanpa_ketik(), Escape drops the letters, and a letter, digit or space joins
// teks_ketik. Returning true consumes the key.
bool BingkaiDaftar::handleKey123(GdkEventKey* event) {
  if (!setelan_.cari) return false;
  const bool tekan = event->type == GDK_KEY_PRESS;
  std::string label = label_tombol(event);
  if (setelan_.tombol_huruf_kecil)
    for (char& c : label) c = char(std::tolower(static_cast<unsigned char>(c)));
  catat::jejak(label);
  if (multi_select) return false;
  const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
  if (tekan) {
    if (!enter) return false;
    // Remembers that the press happened here. An Enter pressed in a dialog and released over the
    // grid after the dialog closed finds the flag unset and starts nothing.
    enter_ditekan = true;
    return true;  // the release decides
  }
  if (enter_ditekan) {
    enter_ditekan = false;
    // With a single record Enter means that one, so it is chosen before enter_tanpa_ketik() may
    // act on it.
    if (jumlah_record() == 1 && grid_.selected_index() != 0) grid_.set_selected_index(0);
    if (teks_ketik.empty()) {
      enter_tanpa_ketik();
    } else {
      setelan_.keycariController->set_text(teks_ketik);
      set_cari(setelan_.keycariController->get_text());
      // Cleared before loading, so refresh() puts the normal title back in place of the letters.
      teks_ketik.clear();
      perlu_fokus_grid = true;
      muat(-1);
    }
    return true;
  }
  // The timer of the last letter may still be running; it finds teks_ketik empty and opens
  // nothing.
  if (event->keyval == GDK_KEY_Escape && !teks_ketik.empty()) {  // the letters are given up
    teks_ketik.clear();
    judul_.set_text(setelan_.judul);
    return true;
  }
  const auto huruf = daftar_master::ketik_huruf(gdk_keyval_to_unicode(event->keyval),
                                                (event->state & GDK_SHIFT_MASK) != 0);
  if (!huruf) return false;
  teks_ketik += *huruf;
  // A space joins the text but neither restarts the wait nor updates the title; the next letter
  // does both.
  if (*huruf == " ") return true;
  judul_.set_text(teks_ketik);
  waktu_ketik = Clock::now();
  Glib::signal_timeout().connect_once(sigc::track_obj([this] { ketik_selesai(); }, *this), 500);
  return true;
}

void BingkaiDaftar::ketik_selesai() {
  // Each letter starts its own 500 ms timer, and the one that finds the last letter old enough
  // acts. With letters at 0 and 300 ms, the timer at 500 sees an age of 200 ms and returns, while
  // the one at 800 sees 500 ms and opens the dialog.
  if (Clock::now() - waktu_ketik < std::chrono::milliseconds(500)) return;
  if (dialog_cari_terbuka || teks_ketik.empty()) return;
  if (setelan_.diagnostik_ketik) catat::jejak("tampilkan dialog pencarian");
  setelan_.keycariController->set_text(teks_ketik);
  teks_ketik.clear();
  judul_.set_text(setelan_.judul);
  buka_cari(true);
}

void BingkaiDaftar::hapus_data_tahap1() {
  if (!boleh(setelan_.hak_hapus) || !ada_hapus()) return;
  const auto dipilih = grid_.selected_rows();
  if (dipilih.empty()) return;
  // The active row is remembered so that pilih_lagi() can choose a neighbour once the deleted row
  // is gone.
  const int index = grid_.selected_index();
  // the rows as asked about: a page that loads while the question is open changes nothing
  std::vector<BarisGrid> rows;
  for (std::size_t row : dipilih) rows.push_back(grid_.rows().at(row));
  // Without cells set for the question, it names the record by its key cells; the first row stands
  // for the others, as they share the grid's columns.
  const std::vector<std::size_t> sel = setelan_.sel_tanya.empty() ? sel_kunci(rows.front()) : setelan_.sel_tanya;
  keluarkanpertanyaan(*this, "Hapus Data", daftar_master::pertanyaan_hapus(setelan_.kata, grid_.rows(), dipilih, sel,
                                                                                  setelan_.kata_kapital),
                      lifetime_.guard([this, rows, index](Jawaban j) {
                        if (j != Jawaban::yes) return;
                        hapusdata(rows, index);
                      }));
}

// A cell named "kode" wins over the configured position. That fallback is used as an index without
// a further check, so it must lie within the row's cells.
std::size_t BingkaiDaftar::sel_kode(const BarisGrid& row) const {
  for (std::size_t i = 0; i < row.cells.size(); ++i)
    if (row.cells[i].columnName == "kode") return i;
  return setelan_.sel_kode;
}

// Positions follow the order of kolom_kunci(), not of the grid: for the key {"nomor", "kode"} and
// cells kode, nama, nomor the result is {2, 0}. sql_hapus_master() pairs values with columns by
// that order. A missing column throws std::out_of_range, so no delete is built from part of a key.
std::vector<std::size_t> BingkaiDaftar::sel_kunci(const BarisGrid& row) const {
  const auto kolom = kolom_kunci();
  if (kolom.size() == 1 && kolom[0] == "kode") return {sel_kode(row)};
  std::vector<std::size_t> out;
  for (const auto& k : kolom) {
    std::size_t i = 0;
    while (i < row.cells.size() && row.cells[i].columnName != k) ++i;
    if (i == row.cells.size()) throw std::out_of_range("baris " + setelan_.jenis + " tanpa kolom kunci " + k);
    out.push_back(i);
  }
  return out;
}

std::vector<std::string> BingkaiDaftar::kunci_baris(const BarisGrid& row) const {
  std::vector<std::string> out;
  for (std::size_t i : sel_kunci(row)) out.push_back(row.cells[i].value);
  return out;
}

// Uses the first value of each key, which is exact where that value alone names a record; records
// that differ only in the other key columns are not told apart here. An empty key throws through
// at().
void BingkaiDaftar::buang_kunci(const std::vector<std::vector<std::string>>& kunci) {
  std::vector<std::string> kode;
  for (const auto& k : kunci) kode.push_back(k.at(0));
  buang_record(kode);
}

// Gives 0 to n-1, so 3 rows yield {0, 1, 2}. It suits helpers such as baris_bersaldo() when the
// rows passed are already the chosen ones.
std::vector<std::size_t> BingkaiDaftar::urutan(const std::vector<BarisGrid>& rows) {
  std::vector<std::size_t> semua(rows.size());
  for (std::size_t i = 0; i < semua.size(); ++i) semua[i] = i;
  return semua;
}

// Runs after the answer yes, on the rows as copied for the question. A text from tolak_hapus()
// refuses the whole set, not single rows. After that a key of several columns is deleted by all
// its values, a list with a delete rule may keep some records, and the rest use perintah_hapus().
void BingkaiDaftar::hapusdata(const std::vector<BarisGrid>& rows, int index) {
  const std::string tolak = tolak_hapus(rows);
  if (!tolak.empty()) {
    keluarkanpesan(*this, "Error", tolak);
    return;
  }
  const auto kolom = kolom_kunci();
  if (kolom.size() > 1) {
    // a record named by several cells: deleted, and dropped from the page, by all of them
    std::vector<std::vector<std::string>> kunci;
    for (const auto& row : rows) kunci.push_back(kunci_baris(row));
    kirim_hapus_kunci(daftar_master::sql_hapus_master(setelan_.tabel, kolom, kunci), kunci, index);
    return;
  }
  std::vector<std::string> kode;
  for (const auto& row : rows) kode.push_back(kunci_baris(row).front());
  if (setelan_.aturan_hapus) {
    // what the shop's data still names stays; the others go, all in one request
    set_memuat(true);
    daftar_master::hapus(*setelan_.aturan_hapus, kode, gateway_sender(),
                         lifetime_.guard([this, index](daftar_master::HasilHapus h) {
                           // Loading ends first, before the outcome is looked at, so a failed
                           // request does not leave the list waiting.
                           set_memuat(false);
                           if (!h.gagal.empty()) {
                             keluarkanpesan(*this, "Error", h.gagal);  // the list stays
                             return;
                           }
                           // Both parts can apply: of three codes, two may be deleted and leave
                           // the page while the message explains the third.
                           selesai_hapus(h.terhapus, index);
                           if (!h.alasan.empty()) keluarkanpesan(*this, "Error", h.alasan);
                         }));
    return;
  }
  std::string sql;
  // The statement is built before the loading state is set, so a throw here has nothing to undo.
  try {
    sql = perintah_hapus(kode);
  } catch (const std::exception& e) {  // a code that the delete command cannot carry
    keluarkanpesan(*this, "Error", e.what());
    return;
  }
  kirim_hapus(sql, kode, index);
}

std::string BingkaiDaftar::perintah_hapus(const std::vector<std::string>& kode) const {
  return daftar_master::sql_hapus_master(setelan_.tabel, kode);
}

// Turns each code into a key of one value, {"A", "B"} into {{"A"}, {"B"}}, so single codes and
// longer keys share the same sending and finishing steps.
void BingkaiDaftar::kirim_hapus(const std::string& sql, const std::vector<std::string>& kode, int index) {
  std::vector<std::vector<std::string>> kunci;
  for (const auto& k : kode) kunci.push_back({k});
  kirim_hapus_kunci(sql, kunci, index);
}

// The rows leave the page only after the server's OK; on failure the page and its selection stay
// as they were. The callback keeps its own copy of the keys, since the caller's vector is gone
// when the reply comes.
void BingkaiDaftar::kirim_hapus_kunci(const std::string& sql, const std::vector<std::vector<std::string>>& kunci,
                                      int index) {
  set_memuat(true);
  sendtoServer(sql, true, lifetime_.guard([this, kunci, index](const Reply& reply) {
    set_memuat(false);
    if (!reply.ok) {
      keluarkanpesan(*this, "Error", daftar_master::pesan_gagal(reply.text));
      return;
    }
    selesai_hapus_kunci(kunci, index);
  }));
}

void BingkaiDaftar::selesai_hapus(const std::vector<std::string>& hapus, int index) {
  std::vector<std::vector<std::string>> kunci;
  for (const auto& k : hapus) kunci.push_back({k});
  selesai_hapus_kunci(kunci, index);
}

// The selection is cleared before the rows go, because its indexes would point at other records
// afterwards. When nothing was deleted it stops there without a reload.
void BingkaiDaftar::selesai_hapus_kunci(const std::vector<std::vector<std::string>>& hapus, int index) {
  grid_.clear_selection();
  buang_kunci(hapus);
  if (hapus.empty()) return;
  // The rows go at once; the totals (or the whole page) come again behind them.
  segarkan_setelah_hapus(lifetime_.guard([this, index, satu = hapus.size() == 1] {
    if (satu && index >= 0) pilih_lagi(index);
  }));
}

// Chooses the row that moved into the gap. If row 9 of 10 is deleted and the page now ends at 8,
// then 9 > 8 and row 8 is taken; deleting row 4 chooses 4 again. On an emptied list index 0
// becomes -1, no row.
void BingkaiDaftar::pilih_lagi(int index) {
  Glib::signal_timeout().connect_once(sigc::track_obj(
                                          [this, index] {
                                            grid_.set_selected_index(-1);
                                            const int last = int(grid_.rows().size()) - 1;
                                            grid_.set_selected_index(index > last ? index - 1 : index);
                                            grid_.grab_grid_focus();
                                          },
                                          *this),
                                      10);
}

void BingkaiDaftar::print_laporan() {
  // every row of the list's current search and filters, not only the page on screen
  sql::Select query = sql_laporan();
  if (query.pilih.empty()) return;  // before the first load
  std::string judul = setelan_.judul_laporan;
  if (judul.empty()) {
    judul = "Data " + setelan_.jenis;
    // Position 5 is the first letter after "Data ", so "Data kas" becomes "Data Kas".
    judul[5] = char(std::toupper(static_cast<unsigned char>(judul[5])));
  }
  (new Laporan(*this, std::move(query), judul, "", true))->open({});
}

// ---- the frame over the master and document lists' engine ----------------------------------

MasterList::MasterList(SetelanDaftar setelan, std::unique_ptr<MasterDataChangeNotifier> notifier)
    : BingkaiDaftar(std::move(setelan)), masterdataChangeNotifier(std::move(notifier)) {}

MasterList::~MasterList() = default;

// Stored under the column's name, so a width stays with its column whatever its position.
void MasterList::simpan_lebar(const std::string& kolom, int lebar) {
  masterdataChangeNotifier->columnWidths[kolom] = lebar;
  masterdataChangeNotifier->kirimnotif_resize();
}

// -1 keeps the page held in the notifier, which set_cari() and ganti_per_halaman() have put at 1;
// other values replace it first. bukadata() receives the argument unchanged, -1 included.
void MasterList::muat(int halaman) {
  if (halaman != -1) masterdataChangeNotifier->halaman = halaman;
  masterdataChangeNotifier->bukadata(halaman);
}

void MasterList::pindah(int halaman) {
  masterdataChangeNotifier->halaman = halaman;
  masterdataChangeNotifier->pindah_halaman(halaman);
}

// The old page number may not exist at the new size: 80 rows have a page 8 at 10 per page but end
// at page 2 with 50. Loading is left to the caller.
void MasterList::ganti_per_halaman(int baris) {
  masterdataChangeNotifier->halaman = 1;
  masterdataChangeNotifier->per_halaman = baris;
}

// Returns to page 1 because a search can match fewer pages than the one on screen. The caller
// loads afterwards.
void MasterList::set_cari(const std::string& teks) {
  masterdataChangeNotifier->halaman = 1;
  masterdataChangeNotifier->keycari = teks;
}

// The area filter goes together with the search text, so Reload All removes both.
void MasterList::lepas_cari() {
  masterdataChangeNotifier->keycari.clear();
  masterdataChangeNotifier->filter_area.clear();
}

// Asks again with the search column, page and size as they stand. The text handed to the callback
// is not looked at, so selesai() runs whatever it says.
void MasterList::segarkan_setelah_hapus(std::function<void()> selesai) {
  // the page comes again, for its totals, its pager and the rows that move up from the next page
  auto& n = *masterdataChangeNotifier;
  n.generateEmployeeList(n.keycari_by, n.halaman, n.per_halaman, [selesai](const std::string&) { selesai(); });
}

// The callback in buka_cari() does nothing but load after an applied search, so the dialog itself
// has to put the search into the notifier it is given.
void MasterList::buka_dialog_cari(std::function<void(bool)> selesai) {
  auto* dialog = new DialogCari(*this, *masterdataChangeNotifier, setelan_.kolom_cari, setelan_.kolom_cari_lain,
                                setelan_.keycariController);
  dialog->open(std::move(selesai));
}

// Without a filter dialog in the settings nothing opens and `diterapkan` is never called;
// buka_editor() treats its own setting and `selesai` the same way.
void MasterList::buka_dialog_filter(std::function<void()> diterapkan) {
  if (setelan_.buka_filter) setelan_.buka_filter(*this, *masterdataChangeNotifier, std::move(diterapkan));
}

void MasterList::buka_editor(int index, std::function<void()> selesai) {
  if (setelan_.buka_editor) setelan_.buka_editor(*this, *masterdataChangeNotifier, index, std::move(selesai));
}
