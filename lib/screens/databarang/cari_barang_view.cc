/*
 * Draws the item search, its size-and-colour and serial-number pickers, a one-line text prompt and
 * the package editor, each a modal window that ends by closing with a result. The search, pickers
 * and editor keep their state in a notifier: input writes to it and starts a load, and its change
 * signal redraws the window from it. A picked item goes through lanjut_pilih, which opens a
 * further picker when one is needed and hands on the completed item, or nothing on cancel. The
 * package editor uses the same search to add components and saves the package as one batch. Timers
 * and replies reach a window through its lifetime guard, since it may have closed in the meantime.
 */
#include "screens/databarang/cari_barang_view.h"
#include "core/catat.h"
#include "core/extensions.h"

#include <gtkmm.h>

#include <algorithm>
#include <limits>

#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/pergerakan.h"
#include "global/pilih_outlet.h"
#include "global/responsive.h"
#include "models/row.h"
#include "screens/datamaster/ModalRoute/picker_daftar_view.h"
#include "screens/datamaster/master_list.h"

namespace {

// The text doubles as the widget's name. The button takes no focus, so a click leaves the keyboard
// in the grid or the search field.
Gtk::Button* tombol_teks(const std::string& teks, bool hijau = false) {
  auto* b = Gtk::make_managed<Gtk::Button>(teks);
  b->set_name(teks);
  b->set_can_focus(false);
  if (hijau) b->get_style_context()->add_class("aksi-hijau");  // white on green (global/theme_view.cc)
  return b;
}

// Either modifier is enough, and both letter cases are tested because Shift or Caps Lock turns the
// key value into the capital.
bool ctrl_f(GdkEventKey* e) {
  return (e->state & (GDK_CONTROL_MASK | GDK_META_MASK)) && (e->keyval == GDK_KEY_f || e->keyval == GDK_KEY_F);
}

// NaN is the "no width chosen" value the notifiers also fill in. It does not equal itself, so it
// cannot be tested for with ==.
const double kOtomatis = std::numeric_limits<double>::quiet_NaN();

// A width the user dragged is taken from the map; a name that is not in it falls back to the
// automatic width, with `min` passed along in both cases.
KolomGrid kolom(const ColumnWidths& w, const char* nama, const char* caption, int min, Rata r = Rata::kiri) {
  auto it = w.find(nama);
  return KolomGrid{nama, caption, r, min, it == w.end() ? kOtomatis : it->second};
}

// A placeholder of zero width takes the place of a column that does not apply, so the number of
// columns stays equal to the number of cells in each row.
KolomGrid kosong() { return KolomGrid{"_blank", "", Rata::kanan, 0, 0}; }

SelGrid sel(const std::string& nama, const std::string& nilai, Rata r = Rata::kiri) {
  return SelGrid{nama, nilai, JenisSel::teks, r, 0};
}

// The top bar of the pickers: "Exit", the search field, "Cari", "Pilih".
Gtk::Box* bar_picker(Gtk::Entry& cari, const std::string& hint, std::function<void()> exit,
                     std::function<void()> cari_aksi, std::function<void()> pilih) {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* keluar = tombol_teks("Exit");
  keluar->signal_clicked().connect(std::move(exit));
  bar->pack_start(*keluar, false, false);
  cari.set_placeholder_text(hint);
  cari.set_name("cari");
  bar->pack_start(cari, true, true);
  auto* c = tombol_teks("Cari");
  // The search action is connected to both the button and Enter in the field, so it is copied
  // here, while `exit` and `pilih` each have one use and are moved.
  c->signal_clicked().connect(cari_aksi);
  cari.signal_activate().connect(cari_aksi);
  bar->pack_start(*c, false, false);
  auto* p = tombol_teks("Pilih", true);
  p->signal_clicked().connect(std::move(pilih));
  bar->pack_start(*p, false, false);
  return bar;
}

// The body of a picker: its top bar over its grid, Enter in the grid picking the selected row,
// a dragged column width kept in `lebar` and the grid redrawn through `gambar`.
Gtk::Box* badan_picker(Gtk::Entry& cari, DataGrid& grid, const std::string& hint, ColumnWidths& lebar,
                       std::function<void()> exit, std::function<void()> cari_aksi, std::function<void()> pilih,
                       std::function<void()> gambar) {
  auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  isi->set_border_width(8);
  // `pilih` is passed on as a copy because the key handler below needs it too.
  isi->pack_start(*bar_picker(cari, hint, std::move(exit), std::move(cari_aksi), pilih), false, false);
  isi->pack_start(grid, true, true);
  // `lebar` is held by reference, so it must live as long as the grid's signal. Both pickers pass
  // the width map of the notifier in the same window.
  grid.signal_column_resized().connect([&lebar, gambar](std::string nama, int w) {
    lebar[nama] = w;
    gambar();
  });
  // The final `false` connects this handler ahead of the tree view's own key handling. Otherwise
  // the view could use up Enter before the pick is made.
  grid.view().signal_key_press_event().connect(
      [pilih](GdkEventKey* e) {
        if (e->keyval != GDK_KEY_Return && e->keyval != GDK_KEY_KP_Enter) return false;
        pilih();
        return true;
      },
      false);
  return isi;
}

// Escape (on release) leaves a picker, Ctrl+F empties and focuses its search field.
bool kunci_picker(GdkEventKey* event, Gtk::Entry& cari, const std::function<void()>& keluar) {
  // The return value tells the caller whether the key was used; on false the window passes the
  // event on to its base class.
  if (event->keyval == GDK_KEY_Escape) {
    keluar();
    return true;
  }
  if (ctrl_f(event)) {
    cari.set_text("");
    cari.grab_focus();
    return true;
  }
  return false;
}

}  // namespace

// ---- the item search ------------------------------------------------------------------------

void lanjut_pilih(Gtk::Widget& context, const Barang& b, const std::vector<Barang_Diskon>& diskon,
                  const cari_barang::Argumen& arg, const std::string& lokasi, const std::string& keycari,
                  std::function<void(std::optional<Barang>)> done) {
  // The kind is copied because the callbacks below run after this function has returned, when
  // `arg` may be gone.
  const std::string jenis = arg.jenis;
  switch (cari_barang::langkah_pilih(b, arg)) {
    case cari_barang::Langkah::selesai:
      // Nothing more to ask, so `done` runs before this function returns. In the other two cases
      // it runs when the picker closes, so callers must cope with both.
      return done(cari_barang::lengkapi(b, lokasi, diskon, jenis, nullptr, nullptr));
    case cari_barang::Langkah::pilih_ukuran_warna: {
      auto* p = new CariBarang_UkuranDanWarna(context, jenis, lokasi, arg.kode_cabang, keycari, b, arg.barang_inputed,
                                              arg.sn_inputed);
      // Everything the callback needs is captured by value, tier rows included, because the search
      // may load another page while the picker is open.
      p->open([b, diskon, jenis, lokasi, done](std::optional<Stok_Per_Ukuran_Warna> uw) {
        // A cancelled picker gives an empty result rather than an incomplete item, so the caller
        // can keep its own window open.
        if (!uw) return done(std::nullopt);
        done(cari_barang::lengkapi(b, lokasi, diskon, jenis, &*uw, nullptr));
      });
      return;
    }
    case cari_barang::Langkah::pilih_serial: {
      // This path is for items without a size and colour, so both are passed empty. Items that
      // have them get this picker from the size-and-colour window.
      auto* p = new CariBarang_SerialNumber(context, keycari, b.kode, "", "", lokasi, arg.kode_cabang, arg.sn_inputed);
      p->open([b, diskon, jenis, lokasi, done](std::optional<std::vector<SerialNumber_Lokasi>> sn) {
        if (!sn) return done(std::nullopt);
        done(cari_barang::lengkapi(b, lokasi, diskon, jenis, nullptr, &*sn));
      });
      return;
    }
  }
}

CariBarang::CariBarang(Gtk::Widget& context, cari_barang::Argumen argumen)
    : Modal(context, std::nullopt), arg_(std::move(argumen)), lokasi_(arg_.lokasi_stok) {
  set_title("Cari Barang");
  // The marker has to be noticed before keycari_awal turns it into an empty text; fokus_ke_grid
  // uses the flag once, after the first load.
  auto_fokus_cari_ = arg_.keycari == cari_barang::kAutoFokusCari;
  cari_.set_text(cari_barang::keycari_awal(arg_.keycari));
  cari_.set_position(-1);
  // The model starts loading as it is built, before the signal is connected further down. The
  // refresh() at the end of this constructor therefore draws the first loading state.
  databarangChangeNotifier = cari_barang::buat_model(arg_);

  auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  isi->set_border_width(8);
  auto* gulung = Gtk::make_managed<Gtk::ScrolledWindow>();
  gulung->set_size_request(250, -1);
  gulung->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  kategori_.set_name("kategori");
  kategori_.set_can_focus(false);
  kategori_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    // The first row means all categories and is recognised by its position; its visible name is
    // not used as a filter.
    pilih_kategori(row->get_index() == 0 ? "" : row->get_name());
  });
  gulung->add(kategori_);
  isi->pack_start(*gulung, false, false);

  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  for (auto* p : {&pill_barang_, &pill_paket_}) {
    const bool barang = p == &pill_barang_;
    auto* l = Gtk::make_managed<Gtk::Label>(barang ? "Barang" : "Paket Barang");
    l->set_angle(90);
    p->add(*l);
    p->set_name(barang ? "Barang" : "Paket Barang");
    p->set_can_focus(false);
    p->set_size_request(34, 130);
    // Switching between items and packages drops the search text and all three filters in the
    // model before loading, so a filter of one kind does not limit the other.
    p->signal_clicked().connect([this, barang] {
      auto& n = notifier();
      n.set_jenisbarang(barang ? "BARANG" : "PAKET");
      // refocus_ is a request: the refresh after the load has ended moves the focus to the grid
      // and clears it.
      refocus_ = true;
      n.keycari.clear();
      n.filter_kategori.clear();
      n.filter_golongan.clear();
      n.filter_supplier.clear();
      n.bukadata(-1);
    });
    strip->pack_start(*p, false, false);
  }
  isi->pack_start(*strip, false, false);

  auto* utama = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* bar = bar_picker(
      cari_, "Cari kode atau nama barang (CTRL + f)", [this] { close(std::nullopt); },
      [this] {
        auto& n = notifier();
        // The search begins at page 1, because a narrower result may not have the page that is
        // open now. This button action leaves the category filter as it is, unlike Enter in the
        // field.
        n.halaman = 1;
        n.keycari = cari_.get_text();
        refocus_ = true;
        n.bukadata(-1);
      },
      [this] { pilih_barang(); });
  // Enter in the field searches afresh, categories included
  cari_.signal_activate().connect([this] { cari_dari_field(); }, false);
  lokasi_label_.set_name("lokasi");
  bar->pack_start(lokasi_label_, false, false);
  // pack_start appends, so the label is moved to place 1, right after "Exit". The location button
  // below goes to place 2, which gives Exit, location, button, search field, Cari, Pilih.
  bar->reorder_child(lokasi_label_, 1);
  // Where the popup does not apply the button is not built at all, and the stock side stays the
  // one the caller passed.
  if (cari_barang::popup_lokasi(arg_.jenis)) {
    auto* ganti = tombol_teks("Ganti Lokasi Stok");
    ganti->set_tooltip_text("Ganti Lokasi Stok");
    ganti->signal_clicked().connect([this, ganti] {
      auto* menu = Gtk::make_managed<Gtk::Menu>();
      for (const char* l : {"TOKO", "GUDANG"}) {
        auto* item = Gtk::make_managed<Gtk::MenuItem>(l);
        // `l` points to a string literal, so the captured pointer is still valid when the menu
        // item is chosen after the loop.
        item->signal_activate().connect([this, l] { pilih_lokasi(l); });
        menu->append(*item);
      }
      menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
      menu->show_all();
      menu->popup_at_widget(ganti, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    });
    bar->pack_start(*ganti, false, false);
    bar->reorder_child(*ganti, 2);
  }
  utama->pack_start(*bar, false, false);
  utama->pack_start(grid_, true, true);
  isi->pack_start(*utama, true, true);
  add(*isi);

  grid_.signal_column_resized().connect([this](std::string nama, int lebar) {
    notifier().columnWidths[nama] = lebar;
    notifier().kirimnotif_resize();
  });
  // the search pages past its first rows, so an older item stays reachable
  grid_.signal_page_chosen().connect([this](int page) {
    // Paging moves the focus back to the rows as a search does, so the keyboard can go on from the
    // first row of the new page.
    refocus_ = true;
    notifier().bukadata(page);
  });
  grid_.signal_rows_per_page_chosen().connect([this](int rows) {
    // A page number means other rows once the size changes: row 41 is on page 3 at 20 rows a page
    // but on page 1 at 50. Starting from page 1 avoids landing past the end.
    notifier().halaman = 1;
    notifier().per_halaman = rows;
    notifier().bukadata(-1);
  });
  // Connected ahead of the tree view's own handler, so Enter picks the item before the view can
  // act on it.
  grid_.view().signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        if (e->keyval != GDK_KEY_Return && e->keyval != GDK_KEY_KP_Enter) return false;
        pilih_barang();
        return true;
      },
      false);
  // a double click on a row picks it, as Enter does (its first click has selected it)
  grid_.view().signal_button_press_event().connect(
      [this](GdkEventButton* e) {
        if (e->type != GDK_2BUTTON_PRESS || e->button != 1) return false;
        Gtk::TreeModel::Path path;
        // A double click below the last row hits no path and picks nothing.
        if (!grid_.view().get_path_at_pos(int(e->x), int(e->y), path)) return false;
        // pilih_barang reads the selection, so the row under the pointer is selected first.
        grid_.view().get_selection()->select(path);
        pilih_barang();
        return true;
      },
      false);
  notifier().signal_changed().connect(sigc::mem_fun(*this, &CariBarang::refresh));
  letakkan_picker(*this, context);
  refresh();
}

// Filters and search text must already be in the notifier when this is called; it only returns to
// page 1, asks for the focus and loads.
void CariBarang::muat_ulang() {
  refocus_ = true;
  notifier().halaman = 1;
  notifier().bukadata(-1);
}

// Enter searches across all categories, so the filter is dropped and the category list follows the
// page again. This handler is connected ahead of the one bar_picker sets on the same field, so the
// filter is already empty when that one runs.
void CariBarang::cari_dari_field() {
  kategori_beku_ = false;
  kategori_beku_list_.clear();
  notifier().filter_kategori.clear();
  notifier().keycari = cari_.get_text();
  muat_ulang();
}

void CariBarang::pilih_kategori(const std::string& kategori) {
  // The categories are those of the page shown, so filtering by one would shrink the list to that
  // one. The first choice therefore saves the list before the filter is set: with A, B and C on
  // the page, choosing B still leaves A and C to click. Later choices keep the saved list until
  // Enter in the field releases it.
  if (!kategori_beku_) {
    kategori_beku_list_ = cari_barang::kategori_tampil(notifier().list_kategori, *notifier().list_barang);
    kategori_beku_ = true;
  }
  notifier().filter_kategori = kategori;
  muat_ulang();
}

// No query is sent here. Emptying kolom_grid makes refresh() ask for the master columns again, now
// with the new stock side in the model.
void CariBarang::pilih_lokasi(const std::string& lokasi) {
  lokasi_ = lokasi;
  notifier().lokasi_stok = lokasi;
  notifier().kolom_grid.clear();
  refresh();
}

void CariBarang::isi_kategori() {
  // The list is rebuilt from nothing on each call, so the selected row has to be found again from
  // the model's filter.
  kosongkan(kategori_);
  const auto daftar = kategori_beku_ ? kategori_beku_list_
                                     : cari_barang::kategori_tampil(notifier().list_kategori, *notifier().list_barang);
  auto tambah = [this](const std::string& nama, const std::string& teks) {
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_name(nama);
    row->set_can_focus(false);
    auto* l = Gtk::make_managed<Gtk::Label>(teks);
    l->set_xalign(0);
    l->set_margin_start(10);
    row->add(*l);
    kategori_.append(*row);
    // An empty filter selects the first row, the one for all categories. select_row does not emit
    // row_activated, so refilling the list does not start another load.
    if (nama == notifier().filter_kategori || (nama == "Semua Kategori" && notifier().filter_kategori.empty()))
      kategori_.select_row(*row);
  };
  tambah("Semua Kategori", "Semua Kategori");
  for (const auto& k : daftar) tambah(k, k);
  kategori_.show_all();
}

// Runs on each change signal and after a change of location, so it must be repeatable: it derives
// the whole window from the model and does the costly or disruptive parts only when needed.
void CariBarang::refresh() {
  auto& n = notifier();
  // a stock of no outlet reads nothing: the list says so beside the stock side
  lokasi_label_.set_text(cells::upper(lokasi_) + (outlet_belum_dipilih(mode_web(), arg_.kode_cabang)
                                                      ? std::string("  (") + kOutletBelumDipilih + ")"
                                                      : std::string()));
  for (auto* p : {&pill_barang_, &pill_paket_}) {
    auto style = p->get_style_context();
    style->add_class("pil-jenis");
    // Comparing the two truths covers both buttons: for the package button the left side is false,
    // so it lights up when the kind is not "BARANG".
    if ((p == &pill_barang_) == (n.jenisbarang == "BARANG")) style->add_class("aktif");
    else style->remove_class("aktif");
  }
  grid_.set_columns(n.kolom_grid.empty() ? n.mastercolom("barang") : n.kolom_grid);
  const auto& src = n.barangDataSource();
  // Rows and categories are replaced only when the model has a new data source. The stored pointer
  // serves for this comparison; a column resize or a loading notice leaves the rows in place.
  if (src.get() != sumber_tampil_) {
    sumber_tampil_ = src.get();
    grid_.set_rows(src->rows());
    isi_kategori();
  }
  grid_.set_loading(n.isLoading());
  // While a load runs an empty text is passed, so an earlier error does not stay beside the
  // loading state.
  grid_.set_error(!n.isLoading() && n.ada_error ? n.pesan_error : "");
  // a count that failed leaves the page and says so
  grid_.set_summary(n.total_siap() ? "Total Barang : " + double_to_string_formatted(double(n.recordsTotal))
                                   : daftar_master::teks_belum_terhitung(false, n.pesan_hitung));
  grid_.set_pager(n.jumlah_halaman, n.halaman, n.per_halaman);
  // The request is cleared before the timer starts, so later refreshes do not pull the focus away
  // from someone typing. The move itself waits 100 milliseconds, and the guard covers a window
  // closed within that time.
  if (!n.isLoading() && refocus_) {
    refocus_ = false;
    Glib::signal_timeout().connect_once(lifetime_.guard([this] { fokus_ke_grid(); }), 100);
  }
}

void CariBarang::fokus_ke_grid() {
  // Opening with the marker puts the cursor in the search field instead of the grid. This happens
  // once; after later loads the focus goes to the rows as usual.
  if (auto_fokus_cari_) {
    auto_fokus_cari_ = false;
    cari_.set_text("");
    cari_.grab_focus();
    return;
  }
  // a row the keyboard already went to in these rows stays chosen
  if (grid_.view().has_focus() && grid_.selected_index() >= 0) return;
  // An empty result has no row to select, but the grid still takes the focus.
  if (!grid_.rows().empty()) grid_.set_selected_index(0);
  grid_.grab_grid_focus();
}

void CariBarang::pilih_barang() {
  auto& n = notifier();
  const int i = grid_.selected_index();  // the row shown selected, whatever the sort
  // A negative index means no row is selected, and the upper bound covers a grid and list that
  // differ in length.
  if (i < 0 || i >= int(n.list_barang->size())) return;
  // The item is copied out, since a later load may replace the list while a further picker is
  // open.
  Barang b = n.list_barang->at(std::size_t(i));
  b.lokasi_stok = lokasi_;
  // The further pickers get the text this window was opened with, without the marker, not what has
  // since been typed in the field.
  lanjut_pilih(*this, b, n.list_barang_diskon, arg_, lokasi_, cari_barang::keycari_awal(arg_.keycari),
               lifetime_.guard([this](std::optional<Barang> hasil) {
                 // Cancelling a further picker returns to this search with its rows as they were;
                 // only a completed item closes the window.
                 if (!hasil) return fokus_ke_grid();
                 close(std::move(hasil));
               }));
}

bool CariBarang::on_key_press_event(GdkEventKey* event) {
  if (ctrl_f(event)) {
    cari_.set_text("");
    cari_.grab_focus();
    return true;
  }
  // Down or Up outside the grid (the rows have come but the focus has not moved to them yet)
  // moves in the grid as if it had: from the first row, which the grid takes the focus with
  const bool turun = event->keyval == GDK_KEY_Down || event->keyval == GDK_KEY_KP_Down;
  const bool naik = event->keyval == GDK_KEY_Up || event->keyval == GDK_KEY_KP_Up;
  // With the focus already in the grid the key is left to the grid itself. While a load runs, or
  // without rows, there is nothing to move in.
  if ((turun || naik) && !grid_.view().has_focus() && !grid_.rows().empty() && !notifier().isLoading()) {
    const int n = int(grid_.rows().size());
    const int dari = grid_.selected_index() < 0 ? 0 : grid_.selected_index();
    // Without a selection the move starts from row 0, so Down goes to row 1 and Up stays at 0.
    // With 10 rows, Down on the last one is clamped to index 9.
    grid_.set_selected_index(std::clamp(dari + (turun ? 1 : -1), 0, n - 1));
    grid_.grab_grid_focus();
    return true;
  }
  return Modal::on_key_press_event(event);
}

// Escape acts on release here and in both pickers. If a picker closed on the press, the release of
// the same stroke could reach this window and close it too.
bool CariBarang::on_key_release_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    close(std::nullopt);
    return true;
  }
  return Modal::on_key_release_event(event);
}

// ---- size and colour ---------------------------------------------------------------------------

CariBarang_UkuranDanWarna::CariBarang_UkuranDanWarna(Gtk::Widget& context, const std::string& jenis,
                                                     const std::string& lokasi, const std::string& kode_cabang,
                                                     const std::string& keycari, const Barang& barang,
                                                     std::vector<BarangInputed> barang_inputed,
                                                     std::vector<SnInputed> sn_inputed)
    : Modal(context, std::nullopt),
      jenis_(jenis), lokasi_(lokasi), kode_cabang_(kode_cabang), keycari_(keycari), barang_(barang),
      sn_inputed_(std::move(sn_inputed)),
      notifier_(jenis, lokasi, kode_cabang, barang.kode, std::move(barang_inputed)) {
  set_title("Pilih Ukuran & Warna");
  // The text of the item search is only shown in the field. The notifier does not receive it, so
  // the first load lists sizes and colours without a text filter until the user searches here.
  cari_.set_text(keycari);
  cari_.set_position(-1);
  add(*badan_picker(
      cari_, grid_, "Cari Ukuran & Warna (Ctrl + f)", notifier_.columnWidths, [this] { close(std::nullopt); },
      [this] {
        // sql() reads keycari from the notifier, so the text has to be stored before the load
        // starts.
        notifier_.keycari = cari_.get_text();
        notifier_.generateEmployeeList();
      },
      [this] { pilih_barang(); }, [this] { refresh(); }));
  notifier_.signal_changed().connect(sigc::mem_fun(*this, &CariBarang_UkuranDanWarna::refresh));
  letakkan_picker(*this, context);
  // The notifier began loading in its own constructor, before the signal was connected. This first
  // refresh notes that load in dimuat_; without it the rows would not be taken over when the reply
  // comes.
  refresh();
}

void CariBarang_UkuranDanWarna::refresh() {
  const auto& w = notifier_.columnWidths;
  // Callers pass "toko" as well as "TOKO" and "GUDANG", so the case is levelled before comparing.
  const std::string l = huruf_kecil(lokasi_);
  // Only the stock column of the chosen location is shown; the other one becomes a placeholder,
  // and the cells below keep the same order as these columns.
  grid_.set_columns({kolom(w, "ukuran", "Ukuran", 150), kolom(w, "warna", "Warna", 150),
                     l == "toko" ? kolom(w, "toko", "Stok\r\nToko", 120, Rata::kanan) : kosong(),
                     l == "gudang" ? kolom(w, "gudang", "Stok\r\nGudang", 120, Rata::kanan) : kosong(),
                     kolom(w, "kode_barang", "Kode\r\nBarang", 130), kolom(w, "nama_barang", "Nama\r\nBarang", 250),
                     kolom(w, "harga", "Harga\r\nJual", 120, Rata::kanan), kolom(w, "kategori", "Kategori", 120),
                     kolom(w, "satuan", "Satuan", 120)});
  std::vector<BarisGrid> rows;
  for (const auto& u : notifier_.list) {
    BarisGrid r;
    // Name, category and unit come from the item the window was opened for and repeat in each row;
    // the other cells come from the size-and-colour row.
    r.cells = {sel("ukuran", u.ukuran), sel("warna", u.warna),
               sel("toko", double_to_string_formatted(u.toko), Rata::kanan),
               sel("gudang", double_to_string_formatted(u.gudang), Rata::kanan), sel("kode_barang", u.kode_barang),
               sel("nama_barang", barang_.nama), sel("harga", double_to_string_formatted(u.harga), Rata::kanan),
               sel("kategori", barang_.kategori), sel("satuan", barang_.satuan)};
    rows.push_back(std::move(r));
  }
  grid_.set_loading(notifier_.isLoading);
  grid_.set_error(!notifier_.isLoading && notifier_.ada_error ? notifier_.pesan_error : "");
  grid_.set_summary("Pilih Ukuran & Warna");
  // dimuat_ remembers that a load was seen running, so rows are replaced once, when it ends. A
  // refresh caused by a column resize finds it false and leaves the rows and the selection alone.
  if (notifier_.isLoading) {
    dimuat_ = true;
  } else if (dimuat_) {  // a load has just ended
    dimuat_ = false;
    grid_.set_rows(std::move(rows));
    // The first row is selected after a short delay, so Enter alone can pick it; the guard covers
    // a window closed before that.
    Glib::signal_timeout().connect_once(lifetime_.guard([this] {
                                          if (!grid_.rows().empty()) grid_.set_selected_index(0);
                                          grid_.grab_grid_focus();
                                        }),
                                        100);
  }
}

void CariBarang_UkuranDanWarna::pilih_barang() {
  const int i = grid_.selected_index();
  if (i < 0 || i >= int(notifier_.list.size())) return;
  // A copy, because it has to outlive a reload of the list while the serial picker is open, and it
  // receives the serials afterwards.
  Stok_Per_Ukuran_Warna row = notifier_.list.at(std::size_t(i));
  if (!barang_.sn || jenis_ == "PEMBELIAN") return close(row);  // a purchase types its new serials itself
  // The serial picker is narrowed to this row's size and colour, so serials of other variants are
  // not offered.
  auto* p = new CariBarang_SerialNumber(*this, keycari_, barang_.kode, row.ukuran, row.warna, lokasi_, kode_cabang_,
                                        sn_inputed_);
  p->open(lifetime_.guard([this, row](std::optional<std::vector<SerialNumber_Lokasi>> sn) mutable {
    // Leaving the serial picker comes back to the sizes instead of closing this window, with the
    // first row selected again.
    if (!sn) {
      if (!grid_.rows().empty()) grid_.set_selected_index(0);
      grid_.grab_grid_focus();
      return;
    }
    // The serials travel inside the row; cari_barang::lengkapi takes them from there when the item
    // is completed.
    row.sn_terpilih = *sn;
    close(row);
  }));
}

bool CariBarang_UkuranDanWarna::on_key_release_event(GdkEventKey* event) {
  return kunci_picker(event, cari_, [this] { close(std::nullopt); }) || Modal::on_key_release_event(event);
}

// ---- serial numbers -------------------------------------------------------------------------------

CariBarang_SerialNumber::CariBarang_SerialNumber(Gtk::Widget& context, const std::string& keycari,
                                                 const std::string& kode_barang, const std::string& ukuran,
                                                 const std::string& warna, const std::string& lokasi,
                                                 const std::string& kode_cabang, std::vector<SnInputed> sn_inputed)
    : Modal(context, std::nullopt),
      notifier_(kode_barang, ukuran, warna, lokasi, kode_cabang, std::move(sn_inputed)) {
  set_title("Pilih Serial Number");
  // As in the size-and-colour picker, the text is shown but not given to the notifier, so the
  // first load is not limited by it.
  cari_.set_text(keycari);
  cari_.set_position(-1);
  add(*badan_picker(
      cari_, grid_, "Cari Serial Number", notifier_.columnWidths, [this] { close(std::nullopt); },
      [this] {
        notifier_.keycari = cari_.get_text();
        notifier_.generateEmployeeList();
      },
      [this] { pilih_sn(); }, [this] { refresh(); }));
  // Several rows can be ticked, one for each unit sold or moved; pilih_sn reads the ticks instead
  // of a single selected row.
  grid_.set_multi_select(true);
  notifier_.signal_changed().connect(sigc::mem_fun(*this, &CariBarang_SerialNumber::refresh));
  letakkan_picker(*this, context);
  // Needed for the same reason as in the size-and-colour picker: it records the load that is
  // already running.
  refresh();
}

void CariBarang_SerialNumber::refresh() {
  const auto& w = notifier_.columnWidths;
  grid_.set_columns({kolom(w, "sn", "Serial Number", 200), kolom(w, "update_terakhir", "Tgl Beli", 110),
                     kolom(w, "jenistrx", "Jenis Trx", 120), kolom(w, "ket", "Keterangan", 250),
                     kolom(w, "ukuran", "Ukuran", 110), kolom(w, "warna", "Warna", 100),
                     kolom(w, "kd_cabang", "Lokasi\r\nCabang", 120), kolom(w, "lokasi", "Lokasi\r\nStok", 120),
                     kolom(w, "status", "Status", 120)});
  grid_.set_loading(notifier_.isLoading);
  grid_.set_error(!notifier_.isLoading && notifier_.ada_error ? notifier_.pesan_error : "");
  grid_.set_summary("Pilih Serial Number");
  // The rows are built only when a load ends. A redraw in between, for example after a column
  // resize, must not set them again, as the ticks belong to the rows shown.
  if (notifier_.isLoading) {
    dimuat_ = true;
  } else if (dimuat_) {  // a load has just ended: nothing ticked in advance
    dimuat_ = false;
    std::vector<BarisGrid> rows;
    for (const auto& s : notifier_.list) {
      BarisGrid r;
      r.cells = {sel("sn", s.sn),       sel("update_terakhir", s.update_terakhir), sel("jenistrx", s.jenistrx),
                 sel("ket", s.ket),     sel("ukuran", s.ukuran),                   sel("warna", s.warna),
                 sel("kd_cabang", s.kd_cabang), sel("lokasi", s.lokasi),           sel("status", s.status)};
      rows.push_back(std::move(r));
    }
    grid_.set_rows(std::move(rows));
    // Unlike in the size-and-colour picker no row is selected here; the grid only takes the focus.
    Glib::signal_timeout().connect_once(lifetime_.guard([this] { grid_.grab_grid_focus(); }), 100);
  }
}

void CariBarang_SerialNumber::pilih_sn() {
  // The ticked indexes refer to notifier_.list, which is the list the grid rows were built from,
  // in the same order.
  auto dipilih = cari_barang::pilih_sn(notifier_.list, grid_.selected_rows());
  if (!dipilih) {  // nothing ticked is no choice, never an empty line
    keluarkanpesan(*this, "Err", "Pilih dulu serial");
    // The window stays open after the message, so the user can still tick a serial or leave with
    // Escape.
    return;
  }
  close(std::move(dipilih));
}

bool CariBarang_SerialNumber::on_key_release_event(GdkEventKey* event) {
  return kunci_picker(event, cari_, [this] { close(std::nullopt); }) || Modal::on_key_release_event(event);
}

// ---- one line of text -------------------------------------------------------------------------------

PromptTeks::PromptTeks(Gtk::Widget& context, const std::string& judul, const std::string& nama_isian,
                       const std::string& nilai)
    : Modal(context, std::nullopt), isi_(Gtk::ORIENTATION_VERTICAL, 10) {
  set_title(judul);
  isi_.set_border_width(16);
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup(markup(judul, white(), 14, true));
  l->set_xalign(0);
  isi_.pack_start(*l, false, false);
  // The caller chooses the widget name, and so can tell this field apart from those of other
  // prompts.
  entry_.set_name(nama_isian);
  entry_.set_text(nilai);
  // Enter and the OK button of inputQueryString both end in kirim(), so there is one way to accept
  // the text.
  entry_.signal_activate().connect([this] { kirim(); });
  isi_.pack_start(entry_, false, false);
  add(isi_);
  get_style_context()->add_class("latar-kartu");
  set_default_size(400, -1);
  set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  set_focus(entry_);
}

bool PromptTeks::on_key_press_event(GdkEventKey* event) {
  // Escape closes with an empty result, which a caller can tell from an accepted but empty text.
  if (event->keyval == GDK_KEY_Escape) {
    close(std::nullopt);
    return true;
  }
  return Modal::on_key_press_event(event);
}

inputQueryString::inputQueryString(Gtk::Widget& context, const std::string& judul)
    : PromptTeks(context, judul, "teks", "") {
  auto* tombol = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* batal = Gtk::make_managed<Gtk::Button>("CANCEL");
  batal->set_relief(Gtk::RELIEF_NONE);
  batal->signal_clicked().connect([this] { close(std::nullopt); });
  auto* ok = Gtk::make_managed<Gtk::Button>("OK");
  ok->set_relief(Gtk::RELIEF_NONE);
  ok->signal_clicked().connect([this] { kirim(); });
  // pack_end fills from the right, so "OK" is packed first to stand at the far edge with "CANCEL"
  // to its left.
  tombol->pack_end(*ok, false, false);
  tombol->pack_end(*batal, false, false);
  isi_.pack_start(*tombol, false, false);
}

// ---- the package editor ---------------------------------------------------------------------------

TambahBarangPaket::TambahBarangPaket(Gtk::Widget& context, Daftar<Barang> list_barang, bool data_baru,
                                     int index_barang, EditorSender kirim)
    : Modal(context, false),
      list_barang_(std::move(list_barang)),
      data_baru_(data_baru),
      index_barang_(index_barang),
      kirim_(kirim ? kirim : gateway_sender()),
      notifier_(data_baru || index_barang < 0 || index_barang >= int(list_barang_->size())
                    ? ""
                    : list_barang_->at(std::size_t(index_barang)).kode,
                kirim_) {
  set_title(data_baru ? "Tambah Barang Paket" : "Edit Barang Paket");
  auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  isi->set_border_width(12);
  auto* atas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* kembali = Gtk::make_managed<Gtk::Button>();
  kembali->add(*ikon("Material Icons", 0xE5C4, 20, white()));
  kembali->set_relief(Gtk::RELIEF_NONE);
  kembali->set_can_focus(false);
  kembali->set_name("kembali");
  // The back button and Escape share keluar_tanya, so both ask before changes are lost.
  kembali->signal_clicked().connect([this] { keluar_tanya(); });
  atas->pack_start(*kembali, false, false);
  judul_.set_name("judul");
  atas->pack_start(judul_, false, false);
  auto* simpan_btn = tombol_teks("Simpan", true);
  simpan_btn->signal_clicked().connect([this] { simpan(); });
  atas->pack_end(*simpan_btn, false, false);
  isi->pack_start(*atas, false, false);

  auto* kartu1 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  for (auto [e, nama, lebar] : {std::tuple<Gtk::Entry*, const char*, int>{&nama_, "Nama Paket", 3},
                                {&harga_, "Harga Jual", 1},
                                {&kode_, "Kode", 1}}) {
    auto* kol = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* l = Gtk::make_managed<Gtk::Label>(nama);
    l->set_xalign(0);
    kol->pack_start(*l, false, false);
    e->set_name(nama);
    kol->pack_start(*e, false, false);
    // The number is a weight: 3 gives the name 360 pixels and 1 gives price and code 120 each.
    // Only the name grows with the window.
    kol->set_size_request(120 * lebar, -1);
    kartu1->pack_start(*kol, lebar > 1, true);
  }
  // Enter walks from name to price to code and does not save; saving is left to the button.
  nama_.signal_activate().connect([this] { harga_.grab_focus(); });
  harga_.signal_activate().connect([this] { kode_.grab_focus(); });
  isi->pack_start(*kartu1, false, false);

  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* h = Gtk::make_managed<Gtk::Label>();
  h->set_markup(markup("List item barang paket", white(), 14, true));
  head->pack_start(*h, false, false);
  auto* tambah = Gtk::make_managed<Gtk::Button>("Tambah Barang Baru");
  tambah->set_name("Tambah Barang Baru");
  tambah->signal_clicked().connect([this] { buka_form_cari_barang(); });
  head->pack_start(*tambah, false, false);
  isi->pack_start(*head, false, false);
  auto* gulung = Gtk::make_managed<Gtk::ScrolledWindow>();
  gulung->add(komponen_);
  isi->pack_start(*gulung, true, true);
  add(*isi);

  // The index is checked the same way as for the code given to the notifier, so one outside the
  // list opens an empty form instead of reading past the end.
  if (!data_baru_ && index_barang_ >= 0 && index_barang_ < int(list_barang_->size()))
    load_data(list_barang_->at(std::size_t(index_barang_)));
  notifier_.signal_changed().connect([this] { isi_komponen(); });
  // Draws the header and any rows at once; the signal connected above redraws when the stored
  // components arrive.
  isi_komponen();
  // These values apply only when there is no parent window to measure.
  int lebar = 1000, tinggi = 700, x = 0, y = 0;
  if (auto* parent = get_transient_for()) {
    parent->get_size(lebar, tinggi);
    parent->get_position(x, y);
  }
  const int m = int(jumlah_border_supplier(context));
  // The window covers its parent less a margin on each side: a parent of 1200 by 800 with a margin
  // of 50 gives 1100 by 700, placed 50 right of and 50 below its corner.
  set_default_size(lebar - 2 * m, tinggi - 2 * m);
  move(x + m, y + m);
  get_style_context()->add_class("latar-kartu");
  set_focus(nama_);
}

void TambahBarangPaket::load_data(const Barang& b) {
  // kode_lama_ is the code the package was stored under. The user may type another one, and the
  // save passes both along.
  kode_lama_ = b.kode;
  kode_.set_text(b.kode);
  nama_.set_text(b.nama);
  harga_.set_text(double_to_string_formatted(b.harga_toko));
  sudah_disimpan_ = false;
}

void TambahBarangPaket::resetdata() {
  kode_.set_text("");
  nama_.set_text("");
  // Loading an empty item also clears kode_lama_ and the saved flag, so the next save is not tied
  // to the package before. The component list is not touched.
  load_data(Barang{});
}

void TambahBarangPaket::isi_komponen() {
  // The first pass with no load running fixes the state that later counts as unchanged. Until then
  // sidik_awal_ has no value, which keluar_tanya reads as nothing to lose.
  if (!sidik_awal_ && !notifier_.isloading) sidik_awal_ = sidik();  // the stored package is in
  judul_.set_text(data_baru_ ? "Tambah Barang Paket" : notifier_.isloading ? "Loading" : "Edit Barang Paket");
  // The rows are thrown away and built again each time, because their handlers hold a position in
  // the list and an added or removed component shifts those positions.
  kosongkan(komponen_);
  if (!notifier_.pesan_error.empty()) {
    auto* gagal = Gtk::make_managed<Gtk::Label>("Isi paket gagal dimuat: " + notifier_.pesan_error);
    gagal->set_name("pesan_error");
    gagal->set_xalign(0);
    gagal->set_line_wrap(true);
    gaya(*gagal, "color: " + Red().css() + ";");
    komponen_.pack_start(*gagal, false, false);
  }
  auto* kepala = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  for (auto [t, w] : {std::pair{"Kode Barang", 150}, {"Nama Barang", 500}, {"QTY", 100}}) {
    auto* l = Gtk::make_managed<Gtk::Label>(t);
    l->set_xalign(0);
    l->set_size_request(w, -1);
    // The name column is the one that takes the spare width, recognised by its 500.
    kepala->pack_start(*l, w == 500, true);
  }
  komponen_.pack_start(*kepala, false, false);
  for (std::size_t i = 0; i < notifier_.komponen.size(); ++i) {
    const auto& k = notifier_.komponen[i];
    auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    baris->set_size_request(-1, 50);
    auto* kode = Gtk::make_managed<Gtk::Label>(k.kode_barang);
    kode->set_xalign(0);
    kode->set_size_request(150, -1);
    baris->pack_start(*kode, false, true);
    auto* nama = Gtk::make_managed<Gtk::Label>(k.nama_barang);
    nama->set_xalign(0);
    baris->pack_start(*nama, true, true);
    auto* qty = Gtk::make_managed<Gtk::Entry>();
    qty->set_name("qty-" + std::to_string(i));
    qty->set_text(double_to_string_formatted(k.qty));
    qty->set_width_chars(8);
    // Connected after set_text above, so filling the field does not count as typing and does not
    // write back a rounded display value.
    qty->signal_changed().connect([this, i, qty] {
      if (i >= notifier_.komponen.size()) return;
      // text that is no number stays NaN, which the save refuses (it is not 0); the cell shows red
      // with the form expected
      const AngkaKetikan a = baca_ketikan("QTY " + notifier_.komponen[i].nama_barang, qty->get_text());
      notifier_.komponen[i].qty = a.nilai.value_or(std::numeric_limits<double>::quiet_NaN());
      if (a.nilai)
        qty->get_style_context()->remove_class("error");
      else
        qty->get_style_context()->add_class("error");
      qty->set_tooltip_text(a.salah);
    });
    baris->pack_start(*qty, false, false);
    auto* hapus = Gtk::make_managed<Gtk::Button>();
    hapus->add(*ikon("Material Icons", 0xE872, 18, white()));
    hapus->set_name("hapus-" + std::to_string(i));
    hapus->set_relief(Gtk::RELIEF_NONE);
    hapus->signal_clicked().connect([this, i] {
      // isi_komponen destroys the button whose click is being handled, so the removal waits until
      // the handler has returned.
      Glib::signal_idle().connect_once(lifetime_.guard([this, i] {
        // The position is checked again, as the list may have become shorter between the click and
        // the idle call.
        if (i < notifier_.komponen.size()) notifier_.komponen.erase(notifier_.komponen.begin() + long(i));
        isi_komponen();
      }));
    });
    baris->pack_start(*hapus, false, false);
    komponen_.pack_start(*baris, false, false);
  }
  // New GTK 3 widgets start hidden, so the rebuilt rows need this call to appear.
  komponen_.show_all();
}

void TambahBarangPaket::tambah_komponen(const Barang& b) {
  notifier_.komponen.push_back(paket_barang::komponen_dari(b));
  // The notifier's list is changed directly, so the rows have to be rebuilt here by hand.
  isi_komponen();
}

void TambahBarangPaket::buka_form_cari_barang() {
  kirim_(cari_barang::envelope_tambah_paket(Konteks::sekarang(), kode_cabang), false, lifetime_.guard([this](const Reply& reply) {
           std::vector<Barang> barang;
           try {
             // A failed transport is thrown into the same handler as a reply that cannot be read,
             // so both end in one message.
             if (!reply.ok) throw std::runtime_error(reply.message());
             barang = cari_barang::baca_tambah_paket(reply.text);
           } catch (const std::exception& e) {
             return keluarkanpesan(*this, "Error", e.what());
           }
           // When the whole lookup finds a single item there is nothing to choose, and it is added
           // at once. No item or several open the search window.
           if (barang.size() == 1) return tambah_komponen(barang[0]);
           cari_barang::Argumen a;
           a.kode_cabang = kode_cabang;
           a.lokasi_stok = "toko";
           a.jenis = "PENJUALAN TOKO";
           auto* cari = new CariBarang(*this, a);
           cari->open(lifetime_.guard([this](std::optional<Barang> b) {
             // Leaving the search without a choice adds nothing.
             if (b) tambah_komponen(*b);
           }));
         }));
}

void TambahBarangPaket::simpan() {
  if (notifier_.sedang_simpan) return;  // one save at a time
  // An empty text means the input is accepted; otherwise it is the reason shown, and nothing has
  // been sent or marked as saving yet.
  if (const std::string tolak = paket_barang::periksa_simpan(notifier_, kode_.get_text(), harga_.get_text()); !tolak.empty())
    return keluarkanpesan(*this, "Error", tolak);
  // The record is built once, from the fields as they are now. The same copy goes into the batch
  // and later into the list, so typing during the save cannot change what the list shows.
  const Barang paket = paket_barang::record_paket(kode_.get_text(), nama_.get_text(), harga_.get_text());
  // Set before sending: it blocks a second save, and it also holds back keluar_tanya until the
  // reply has come.
  notifier_.sedang_simpan = true;
  notifier_.set_isloading(true);
  const sql::Batch batch = paket_barang::perintah_simpan(data_baru_, kode_lama_, paket, notifier_.komponen, notifier_.sidik,
                                                         notifier_.jawaban_hilang);
  kirim_(batch.teks(), true,
         lifetime_.guard([this, paket, cek = batch.pemeriksaan()](const Reply& reply) {
           // Reset ahead of the failure exit below; otherwise one failed save would block saving
           // and leaving for good.
           notifier_.sedang_simpan = false;
           // Kept for the next attempt, where perintah_simpan receives it again.
           notifier_.jawaban_hilang = reply.hilang;
           notifier_.set_isloading(false);
           if (!reply.ok)
             return sidik::jelaskan_gagal(kirim_, reply, cek, lifetime_.guard([this](const std::string& pesan) {
                                            keluarkanpesan(*this, "Error", pesan);
                                          }));
           // the list shows the package once it is stored
           if (data_baru_) {
             // A new package is put at the front, so it is the first one in the list.
             list_barang_->insert(list_barang_->begin(), paket);
           } else if (index_barang_ >= 0 && index_barang_ < int(list_barang_->size())) {
             (*list_barang_)[std::size_t(index_barang_)] = paket;
             // The position is used once: after the entry has been replaced, this form does not
             // write to that place in the list again.
             index_barang_ = -1;
           }
           sudah_disimpan_ = true;
           // From here on the package is stored under the new code, so that is the code a further
           // save starts from and the one whose fingerprint is read again.
           kode_lama_ = kode_.get_text();
           notifier_.baca_sidik(kode_lama_);
           // The saved state becomes the unchanged one, so leaving now asks no question.
           sidik_awal_ = sidik();
           if (!data_baru_)
             return keluarkanpesan(*this, "Sukses", "Edit data sukses", lifetime_.guard([this] { keluar_form(); }));
           keluarkanpertanyaan(
               *this, "Sukses", "Penyimpanan data sukses, Tambah data lagi??",
               lifetime_.guard([this](Jawaban j) {
                 if (j == Jawaban::yes) {
                   resetdata();  // the components stay for the next package
                   // Taken after the reset, so empty fields with the kept components count as
                   // unchanged until the user types again.
                   sidik_awal_ = sidik();
                   nama_.grab_focus();
                 } else {
                   keluar_form();
                 }
               }),
               false);
         }));
}

// The result is true only for a new package with no save since the form was last filled or reset;
// editing an existing package gives false.
void TambahBarangPaket::keluar_form() { close(data_baru_ && !sudah_disimpan_); }

std::string TambahBarangPaket::sidik() const {
  // The separator keeps neighbouring fields apart: without it code "AB" with name "C" would look
  // the same as code "A" with name "BC".
  std::string out = kode_.get_text() + '\x1f' + nama_.get_text() + '\x1f' + harga_.get_text() + '\x1f';
  // Quantities are compared as they are displayed, so a difference that formatting hides does not
  // count as a change.
  for (const auto& k : notifier_.komponen) out += k.kode_barang + '\x1f' + double_to_string_formatted(k.qty) + '\x1f';
  return out;
}

void TambahBarangPaket::keluar_tanya() {
  if (notifier_.sedang_simpan) return;  // the save's reply comes first
  // With no starting state yet, or none that differs from the present one, the form closes without
  // asking.
  if (!sidik_awal_ || *sidik_awal_ == sidik()) return keluar_form();
  tanya_keluar(*this, pesan_keluar(),
               lifetime_.guard([this](bool keluar) {
                 if (keluar) keluar_form();
               }));
}

bool TambahBarangPaket::on_key_press_event(GdkEventKey* event) {
  // gdk_keyval_name returns null for a key value without a name, so the pointer is tested before
  // it becomes a string.
  if (const char* n = gdk_keyval_name(event->keyval)) catat::jejak(huruf_kecil(n));
  // Escape is treated like the back button: it asks first when something was changed and does
  // nothing while a save is running.
  if (event->keyval == GDK_KEY_Escape) {
    keluar_tanya();
    return true;
  }
  return Modal::on_key_press_event(event);
}
