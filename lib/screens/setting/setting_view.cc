/*
 * Builds the settings screen: a header of tab buttons with one save button, above a body whose
 * page is built anew from the notifier's fields on each draw. Controls write into those fields or
 * call the notifier's methods, and its change signal comes back through jadwalkan(), which folds a
 * burst of signals into one draw from the idle loop. The eight text entries that are members
 * outlive the pages: gambar() unhooks them before it builds, and the tab builders pack them again.
 * simpan() chooses the save by tab index and shows a returned message in a dialog.
 */
#include "screens/setting/setting_view.h"

#include <glibmm/main.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/grid.h>
#include <gtkmm/linkbutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <gtkmm/textview.h>

#include <gtkmm/frame.h>

#include "core/catat.h"
#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/theme_view.h"
#include "global/global.h"
#include "global/hak_akses.h"
#include "global/keluarkanpesan_view.h"
#include "global/shared_controls_view.h"
#include "global/gaya_view.h"
#include "screens/setting/setting_look_view.h"
#include "screens/setting/tambah_setting_view.h"

namespace {

// Colon-separated, as the page tells the user to type it, because the copy button puts this string
// into the courier entry as it stands.
constexpr const char* kSemuaKurir = "pos:tiki:jne:lion:jnt:pcp:esl:rpx:pandu:wahana:pahala:cahaya:sap:indah:dse:slis:first:ncs:star";

// Text on a coloured fill (a selected row, a pill) is white in every theme.
constexpr Argb kPutih = 0xFFFFFFFF;

// The default colour is evaluated at each call, so a label takes the palette of the moment and
// keeps it. That is why a change of theme needs the page drawn again and not just restyled.
Gtk::Label* teks(const std::string& s, bool bold = false, double size = 11, Argb warna = white()) {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup(markup(s, warna, size, bold));
  l->set_xalign(0);
  return l;
}

// Widgets made here are managed: the container they are packed into owns them, so a page that is
// dropped takes its boxes and labels along.
Gtk::Box* kolom(int gap = 6) { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap); }
Gtk::Box* baris(int gap = 6) { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, gap); }

// A caption above a control.
Gtk::Box* berlabel(const std::string& caption, Gtk::Widget& w) {
  auto* b = kolom(4);
  b->pack_start(*teks(caption), false, false);
  b->pack_start(w, false, false);
  return b;
}

// The widget's name falls back to its label. Callers pass one where the label is a symbol or a
// bare number: the wallet's page button "3" is named "halaman:3".
Gtk::Button* tombol(const std::string& label, std::function<void()> action, const std::string& name = "") {
  auto* b = Gtk::make_managed<Gtk::Button>(label);
  b->set_name(name.empty() ? label : name);
  b->signal_clicked().connect(std::move(action));
  return b;
}

Gtk::ComboBoxText* pilihan(const std::string& name, const std::vector<std::string>& entries, int active,
                           std::function<void(int)> on_change) {
  auto* c = Gtk::make_managed<Gtk::ComboBoxText>();
  c->set_name(name);
  for (const auto& e : entries) c->append(e);
  // The active row is set before the handler is connected, so filling the box does not count as a
  // choice by the user. Connected earlier, each draw of a page would call on_change and write into
  // the notifier. Row -1 means no choice, and on_change must expect it.
  c->set_active(active);
  c->signal_changed().connect([c, on_change] { on_change(c->get_active_row_number()); });
  return c;
}

// In place of what a load that failed would have shown: why, and a button that loads again.
Gtk::Box* kotak_gagal(const std::string& pesan, std::function<void()> muat_ulang) {
  auto* box = kolom(12);
  box->set_name("gagal");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  auto* l = teks("Setting tidak bisa dimuat: " + pesan);
  l->set_line_wrap(true);
  l->set_max_width_chars(70);
  box->pack_start(*l, false, false);
  auto* ulang = tombol("Muat Ulang", std::move(muat_ulang));
  ulang->set_halign(Gtk::ALIGN_CENTER);
  ulang->get_style_context()->add_class("suggested-action");
  box->pack_start(*ulang, false, false);
  return box;
}

// A list row: title, a dimmed second line, highlighted when selected.
Gtk::Button* baris_daftar(const std::string& judul, const std::string& sub, bool selected, std::function<void()> tap,
                          const std::string& kanan = "") {
  auto* b = Gtk::make_managed<Gtk::Button>();
  b->set_relief(Gtk::RELIEF_NONE);
  b->set_name("row:" + judul);
  auto* isi = kolom(2);
  auto* atas = baris();
  atas->pack_start(*teks(judul, true, 11, selected ? kPutih : white()), true, true);
  if (!kanan.empty()) atas->pack_end(*teks(kanan, false, 11, selected ? kPutih : white()), false, false);
  isi->pack_start(*atas, false, false);
  if (!sub.empty()) isi->pack_start(*teks(sub, false, 10, selected ? kPutih : white54()), false, false);
  b->add(*isi);
  // white text needs a fill dark enough to be read on: a deep translucent grey on the light
  // theme, a deep light-blue on the dark ones
  if (selected)
    b->get_style_context()->add_class("menu-akun-terpilih");
  b->signal_clicked().connect(std::move(tap));
  return b;
}

// A captioned choice of regions (province, city or district), showing the chosen one.
template <class T>
Gtk::Box* pilih_wilayah(const std::string& caption, std::vector<T> list, const std::optional<T>& chosen,
                        std::function<void(const T&)> pick) {
  std::vector<std::string> names;
  // Stays -1, an empty box, when nothing is chosen or the chosen region is not in this list. The
  // match is by code, not by name.
  int active = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    names.push_back(list[i].nama);
    if (chosen && list[i].kode == chosen->kode) active = static_cast<int>(i);
  }
  // The handler keeps its own copy of the list, as the parameter is gone once this function
  // returns. A row number has meaning only against the list the names were taken from.
  return berlabel(caption, *pilihan(caption, names, active, [list, pick](int i) {
    if (i >= 0) pick(list[static_cast<std::size_t>(i)]);
  }));
}

// Left panel a quarter, right panel three quarters.
Gtk::Grid* dua_panel(Gtk::Widget& kiri, Gtk::Widget& kanan) { return baris_proporsi({{&kiri, 1}, {&kanan, 3}}, 16); }

}  // namespace

// A tab's place in this list is its index everywhere else: simpan() and gambar() choose by number.
// Index 2 is "Akun" in both, so a caption moved here must be moved there too.
const std::vector<std::string>& Setting::tabs() {
  static const std::vector<std::string> t = {"General", "User & Akses", "Akun", "Cabang / Outlet", "Jasa Pengiriman"};
  return t;
}

// The header, the save button and the member entries are set up once here and stay for the life of
// the screen; later draws replace only what is in body_.
Setting::Setting(int tab) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), tab_(tab) {
  set_name("setting");
  for (std::size_t i = 0; i < tabs().size(); ++i) {
    auto* b = tombol(tabs()[i], [this, i] { pilih_tab(static_cast<int>(i)); }, "tab:" + tabs()[i]);
    tab_buttons_.push_back(b);
    header_.pack_start(*b, false, false);
  }
  simpan_ikon_.set_text("\u2714");
  // A button holds a single child, so the tick, the spinner and the caption share a box. gambar()
  // then shows either the tick or the spinner.
  simpan_isi_.pack_start(simpan_ikon_, false, false);
  simpan_isi_.pack_start(simpan_spinner_, false, false);
  simpan_isi_.pack_start(*Gtk::make_managed<Gtk::Label>("Simpan"), false, false);
  simpan_.add(simpan_isi_);
  simpan_.set_name("Simpan");
  simpan_.signal_clicked().connect([this] { simpan(); });
  header_.pack_end(simpan_, false, false);
  header_.set_margin_top(8);
  header_.set_margin_start(12);
  header_.set_margin_end(12);
  pack_start(header_, false, false);
  pack_start(body_, true, true);
  for (auto* e : {&password_lama_, &password_baru_, &konfirmasi_}) {
    e->set_visibility(false);
    e->set_activates_default(false);
  }
  // The two arrays are paired by position and the loop below runs to a fixed 8. A further entry
  // needs a place in both, a higher bound, and a place in lepas_isian() if pages are to hold it.
  const char* names[] = {"Password Lama", "Password Baru", "Konfirmasi Password Baru", "Nama Depan", "Nama Belakang",
                         "Email", "Telp", "Jasa Pengiriman"};
  Gtk::Entry* entries[] = {&password_lama_, &password_baru_, &konfirmasi_, &nama_depan_, &nama_belakang_, &email_, &telp_, &jasa_};
  for (int i = 0; i < 8; ++i) entries[i]->set_name(names[i]);
  // Filled once, here. Unlike the four profile entries, this one is not refilled by gambar() after
  // a load.
  jasa_.set_text(jasa_pengiriman_rajaongkir);
  // By its default arguments the notifier starts the full load as it is created. It must exist
  // before gambar(), which reads it, and whatever it signals while being constructed has no
  // listener yet, so the gambar() that ends this constructor draws the starting state.
  notifier_ = std::make_unique<SettingChangeNotifier123>();
  changed_ = notifier_->signal_changed().connect([this] { jadwalkan(); });
  ikuti_tema(*this, [this] { jadwalkan(); });  // the page's names and captions are drawn in the palette
  gambar();
}

// The signal is cut first, so that nothing after it can ask for a draw. The entries then leave the
// page, because they belong to this object and not to the container they sit in.
Setting::~Setting() {
  changed_.disconnect();
  lepas_isian();
}

// Several signals before the loop is idle give one draw: the first sets the flag, the others
// return at once. Waiting for idle also lets a click handler on the page finish before the draw
// replaces the button it belongs to.
void Setting::jadwalkan() {
  if (dijadwalkan_) return;
  dijadwalkan_ = true;
  Glib::signal_idle().connect_once(lifetime_.guard([this] {
    // Cleared before drawing, so that a change signalled during the draw schedules another one
    // instead of being lost.
    dijadwalkan_ = false;
    gambar();
  }));
}

// Draws at once rather than through jadwalkan(): the tab buttons sit in the header, which gambar()
// only restyles, so the clicked button outlives its own handler. An index outside 0 to 3 is drawn,
// and saved, as the shipping tab.
void Setting::pilih_tab(int index) {
  tab_ = index;
  gambar();
}

// A GTK widget can have only one parent, so an entry must leave the old page before a new one can
// take it. The text typed stays in the entry. Entries that are on no page are skipped.
void Setting::lepas_isian() {
  for (Gtk::Entry* e : {&password_lama_, &password_baru_, &konfirmasi_, &nama_depan_, &nama_belakang_, &email_, &telp_, &jasa_})
    if (e->get_parent()) e->get_parent()->remove(*e);
}

void Setting::tampilkan(const std::optional<PesanSetting>& pesan) {
  if (pesan) keluarkanpesan(*this, pesan->judul, pesan->teks);
}

// The General and access saves are given no values, as their controls have already written each
// edit into the notifier. The password, profile and courier texts live only in this screen's
// entries and are handed over here.
void Setting::simpan() {
  auto& n = *notifier_;
  auto done = lifetime_.guard([this](std::optional<PesanSetting> p) { tampilkan(p); });
  switch (tab_) {
    case 0: return n.simpan_general(done);
    case 1: return n.simpan_akses(done);
    // The account tab saves by its sub-page. The wallet page only displays figures, so there the
    // button returns without a message.
    case 2:
      if (n.menu_akun == "GANTI_PASSWORD")
        return n.simpan_password(password_lama_.get_text(), password_baru_.get_text(), konfirmasi_.get_text(), done);
      if (n.menu_akun == "PROFILE")
        return n.simpan_profile(nama_depan_.get_text(), nama_belakang_.get_text(), email_.get_text(), telp_.get_text(), done);
      return;
    case 3: catat::jejak("tab index 3"); return;
    default: return n.simpan_pengiriman(jasa_.get_text(), done);
  }
}

// Refreshes the header, then chooses the body in a fixed order: the spinner while loading, the
// failure box, or else the tab's own page. It can be called at any time, since it takes all it
// shows from the notifier, tab_ and the entries.
void Setting::gambar() {
  auto& n = *notifier_;
  // The flag works once: the first draw that finds it set copies the account fields into the
  // entries and clears it. Left set, it would make each later draw put the loaded text over what
  // the user has typed.
  if (n.selesai_load_data) {
    n.selesai_load_data = false;
    nama_depan_.set_text(n.nama_depan);
    nama_belakang_.set_text(n.nama_belakang);
    email_.set_text(n.email);
    telp_.set_text(n.telp);
  }
  for (std::size_t i = 0; i < tab_buttons_.size(); ++i) {
    auto style = tab_buttons_[i]->get_style_context();
    style->add_class("tab-setting");
    if (static_cast<int>(i) == tab_) style->add_class("aktif");
    else style->remove_class("aktif");
  }
  simpan_spinner_.property_active() = n.isLoading;
  simpan_spinner_.set_visible(n.isLoading);
  simpan_ikon_.set_visible(!n.isLoading);
  // A load that failed shows why in every tab made of what it reads (all but the new password):
  // not the figures of a load before, nor the empty ones of none; and nothing is saved over them.
  const bool sandi = tab_ == 2 && n.menu_akun == "GANTI_PASSWORD";
  // An old failure text is ignored while a new load runs. With pesan_gagal set and no load
  // running, tab 0 gives true and the save button goes off; the new password page gives false and
  // keeps it on. Tabs 3 and 4 do not wait for sudah_dimuat, but a failed load turns their save off
  // as well.
  const bool gagal = !n.isLoading && !n.pesan_gagal.empty() && !sandi;
  // a tab whose data never arrived is not saved over the stored values
  simpan_.set_sensitive(!gagal && (n.sudah_dimuat || tab_ >= 3 || sandi));

  // Has to come before the page is built: tab_akun() and tab_pengiriman() pack these entries, and
  // they must be without a parent by then.
  lepas_isian();
  Gtk::Widget* page = nullptr;
  if (n.isLoading) {
    auto* s = Gtk::make_managed<Gtk::Spinner>();
    s->start();
    s->set_size_request(48, 48);
    s->set_name("loading");
    page = s;
  } else if (gagal && tab_ != 2) {
    // The account tab is left out of this branch because tab_akun() shows the same box below its
    // own pills, which keeps the password page within reach after a failed load.
    page = kotak_gagal(n.pesan_gagal, [&n] { n.generateEmployeeList(); });
  } else {
    Gtk::Widget* isi = tab_ == 0 ? tab_general() : tab_ == 1 ? tab_user() : tab_ == 2 ? tab_akun() : tab_ == 3 ? tab_cabang() : tab_pengiriman();
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    // a page wider than the window scrolls sideways in it; it never widens the window
    scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    isi->set_margin_start(20);
    isi->set_margin_end(20);
    isi->set_margin_top(20);
    scroll->add(*isi);
    page = scroll;
  }
  ganti_isi(body_, *page);
  // The same two settings as above, made again once the new page is in, so that the button ends
  // with either the spinner or the tick, whatever the swap did to visibility.
  simpan_spinner_.set_visible(n.isLoading);
  simpan_ikon_.set_visible(!n.isLoading);
}

// Each control is filled before its handler is connected, so building the page writes nothing
// back. Later edits go straight into the notifier's fields without a change signal: typing does
// not rebuild the page under the cursor, and the next draw finds the typed text in the field.
Gtk::Widget* Setting::tab_general() {
  // Handlers that capture n by reference refer to the notifier itself and not to this local name,
  // so they stay valid after the function returns.
  auto& n = *notifier_;
  auto* c = kolom(12);
  auto* nama = Gtk::make_managed<Gtk::Entry>();
  nama->set_name("Nama Toko");
  nama->set_text(n.nama_toko);
  nama->signal_changed().connect([nama, &n] { n.nama_toko = nama->get_text(); });
  c->pack_start(*berlabel("Nama Toko", *nama), false, false);
  auto* alamat = Gtk::make_managed<Gtk::TextView>();
  alamat->set_name("Alamat Toko");
  alamat->get_buffer()->set_text(n.alamat_toko);
  alamat->set_size_request(-1, 100);
  alamat->get_buffer()->signal_changed().connect([alamat, &n] { n.alamat_toko = alamat->get_buffer()->get_text(); });
  c->pack_start(*berlabel("Alamat Toko", *alamat), false, false);
  auto* kota = Gtk::make_managed<Gtk::Entry>();
  kota->set_name("Nama Kota");
  kota->set_text(n.kota_toko);
  kota->signal_changed().connect([kota, &n] { n.kota_toko = kota->get_text(); });
  c->pack_start(*berlabel("Nama Kota", *kota), false, false);
  // Maps the stored method to a row: empty is 0, "Average" is 1 and anything else is 2. In the
  // other direction row 2 is written as "LIFO". A different stored value would thus show as the
  // third row and stay unchanged until the user changes the choice.
  const int hpp = n.metode_hpp.empty() ? 0 : n.metode_hpp == "Average" ? 1 : 2;
  c->pack_start(*berlabel("Update Harga Modal",
                          *pilihan("Update Harga Modal",
                                   {"Tidak Update Harga Modal", "Update Modal By Metode Average (Rata Rata)",
                                    "Update Modal Dengan Harga Terbaru"},
                                   hpp, [&n](int i) {
                                     if (i >= 0) n.metode_hpp = i == 0 ? "" : i == 1 ? "Average" : "LIFO";
                                   })),
                false, false);
  // Offered only when mode_web() is true. Otherwise the two fields keep what the notifier holds,
  // as no control here writes them.
  if (mode_web()) {
    c->pack_start(*berlabel("Harga Jual Berbeda Di Setiap Cabang",
                            *pilihan("Harga Jual Berbeda Di Setiap Cabang", {"Harga Sama", "Harga Jual Berbeda Disetiap Cabang"},
                                     n.harga_jual_beda_cabang ? 1 : 0, [&n](int i) { n.harga_jual_beda_cabang = i == 1; })),
                  false, false);
    c->pack_start(*berlabel("Harga Beli Berbeda Di Setiap Cabang",
                            *pilihan("Harga Beli Berbeda Di Setiap Cabang", {"Harga Sama", "Harga Beli Berbeda Disetiap Cabang"},
                                     n.harga_beli_beda_cabang ? 1 : 0, [&n](int i) { n.harga_beli_beda_cabang = i == 1; })),
                  false, false);
  }
  // With the list {"Pilih Printer", "A"}, an empty pilihan_printer gives row 0, "A" gives row 1,
  // and a printer no longer listed gives -1, an empty box. In that last case the remembered name
  // stays until the user picks another, because only a change of row writes it.
  int printer = -1;
  const std::string shown = pilihan_printer.empty() ? "Pilih Printer" : pilihan_printer;
  for (std::size_t i = 0; i < n.listprinter.size(); ++i)
    if (n.listprinter[i] == shown) printer = static_cast<int>(i);
  c->pack_start(*berlabel("Printer untuk cetak struk / nota",
                          *pilihan("Printer untuk cetak struk / nota", n.listprinter, printer, [&n](int i) {
                            // the first entry is the prompt, not a printer
                            pilihan_printer = i > 0 ? n.listprinter[static_cast<std::size_t>(i)] : "";
                          })),
                false, false);
  return c;
}

// On the left are the users, with the buttons that act on the selected one; on the right the
// rights of level_selected, as check boxes bound to n.hak. Picking a user goes through
// pilih_karyawan(), so the notifier decides what else the choice changes.
Gtk::Widget* Setting::tab_user() {
  auto& n = *notifier_;
  auto* kiri = kolom(2);
  for (std::size_t i = 0; i < n.listkaryawan.size(); ++i) {
    const Karyawan& k = n.listkaryawan[i];
    // A user whose name equals the code is shown once: "budi" with code "budi" gives "budi", while
    // "Budi" with code "K1" gives "Budi (K1)".
    kiri->pack_start(*baris_daftar(k.nama == k.kode ? k.nama : k.nama + " (" + k.kode + ")", k.level, k.selected,
                                   [&n, i] { n.pilih_karyawan(i); }, k.protected_ ? "Protected" : ""),
                     false, false);
  }
  auto* tombol_bar = baris();
  tombol_bar->set_halign(Gtk::ALIGN_END);
  auto* ubah = tombol("Ubah User", [this, &n] {
    Karyawan* k = n.karyawan_terpilih();
    if (!k) return;
    // The code is copied because k points into listkaryawan, and the editor's callbacks run later,
    // when that list may have been changed.
    const std::string kode = k->kode;
    (new TambahUser(
         *this, n.listcabang, n.listlevel, *k, [&n](const Karyawan& r) { n.user_tersimpan(r); },
         [&n, kode] { n.baca_user(kode); }))
        ->buka();
  });
  ubah->set_sensitive(n.karyawan_terpilih() != nullptr);  // a user to change is chosen first
  tombol_bar->pack_start(*ubah, false, false);
  if (Karyawan* sel = n.karyawan_terpilih())
    tombol_bar->pack_start(*tombol("Hapus User", [this, &n, kode = sel->kode] {
      Karyawan* k = n.karyawan_terpilih();
      if (!k) return;
      // The refusal is checked before the question, so that nobody is asked to confirm a deletion
      // that is then turned down. The answer arrives later, which is why it carries the user's
      // code and not the pointer k.
      if (auto why = n.tolak_hapus_user(*k)) return tampilkan(why);
      keluarkanpertanyaan(*this, "Hapus Data", "Hapus Data Karyawan", lifetime_.guard([this, &n, kode](Jawaban j) {
        if (j == Jawaban::yes) n.hapus_user(kode, lifetime_.guard([this](std::optional<PesanSetting> p) { tampilkan(p); }));
      }));
    }), false, false);
  tombol_bar->pack_start(*tombol("Tambah User", [this, &n] {
    // The editor starts from a blank user under the code "[baru]". The list gains a row only when
    // the editor reports the saved user to user_ditambah().
    Karyawan baru;
    baru.kode = "[baru]";
    (new TambahUser(*this, n.listcabang, n.listlevel, baru, [&n](const Karyawan& r) { n.user_ditambah(r); }))->buka();
  }), false, false);
  kiri->pack_start(*tombol_bar, false, false);

  auto* kanan = kolom(10);
  auto* head = baris(8);
  head->pack_start(*teks("Akses"), false, false);
  head->pack_start(*teks(n.level_selected, true), false, false);
  std::vector<std::string> levels;
  int aktif = -1;
  for (std::size_t i = 0; i < n.listlevel.size(); ++i) {
    levels.push_back(n.listlevel[i].nama + " (" + n.listlevel[i].kode + ")");
    if (n.listlevel[i].kode == n.level_selected) aktif = static_cast<int>(i);
  }
  auto* ganti = pilihan("Ganti Akses", levels, aktif, [&n](int i) {
    // Row -1 is no choice, and a level equal to the current one is not passed on, so the ticks
    // being edited in n.hak are left alone.
    if (i >= 0 && n.listlevel[static_cast<std::size_t>(i)].kode != n.level_selected)
      n.pilih_level(n.listlevel[static_cast<std::size_t>(i)].kode);
  });
  ganti->set_tooltip_text("Ganti Akses");
  head->pack_start(*ganti, false, false);
  head->pack_end(*tombol("Tambah Akses", [this, &n] {
    (new TambahLevel(*this, [&n](const Level& l) { n.level_ditambah(l); }))->buka();
  }), false, false);
  auto* hapus = tombol("Hapus Akses", [this, &n] {
    if (n.level_selected.empty()) return;
    keluarkanpertanyaan(*this, "Hapus Data", "Hapus Data Level", lifetime_.guard([this, &n](Jawaban j) {
      if (j == Jawaban::yes) n.hapus_level(lifetime_.guard([this](std::optional<PesanSetting> p) { tampilkan(p); }));
    }));
  });
  hapus->set_sensitive(!n.level_selected.empty());  // no level chosen: nothing to delete
  head->pack_end(*hapus, false, false);
  kanan->pack_start(*head, false, false);

  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_spacing(16);
  grid->set_row_spacing(6);
  // One box per right, named by its line (and its column): a right the database does not have yet
  // (its update could not run) shows off and cannot be ticked.
  auto centang = [&n](const std::string& caption, const std::string& kolom, const std::string& name) {
    // The place of the right in hak_akses::semua(), which is also its place in n.hak. While n.hak
    // is still empty, the size tests below leave the box off and closed to clicks, and keep the
    // right's entry from being looked up.
    const std::size_t i = hak_akses::indeks(kolom);
    auto* c = Gtk::make_managed<Gtk::CheckButton>(caption);
    c->set_name(name);
    c->set_active(i < n.hak.size() && n.hak[i]);
    c->set_sensitive(i < n.hak.size() && hak_akses::ada(hak_akses::semua()[i]));
    // Connected after set_active(), so that drawing a tick is not taken for an edit. The size is
    // tested again at each click, as n.hak may have been replaced since the box was made. A tick
    // only changes the editing copy; simpan_akses() stores it.
    c->signal_toggled().connect([c, &n, i] {
      if (i < n.hak.size()) n.hak[i] = c->get_active();
    });
    return c;
  };
  int r = 0;
  for (const BarisHak& b : SettingChangeNotifier123::baris_hak()) {
    grid->attach(*teks(b.grup, true), 0, r);
    // Column 0 of the grid holds the group, columns 1 to 4 these boxes and column 5 the line's
    // extra one. For "Master Barang", j = 2 gives the box "Edit" in column 3, named "Master
    // Barang:Edit". A right the line does not have leaves its cell empty, so the others stay under
    // each other.
    const char* caps[] = {b.caption, "Tambah", "Edit", "Hapus"};
    for (int j = 0; j < 4; ++j) {
      const std::string& kolom = b.hak[static_cast<std::size_t>(j)];
      if (kolom.empty()) continue;
      grid->attach(*centang(caps[j], kolom, j == 0 ? std::string(b.caption) : std::string(b.caption) + ":" + caps[j]),
                   1 + j, r);
    }
    if (!b.hak_lain.empty()) {
      auto* lain = centang(b.caption_lain, b.hak_lain, b.caption_lain);
      // A check button made with a caption holds it in a label child. Wrapping that label at 16
      // characters keeps a long caption from widening the whole grid.
      if (auto* l = dynamic_cast<Gtk::Label*>(lain->get_child())) {
        l->set_line_wrap(true);
        l->set_max_width_chars(16);
      }
      grid->attach(*lain, 5, r);
    }
    ++r;
  }
  kanan->pack_start(*grid, false, false);
  return dua_panel(*kiri, *kanan);
}

// The pills are packed ahead of the branches, so the user can switch sub-pages in each state, a
// failed load included. A menu_akun that is neither "PROFILE" nor "GANTI_PASSWORD" shows the
// wallet, as the starting value "SALDO_DOMPET" does.
Gtk::Widget* Setting::tab_akun() {
  auto& n = *notifier_;
  auto* c = kolom(12);
  auto* pills = baris(8);
  const std::pair<const char*, const char*> menu[] = {
      {"SALDO_DOMPET", "Saldo Dompet"}, {"PROFILE", "Identitas Akun"}, {"GANTI_PASSWORD", "Ganti Password"}};
  for (const auto& [key, caption] : menu) {
    auto* b = tombol(caption, [&n, k = std::string(key)] { n.set_menu_akun(k); });
    pil(*b, n.menu_akun == key);
    pills->pack_start(*b, false, false);
  }
  c->pack_start(*pills, false, false);
  if (n.menu_akun != "GANTI_PASSWORD" && !n.pesan_gagal.empty()) {
    c->pack_start(*kotak_gagal(n.pesan_gagal, [&n] { n.generateEmployeeList(); }), false, false);
  } else if (n.menu_akun == "GANTI_PASSWORD") {
    c->pack_start(*berlabel("Password Lama", password_lama_), false, false);
    c->pack_start(*berlabel("Password Baru", password_baru_), false, false);
    c->pack_start(*berlabel("Konfirmasi Password Baru", konfirmasi_), false, false);
  } else if (n.menu_akun == "PROFILE") {
    auto* r = baris(16);
    auto* foto = Gtk::make_managed<Gtk::Frame>();
    foto->set_size_request(128, 128);
    r->pack_start(*foto, false, false);
    // The entries are only placed here, not filled. gambar() sets their text once after a load, so
    // edits survive a change of tab or sub-page.
    auto* f = kolom(8);
    for (auto [caption, e] : {std::pair<const char*, Gtk::Entry*>{"Nama Depan", &nama_depan_}, {"Nama Belakang", &nama_belakang_},
                              {"Email", &email_}, {"Telp", &telp_}}) {
      e->set_size_request(400, -1);
      f->pack_start(*berlabel(caption, *e), false, false);
    }
    r->pack_start(*f, false, false);
    c->pack_start(*r, false, false);
  } else {
    auto* kotak = baris(12);
    for (auto [caption, v] : {std::pair<const char*, double>{"Total Amount", n.total_amount}, {"Total Paid", n.total_paid},
                              {"Total UnPaid", n.total_unpaid}, {"Dompet Anda", n.saldo_dompet}}) {
      auto* k = kolom(4);
      k->pack_start(*teks(caption), false, false);
      auto* r = baris();
      r->pack_start(*teks(double_to_string_formatted(v), true, 18), false, false);
      if (std::string(caption) == "Dompet Anda" && v > 0) r->pack_start(*tombol("TARIK SALDO", [] {}), false, false);
      k->pack_start(*r, false, false);
      kotak->pack_start(*k, true, true);
    }
    c->pack_start(*kotak, false, false);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_spacing(8);
    grid->set_name("invoice");
    // The numbers are minimum widths in pixels. Each invoice row fills columns 0 to 8 from `cells`
    // and leaves column 9 for the action, so a further column means changing both arrays, the two
    // loop bounds and that column number.
    const std::pair<const char*, int> head[] = {{"No. Faktur", 120}, {"Tanggal Jam", 150}, {"Mode Trx", 90}, {"Item Trx", 110},
                                                {"Amount", 110},    {"Paid Amount", 110}, {"Biaya Trx", 110}, {"Masuk Dompet", 120},
                                                {"Status", 80},     {"Action", 100}};
    for (int i = 0; i < 10; ++i) {
      auto* h = teks(head[i].first, true);
      h->set_size_request(head[i].second, -1);
      grid->attach(*h, i, 0);
    }
    int r = 1;
    for (const auto& inv : n.listinvoice) {
      // The match is exact: only "PAID" gets the green text and the tick, and any other status is
      // drawn dimmed as unpaid.
      const bool paid = inv.status == "PAID";
      const Argb warna = paid ? Argb(0xFF4CAF50) : white54();
      const std::string cells[] = {inv.no_faktur, inv.tanggal_jam, inv.mode_trx, inv.item_trx,
                                   double_to_string_formatted(inv.amount), double_to_string_formatted(inv.paid_amount),
                                   double_to_string_formatted(inv.biaya_trx), "00", (paid ? "\u2714 " : "") + inv.status};
      for (int i = 0; i < 9; ++i) {
        auto* l = Gtk::make_managed<Gtk::Label>();
        l->set_markup(markup(cells[i], warna, 10));
        l->set_xalign(0);
        grid->attach(*l, i, r);
      }
      if (!paid) grid->attach(*tombol("Paid Now", [] {}), 9, r);
      ++r;
    }
    c->pack_start(*grid, false, false);
    // A wallet page that could not be read does not replace the table: the rows in listinvoice
    // stay in view and the reason goes below them.
    if (!n.pesan_dompet.empty()) {
      auto* gagal = teks(n.pesan_dompet);
      gagal->set_name("gagal_dompet");
      gagal->set_line_wrap(true);
      c->pack_start(*gagal, false, false);
    }
    auto* pages = baris(4);
    pages->set_name("halaman");
    // Pages count from 1, and with a count of 0 no button is made. With 3 pages and halaman_dompet
    // at 2, the buttons are 1, 2 and 3 with the middle one marked. Each handler captures p by
    // value, since the loop goes on changing it.
    for (int p = 1; p <= n.jumlah_halaman_dompet; ++p) {
      auto* b = tombol(std::to_string(p), [&n, p] { n.buka_data_dompet(p); }, "halaman:" + std::to_string(p));
      pil(*b, p == n.halaman_dompet, false);
      pages->pack_start(*b, false, false);
    }
    c->pack_start(*pages, false, false);
  }
  return c;
}

Gtk::Widget* Setting::tab_cabang() {
  auto& n = *notifier_;
  auto* kiri = kolom(2);
  bool ada = false;
  for (std::size_t i = 0; i < n.listcabang.size(); ++i) {
    // Notes whether some branch is selected, because the delete button below is made only then.
    ada = ada || n.listcabang[i].selected;
    kiri->pack_start(*baris_daftar(n.listcabang[i].nama, n.listcabang[i].kode, n.listcabang[i].selected, [&n, i] {
      // Clearing the others first leaves a single branch selected. The signal only schedules a
      // draw, so this row is not destroyed inside its own click handler.
      for (auto& c : n.listcabang) c.selected = false;
      n.listcabang[i].selected = true;
      n.notifyListeners();
    }), false, false);
  }
  auto* bar = baris();
  bar->set_halign(Gtk::ALIGN_END);
  if (ada)
    bar->pack_start(*tombol("Hapus Cabang", [this, &n] {
      n.hapus_cabang_terpilih(lifetime_.guard([this](std::optional<PesanSetting> p) { tampilkan(p); }));
    }), false, false);
  bar->pack_start(*tombol("Tambah Cabang", [this, &n] {
    (new TambahCabang(*this, [&n](const Cabang& c) {
      // The editor hands back the new branch and it is appended here, so the list shows it without
      // another full load.
      n.listcabang.push_back(c);
      n.notifyListeners();
    }))->buka();
  }), false, false);
  kiri->pack_start(*bar, false, false);
  auto* kanan = kolom();
  kanan->pack_start(*teks("Data Outlet / Cabang", true, 14), false, false);
  return dua_panel(*kiri, *kanan);
}

// The switch on the right decides what the page is. Off, it lists the couriers, which can be
// picked and added to; on, it replaces that list with a notice and shows the shipping origin and
// the courier codes.
Gtk::Widget* Setting::tab_pengiriman() {
  auto& n = *notifier_;
  auto* kiri = kolom(2);
  kiri->pack_start(*teks("Jasa Pengiriman", true, 14), false, false);
  bool ada = false;
  for (std::size_t i = 0; i < n.listpengiriman.size(); ++i) {
    ada = ada || n.listpengiriman[i].selected;
    if (n.ongkir_otomatis) continue;
    kiri->pack_start(*baris_daftar(n.listpengiriman[i].kode, "", n.listpengiriman[i].selected, [&n, i] {
      for (auto& c : n.listpengiriman) c.selected = false;
      n.listpengiriman[i].selected = true;
      n.notifyListeners();
    }), false, false);
  }
  if (n.ongkir_otomatis) {
    auto* info = teks("Ongkos kirim kalkulasi secara otomatis\nSettingan jenis untuk jasa pengiriman ada di sebelah kanan bawah\n\n"
                      "Hati-hati dalam memisahkan jenis jasa pengiriman, program tidak bisa membaca format jika ada kesalahan, "
                      "pisahkan dengan tanda : ");
    info->set_line_wrap(true);
    kiri->pack_start(*info, false, false);
  }
  auto* bar = baris();
  bar->set_halign(Gtk::ALIGN_END);
  if (ada)
    bar->pack_start(*tombol("Hapus Pengiriman", [this, &n] {
      n.hapus_pengiriman_terpilih(lifetime_.guard([this](std::optional<PesanSetting> p) { tampilkan(p); }));
    }), false, false);
  if (!n.ongkir_otomatis)
    bar->pack_start(*tombol("Tambah Pengiriman", [this, &n] {
      (new TambahPengiriman(*this, [&n](const Pengiriman& p) {
        n.listpengiriman.push_back(p);
        n.notifyListeners();
      }))->buka();
    }), false, false);
  kiri->pack_start(*bar, false, false);

  auto* kanan = kolom(10);
  auto* head = baris(8);
  if (n.ongkir_otomatis) head->pack_start(*teks("Alamat Asal : Destination"), false, false);
  auto* sw = Gtk::make_managed<Gtk::Switch>();
  sw->set_name("Deteksi ongkos kirim otomatis");
  sw->set_active(n.ongkir_otomatis);
  // Connected after set_active(), so that showing the stored state is not taken for the user
  // flipping the switch.
  sw->property_active().signal_changed().connect([sw, &n] { n.set_ongkir_otomatis(sw->get_active()); });
  head->pack_end(*sw, false, false);
  head->pack_end(*teks("Deteksi ongkos kirim otomatis"), false, false);
  kanan->pack_start(*head, false, false);
  if (n.ongkir_otomatis) {
    kanan->pack_start(*teks("Setting alamat asal pengiriman agar ongkos kirim valid terhitung secara otomatis"), false, false);
    // The three choices form a chain: the cities offered come from the chosen province and the
    // districts from the chosen city. Province and city therefore go through pilih_provinsi() and
    // pilih_kota(), while the district, with nothing below it, is simply set.
    kanan->pack_start(*pilih_wilayah<Provinsi>("Propinsi", n.listprovinsi, n.provinsi_selected,
                                               [&n](const Provinsi& p) { n.pilih_provinsi(p); }),
                      false, false);
    kanan->pack_start(*pilih_wilayah<Kota>("Kota", n.kota_dari_provinsi(), n.kota_selected,
                                           [&n](const Kota& k) { n.pilih_kota(k); }),
                      false, false);
    kanan->pack_start(*pilih_wilayah<Kecamatan>("Kecamatan", n.kecamatan_dari_kota(), n.kecamatan_selected,
                                                [&n](const Kecamatan& k) { n.set_kecamatan_selected(k); }),
                      false, false);
    kanan->pack_start(*berlabel("Jasa Pengiriman", jasa_), false, false);
    auto* bantu = baris();
    bantu->pack_start(*teks(std::string("Jasa pengiriman support ") + kSemuaKurir), false, false);
    // Replaces all that the entry holds. Nothing is stored until the save button is pressed, which
    // reads the entry.
    auto* salin = tombol("\u2398", [this] { jasa_.set_text(kSemuaKurir); }, "Copy semua ke jasa pengiriman");
    salin->set_tooltip_text("Copy semua ke jasa pengiriman");
    bantu->pack_start(*salin, false, false);
    kanan->pack_start(*bantu, false, false);
    kanan->pack_start(*teks("Atau gunakan hanya beberapa yang diperlukan saja, agar proses jadi lebih cepat"), false, false);
    kanan->pack_start(*teks("Pisahkan dengan tanda :"), false, false);
    auto* api = baris();
    api->pack_start(*teks("Ongkos kirim akan dikalkulasi secara otomatis menggunakan API "), false, false);
    auto* link = Gtk::make_managed<Gtk::LinkButton>(rajaongkir_url, rajaongkir_url);
    // The false argument runs this handler ahead of GTK's own, and returning true stops the signal
    // there. Otherwise the link would be opened twice, once here and once by GTK.
    link->signal_activate_link().connect([] { openLinkInBrowser(rajaongkir_url); return true; }, false);
    api->pack_start(*link, false, false);
    kanan->pack_start(*api, false, false);
  }
  return dua_panel(*kiri, *kanan);
}
