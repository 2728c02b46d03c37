/*
 * Shows a pick list: a menu on the left, and on the right a search bar above a paged grid. User
 * actions go out through the callbacks in s_ or change the notifier's page settings; the
 * notifier's change signal then brings everything back through refresh(), which redraws the grid
 * from the notifier and the callbacks. The flag fokus_grid_ links the two directions: it is raised
 * before a load and used up by the first refresh that finds no load running.
 */
#include "screens/datamaster/ModalRoute/picker_daftar_view.h"

#include <gtkmm.h>

#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/responsive.h"
#include "screens/datamaster/master_list.h"

namespace {

// `kelas`: the theme's class of its ground, "aksi-abu" or "aksi-hijau" (white text on either).
Gtk::Button* tombol_teks(const std::string& teks, const char* kelas) {
  auto* b = Gtk::make_managed<Gtk::Button>(teks);
  b->set_name(teks);
  // Keeps the keyboard focus in the search field or the grid when a button is clicked.
  b->set_can_focus(false);
  b->get_style_context()->add_class(kelas);
  return b;
}

}  // namespace

// Covers the parent window except for a margin m on each side. A 1200 x 800 parent at (100, 50)
// with m = 10 gives 1180 x 780 at (110, 60); without a parent, 1000 x 700 at the origin is the
// base.
void letakkan_picker(Gtk::Window& w, Gtk::Widget& context) {
  int lebar = 1000, tinggi = 700, x = 0, y = 0;
  if (auto* parent = w.get_transient_for()) {
    parent->get_size(lebar, tinggi);
    parent->get_position(x, y);
  }
  const int m = int(jumlah_border(context));
  w.set_default_size(lebar - 2 * m, tinggi - 2 * m);
  w.move(x + m, y + m);
  w.get_style_context()->add_class("latar-kartu");
}

// `keluar`, `cari` and `pilih` must be set, as they are called untested; the other callbacks may
// be empty.
PickerDaftar::PickerDaftar(MasterDataChangeNotifier& notifier, Setelan setelan)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6), n_(notifier), s_(std::move(setelan)) {
  set_border_width(8);
  // The menu column is as wide as its entries, 150 to 250 pixels (a longer entry ends in "…" and
  // shows whole as its tooltip): in a narrow window the room goes to the grid, so that an invoice
  // search shows its due dates at 1200 pixels.
  auto* gulung = Gtk::make_managed<Gtk::ScrolledWindow>();
  gulung->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  gulung->set_propagate_natural_width(true);
  gulung->set_min_content_width(150);
  gulung->set_max_content_width(250);
  menu_.set_name("menu");
  menu_.set_can_focus(false);
  // Listens for activation, not selection, so the select_row in set_menu does not count as a
  // user's choice. The row's name carries the entry's key.
  menu_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    if (s_.menu_dipilih) s_.menu_dipilih(row->get_name());
  });
  gulung->add(menu_);
  pack_start(*gulung, false, false);

  auto* keluar = tombol_teks("Exit", "aksi-abu");
  keluar->signal_clicked().connect([this] { s_.keluar(); });
  bar_.pack_start(*keluar, false, false);
  cari_.set_placeholder_text(s_.hint);
  cari_.set_name("cari");
  cari_.set_size_request(-1, 42);
  cari_.signal_activate().connect([this] { s_.cari(); });
  bar_.pack_start(cari_, true, true);
  auto* c = tombol_teks("Cari", "aksi-abu");
  c->signal_clicked().connect([this] { s_.cari(); });
  bar_.pack_start(*c, false, false);
  auto* p = tombol_teks("Pilih", "aksi-hijau");
  p->signal_clicked().connect([this] { s_.pilih(); });
  bar_.pack_start(*p, false, false);
  kanan_.pack_start(bar_, false, false);
  kanan_.pack_start(grid_, true, true);
  pack_start(kanan_, true, true);

  grid_.signal_column_resized().connect([this](std::string nama, int lebar) {
    n_.columnWidths[nama] = lebar;
    n_.kirimnotif_resize();
  });
  // more than one page of matches stays reachable
  grid_.signal_page_chosen().connect([this](int page) {
    fokus_grid_ = true;
    n_.pindah_halaman(page);
  });
  grid_.signal_rows_per_page_chosen().connect([this](int rows) {
    // The old page number means other rows at a new size: page 5 starts at row 41 with 10 rows per
    // page, but at row 201 with 50.
    n_.halaman = 1;
    n_.per_halaman = rows;
    fokus_grid_ = true;
    n_.bukadata(-1);
  });
  // Connected ahead of the grid's default handler (the final false), so Enter picks the record
  // before the view can use the key itself.
  grid_.view().signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        if (e->keyval != GDK_KEY_Return && e->keyval != GDK_KEY_KP_Enter) return false;
        s_.pilih();
        return true;
      },
      false);
  // track_obj ends the connection when the picker is destroyed, so a later notification cannot
  // call into a dead object.
  n_.signal_changed().connect(sigc::track_obj([this] { refresh(); }, *this));
  show_all();
}

void PickerDaftar::set_menu(const std::vector<std::pair<std::string, std::string>>& entri, const std::string& aktif) {
  kosongkan(menu_);
  for (const auto& [kunci, teks] : entri) {
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_name(kunci);
    row->set_can_focus(false);
    auto* l = Gtk::make_managed<Gtk::Label>(teks);
    l->set_xalign(0);
    l->set_ellipsize(Pango::ELLIPSIZE_END);
    l->set_tooltip_text(teks);
    l->set_margin_start(10);
    l->set_margin_top(6);
    l->set_margin_bottom(6);
    row->add(*l);
    menu_.append(*row);
    if (kunci == aktif) menu_.select_row(*row);
  }
  menu_.show_all();
}

void PickerDaftar::fokus_setelah_muat() { fokus_grid_ = true; }

// Runs on each notification, including those for column widths, so the rows are replaced only when
// the source object or the error flag differs from what was last shown. The source is compared by
// address: rows changed inside the same source are not picked up here.
void PickerDaftar::refresh() {
  grid_.set_columns(n_.mastercolom());
  const void* now = s_.sumber ? s_.sumber() : nullptr;
  if (now != sumber_tampil_ || n_.ada_error != error_tampil_) {
    sumber_tampil_ = now;
    error_tampil_ = n_.ada_error;
    const auto* rows = s_.baris ? s_.baris() : nullptr;
    grid_.set_rows(rows ? *rows : std::vector<BarisGrid>{});
  }
  const bool memuat = n_.isLoading();
  grid_.set_loading(memuat);
  grid_.set_error(!memuat && n_.ada_error ? n_.pesan_error : "");
  const std::string belum = daftar_master::teks_belum_terhitung(n_.menghitung(), n_.pesan_hitung);
  // First match wins: nothing while loading or after an error, then the text about an unfinished
  // count, then the caller's summary if there is one.
  grid_.set_summary(memuat || n_.ada_error ? "" : !belum.empty() ? belum : s_.ringkasan ? s_.ringkasan() : "");
  grid_.set_pager(n_.jumlah_halaman, n_.halaman, n_.per_halaman);
  // While a load runs the flag stays raised. Clearing it before the timer starts makes one request
  // move the focus once.
  if (!memuat && fokus_grid_) {
    fokus_grid_ = false;
    // The picker may be gone when the 100 ms have passed, hence the guard.
    Glib::signal_timeout().connect_once(lifetime_.guard([this] { fokus_ke_grid(); }), 100);
  }
}

// The first row is selected so that Enter can pick at once; with multiple selection, nothing is
// chosen for the user. An empty grid still takes the focus.
void PickerDaftar::fokus_ke_grid() {
  if (!grid_.rows().empty() && !grid_.multi_select()) grid_.set_selected_index(0);
  grid_.grab_grid_focus();
}

// Returns true when the key was used. Escape counts only with `lepas` true, while Ctrl+F or Meta+F
// works either way, and in capitals too, as Shift or Caps Lock sends them.
bool PickerDaftar::kunci(GdkEventKey* event, bool lepas) {
  if (lepas && event->keyval == GDK_KEY_Escape) {
    s_.keluar();
    return true;
  }
  const bool ctrl = event->state & (GDK_CONTROL_MASK | GDK_META_MASK);
  if (ctrl && (event->keyval == GDK_KEY_f || event->keyval == GDK_KEY_F)) {
    cari_.set_text("");
    cari_.grab_focus();
    return true;
  }
  return false;
}
