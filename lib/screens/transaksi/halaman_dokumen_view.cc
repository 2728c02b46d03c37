/*
 * Builds the page an entry form runs on, steers its save, keys and exit, and supplies the smaller
 * widgets its forms place on it. Busy means the form's own loading flag or a running save;
 * tampil_muat turns both into the covering layer, and the key handlers consult both before acting.
 * A save looks for refused text first, sends through penyimpan_, then asks about printing before
 * the next document starts. Dialog answers, replies and idle steps that touch the page arrive
 * later and go through lifetime_.guard, so what they hold by reference must live as long as the
 * page.
 */
#include "screens/transaksi/halaman_dokumen_view.h"

#include <gtkmm/button.h>
#include <gtkmm/listbox.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separatormenuitem.h>
#include <glibmm/main.h>

#include <utility>

#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/form/isian_view.h"
#include "global/keluarkanpesan_view.h"
#include "screens/transaksi/baca_outlet.h"
#include "screens/transaksi/cetak_nota_view.h"
#include "screens/transaksi/form_dokumen.h"
#include "screens/transaksi/grid_dokumen_view.h"

HalamanDokumen::HalamanDokumen(Gtk::Widget& pembuka, const std::string& judul) : Modal(pembuka, false) {
  set_title(judul);
  auto* gulung = Gtk::make_managed<Gtk::ScrolledWindow>();
  gulung->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  gulung->set_size_request(250, -1);
  // 250 wide: the fields that expand in it must not widen it into the lines' space
  gulung->set_hexpand(false);
  kiri_.set_border_width(10);
  gulung->add(kiri_);
  form_.pack_start(*gulung, false, false);
  kanan_.set_border_width(8);
  toolbar_.set_border_width(6);
  toolbar_.get_style_context()->add_class("card");
  kanan_.pack_start(toolbar_, false, false);
  // Packed from the end, so a grid that pasang_grid adds later still lands between the toolbar and
  // this box.
  kanan_.pack_end(bawah_, false, false);
  form_.pack_start(kanan_, true, true);
  stack_.add(form_, "form");
  overlay_.add(stack_);
  muat_.set_name("muat");
  muat_.add(spinner_);
  gaya(muat_, "background-color: rgba(0,0,0,0.35);");
  overlay_.add_overlay(muat_);
  error_.set_name("pesan_error");
  error_.set_halign(Gtk::ALIGN_CENTER);
  error_.set_valign(Gtk::ALIGN_CENTER);
  error_.set_line_wrap(true);
  error_.set_max_width_chars(60);
  error_.get_style_context()->add_class("pesan-galat");
  // Added after muat_, so the box lies above the layer; pass-through lets clicks on it reach the
  // form below.
  overlay_.add_overlay(error_);
  overlay_.set_overlay_pass_through(error_, true);
  add(overlay_);
  // The saver changes state on its own, so the layer is worked out again from the last loading
  // flag and the error text the label still holds. track_obj drops the connection when the page is
  // destroyed.
  penyimpan_.signal_changed().connect(
      sigc::track_obj([this] { tampil_muat(sibuk_, error_.get_text()); }, *this));
}

void HalamanDokumen::pasang_grid(Gtk::Widget& grid) { kanan_.pack_start(grid, true, true); }

void HalamanDokumen::pasang_grid(GridDokumen& grid) {
  periksa_grid(grid);
  // The cast picks the Widget overload; without it this method would call itself without end.
  pasang_grid(static_cast<Gtk::Widget&>(grid));
}

// The pointer is kept, not owned: the grid has to live for as long as the page can be asked for
// refused text.
void HalamanDokumen::periksa_grid(GridDokumen& grid) { grid_.push_back(&grid); }

void HalamanDokumen::tandai_isian(IsianEntry& f, const std::string& pesan) { f.tandai(pesan); }

// Grids are asked before fields, in the order they were registered, and the first message found
// wins. The leading :: reaches the free function that walks the page's fields; the bare name would
// find this member.
std::string HalamanDokumen::isian_ditolak() const {
  for (const GridDokumen* g : grid_)
    if (std::string e = g->sel_ditolak(); !e.empty()) return e;
  return ::isian_ditolak(*this);
}

void HalamanDokumen::simpan_dokumen(dokumen::Dokumen& d, const dokumen::Konteks& k,
                                    const EditorSender& kirim, std::function<void()> sesudah,
                                    std::function<void()> gagal, std::function<std::string()> slip) {
  // The running save is tested first, so a second F8 does not even open the refused-text dialog.
  if (menyimpan() || tolak_isian_ditolak(gagal)) return;
  auto tolak = [this, gagal](const std::string& pesan) {
    // The title separates a save whose outcome is not known from one that was plainly refused,
    // since the user must not read the first as "not stored".
    const char* judul = penyimpan_.belum_diketahui() ? dokumen::kJudulBelumDiketahui : "Error";
    keluarkanpesan(*this, judul, pesan, lifetime_.guard([gagal] {
                     if (gagal) gagal();
                   }));
  };
  penyimpan_.simpan(d, k, kirim, lifetime_.guard([this, &d, sesudah, tolak, slip](const std::string& pesan) {
                      // An empty message means the document was stored; a text is the reason it
                      // was not, and then neither the question nor the next document follows.
                      if (!pesan.empty()) return tolak(pesan);
                      // slip() runs here, while the question is being put up, not when "YES" is
                      // pressed: the slip's text is taken before berikutnya() replaces the
                      // document. Without a slip, "YES" and "NO" do the same.
                      tanya_sukses(
                          [&d, sesudah] {
                            // The form's own step comes before the document moves on, so it still
                            // finds the stored one in d.
                            if (sesudah) sesudah();
                            d.berikutnya();
                          },
                          slip ? langkah_cetak(*this, lifetime_, slip()) : nullptr);
                    }));
}

void HalamanDokumen::simpan_sesudah_outlet(const form_dokumen::BacaOutlet& o, std::function<void()> baca_lagi,
                                           std::function<void()> simpan) {
  if (menyimpan()) return;
  // The last reading ended well, so there is nothing to wait for and the save starts within this
  // call.
  if (!o.sedang() && o.gagal().empty()) return simpan();
  // Puts the page in its saving state although nothing is sent yet, so the layer and the key
  // handlers block changes while the outlet is read.
  penyimpan_.mulai();
  // Set before baca_lagi runs, because a reading that ends at once would otherwise find no save
  // waiting and its result would be lost to it.
  menunggu_outlet_ = [this, simpan = std::move(simpan)](const std::string& pesan, bool gagal) {
    // The waiting state has to end before simpan runs: simpan_dokumen returns at once while
    // menyimpan() is true.
    penyimpan_.batal();
    if (pesan.empty()) return simpan();
    keluarkanpesan(*this, gagal ? form_dokumen::kJudulTidakTerbaca : "Info", pesan);
  };
  // A reading already under way is simply waited for; a new one starts only after a failure. For
  // example, with sedang() false and gagal() set, baca_lagi starts a reading, sedang() turns true,
  // and the save goes on when the form calls outlet_dibaca. If the wait was already settled inside
  // baca_lagi, the call below finds the slot empty and does nothing.
  if (!o.sedang()) baca_lagi();
  // nothing went out (no line asks the outlet anything, or the mode keeps no outlet): what stands
  if (!o.sedang()) outlet_dibaca(o.gagal().empty() ? "" : o.pesan_gagal(), !o.gagal().empty());
}

bool HalamanDokumen::outlet_dibaca(const std::string& pesan, bool gagal) {
  // No save is waiting: the false tells the form to deal with the message itself.
  if (!menunggu_outlet_) return false;
  // The slot is emptied before the step runs, so one wait is answered once, and a step that starts
  // a new wait does not have it wiped afterwards.
  auto lanjut = std::exchange(menunggu_outlet_, nullptr);
  lanjut(pesan, gagal);
  return true;
}

// Returns true as soon as the dialog is opened; gagal runs later, once the user has answered it.
bool HalamanDokumen::tolak_isian_ditolak(std::function<void()> gagal) {
  const std::string e = isian_ditolak();
  if (e.empty()) return false;
  keluarkanpesan(*this, "Error", e, lifetime_.guard([gagal = std::move(gagal)] {
                   if (gagal) gagal();
                 }));
  return true;
}

void HalamanDokumen::pasang_halaman_depan(Gtk::Widget& halaman) { stack_.add(halaman, "depan"); }

void HalamanDokumen::tampil_halaman_depan(bool tampil) {
  if (tampil) {
    // A form that never set a front page has no such child, and the request is then ignored.
    if (auto* depan = stack_.get_child_by_name("depan")) stack_.set_visible_child(*depan);
  } else {
    stack_.set_visible_child(form_);
  }
}

void HalamanDokumen::tampil_muat(bool loading, const std::string& error) {
  // Keeps the form's flag alone, without the save's state, so the layer can go away by itself when
  // a save ends.
  sibuk_ = loading;
  const bool tutup = loading || menyimpan();
  muat_.set_visible(tutup);
  if (tutup)
    spinner_.start();
  else
    spinner_.stop();
  // The text is stored even while the layer hides the box. That lets an error from before a save
  // show again when the save ends, as the saver's signal passes this same text back in.
  error_.set_text(error);
  error_.set_visible(!tutup && !error.empty());
}

void HalamanDokumen::tampilkan() {
  // a full page over the opener's window
  int lebar = 1200, tinggi = 700, x = 0, y = 0;
  // Without an opener window the defaults stand: 1200 by 700 at 0,0.
  if (auto* w = induk()) {
    w->get_size(lebar, tinggi);
    w->get_position(x, y);
  }
  set_default_size(lebar, tinggi);
  move(x, y);
  get_style_context()->add_class("latar-kartu");
  // show_all would also reveal the layer and the error box, so their state is read before it and
  // put back after.
  const bool muat = muat_.get_visible(), error = error_.get_visible();
  show_all();
  muat_.set_visible(muat);
  error_.set_visible(error);
  present();
}

void HalamanDokumen::nanti(std::function<void()> fn) {
  Glib::signal_idle().connect_once(lifetime_.guard(std::move(fn)));
}

// The dialog writes straight into keterangan when it is answered, so the string must live as long
// as the page, not just for this call.
void HalamanDokumen::ubah_keterangan(std::string& keterangan, std::function<void()> sesudah) {
  (new DialogKeterangan(*this, keterangan))
      ->open(lifetime_.guard([&keterangan, sesudah = std::move(sesudah)](std::optional<std::string> t) {
        // Escape gives no value and leaves the note; "OK" on an empty field gives an empty string
        // and clears it.
        if (t) keterangan = *t;
        sesudah();
      }));
}

void HalamanDokumen::ganti_cabang(dokumen::Konteks& konteks, const std::string& kode, std::function<void()> reset,
                                  std::function<void()> sesudah) {
  // kode is copied because the answer may come after the caller's string is gone. The global
  // branch and the document's context are set together so that they cannot differ.
  auto ambil = [&konteks, kode, sesudah = std::move(sesudah)] {
    kode_cabang = konteks.cabang = kode;
    sesudah();
  };
  // No outlet was chosen yet, so the branch is taken without a question and without running reset.
  if (konteks.cabang == "SEMUA" || konteks.cabang.empty()) return ambil();
  keluarkanpertanyaan(*this, "Warning", "Ganti kode cabang akan reset data, ulangi lagi dari awal",
                      lifetime_.guard([reset = std::move(reset), ambil = std::move(ambil)](Jawaban j) {
                        if (j != Jawaban::yes) return;
                        // Runs before the new code is set, so reset still sees the old branch in
                        // konteks.
                        reset();
                        ambil();
                      }),
                      false);
}

void HalamanDokumen::keluar_dengan(form_dokumen::NomorDokumen& nomor) {
  if (menyimpan()) return;  // the save's reply comes first
  // Marks the page as loading while the number is given back, so keys not marked saat_sibuk stop
  // acting and the layer takes the pointer.
  tampil_muat(true, "");
  // The form goes whatever the answer: a release that did not come through (the database
  // stopped, say) is sent again later, and the next sign-in gives the number back too.
  nomor.lepas(lifetime_.guard([this](const Reply&) { close(true); }));
}

void HalamanDokumen::keluar_tanya(bool ada_isian, const std::string& nama, form_dokumen::NomorDokumen& nomor,
                                  std::function<void()> tetap) {
  // Nothing typed means nothing to lose, so the question is skipped.
  if (!ada_isian) return keluar_dengan(nomor);
  tanya_keluar(*this, pesan_keluar(nama),
               lifetime_.guard([this, &nomor, tetap = std::move(tetap)](bool keluar) {
                 if (keluar) return keluar_dengan(nomor);
                 if (tetap) tetap();
               }));
}

void HalamanDokumen::tanya_sukses(std::function<void()> berikut, std::function<void()> cetak) {
  keluarkanpertanyaan(*this, "Sukses", "Penyimpanan data sukses, Cetak Nota??",
                      lifetime_.guard([berikut, cetak](Jawaban j) {
                        // Printing starts before berikut moves the form on; an answer other than
                        // "YES" goes straight to the next document.
                        if (j == Jawaban::yes && cetak) cetak();
                        berikut();
                      }),
                      false);
}

// ---- keys --------------------------------------------------------------------------------------

bool HalamanDokumen::jalankan(GdkEventKey* event, bool lepas) {
  const bool ctrl = event->state & (GDK_CONTROL_MASK | GDK_META_MASK);
  // Both sides are lowered, so Shift or Caps Lock does not matter: a table entry for "s" matches
  // "S" too.
  const guint kecil = gdk_keyval_to_lower(event->keyval);
  for (const Kunci& k : kunci_) {
    // Ctrl has to match both ways: Ctrl+S does not run an entry for plain S, nor S one for Ctrl+S.
    // The first entry that matches decides, and later ones for the same key are not tried.
    if (k.saat_lepas != lepas || k.ctrl != ctrl || gdk_keyval_to_lower(k.keyval) != kecil) continue;
    // Reached on a release: the key went down before the save began and comes up while it runs.
    if (menyimpan()) return true;  // taken, and nothing done: the save's reply comes first
    // Not taken, so the key goes on to the ordinary handling in Modal.
    if (sibuk_ && !k.saat_sibuk) return false;
    k.aksi();
    return true;
  }
  return false;
}

bool HalamanDokumen::on_key_press_event(GdkEventKey* event) {
  // while a save runs the layer covers the form: no key reaches it (no cell changes under the save)
  if (menyimpan()) {
    // Forgetting the key also keeps its release from acting, should the save end in between.
    tombol_ditekan_ = 0;
    return true;
  }
  // Remembered before the table is searched, since most entries act on the release and need to
  // know that the press came here.
  tombol_ditekan_ = event->keyval;
  if (jalankan(event, false)) return true;
  return Modal::on_key_press_event(event);
}

bool HalamanDokumen::on_key_release_event(GdkEventKey* event) {
  // only a key pressed here too
  const bool milik = tombol_ditekan_ == event->keyval;
  // One key is remembered, and any release clears it. Press F1, press F2, release F1: F2 is on
  // record, so F1 does nothing, and the later release of F2 finds 0 and does nothing either.
  tombol_ditekan_ = 0;
  if (milik && jalankan(event, true)) return true;
  return Modal::on_key_release_event(event);
}

// The close result is ignored, so the branch is put back however the form ended. ganti_cabang
// overwrites kode_cabang without filling kode_cabang_sebelumnya; while that is empty, the picked
// branch stays current.
void buka_halaman_dokumen(HalamanDokumen* form, std::function<void()> selesai) {
  form->open([selesai = std::move(selesai)](bool) {
    // a branch picked for this document only gives way to the one before it
    if (!kode_cabang_sebelumnya.empty()) kode_cabang = kode_cabang_sebelumnya;
    if (selesai) selesai();
  });
}

// ---- the note dialog ----------------------------------------------------------------------------

DialogKeterangan::DialogKeterangan(Gtk::Widget& opener, const std::string& teks) : Modal(opener, std::nullopt) {
  set_title("Keterangan");
  set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  get_style_context()->add_class("dialog-box");
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_border_width(24);
  box->set_size_request(420, -1);
  auto* judul = Gtk::make_managed<Gtk::Label>("Keterangan");
  judul->get_style_context()->add_class("dialog-title");
  judul->set_xalign(0);
  box->pack_start(*judul, false, false);
  entry_.set_name("Keterangan");
  entry_.set_text(teks);
  entry_.signal_activate().connect([this] { close(std::string(entry_.get_text())); });
  box->pack_start(entry_, false, false);
  auto* ok = Gtk::make_managed<Gtk::Button>("OK");
  ok->set_halign(Gtk::ALIGN_END);
  ok->get_style_context()->add_class("aksi-hijau");
  ok->signal_clicked().connect([this] { close(std::string(entry_.get_text())); });
  box->pack_start(*ok, false, false);
  add(*box);
}

void DialogKeterangan::tampilkan() {
  show_all();
  entry_.grab_focus();
}

bool DialogKeterangan::on_key_release_event(GdkEventKey* e) {
  // The release is taken here, and the empty result is what tells ubah_keterangan to keep the old
  // note.
  if (e->keyval == GDK_KEY_Escape) {
    close(std::nullopt);
    return true;
  }
  return Modal::on_key_release_event(e);
}

// ---- pieces of the forms ------------------------------------------------------------------------

namespace halaman_dokumen {

Gtk::Button* tombol(const std::string& teks, const std::string& tooltip) {
  auto* b = Gtk::make_managed<Gtk::Button>(teks);
  b->set_name(teks);
  b->set_can_focus(false);
  if (!tooltip.empty()) b->set_tooltip_text(tooltip);
  return b;
}

Gtk::Button* tombol_ikon(unsigned glyph, const std::string& tooltip, bool datar) {
  auto* b = Gtk::make_managed<Gtk::Button>();
  ganti_ikon(*b, glyph, tooltip);
  b->set_can_focus(false);
  if (datar) b->set_relief(Gtk::RELIEF_NONE);
  return b;
}

void ganti_ikon(Gtk::Button& b, unsigned glyph, const std::string& tooltip, int ukuran) {
  // A button holds a single child, so the old icon has to go before the new one is added.
  if (b.get_child()) b.remove();
  auto* gambar = ikon("Material Icons", glyph, ukuran, color_text_menu());
  b.add(*gambar);
  // The button may be on screen already, where no further show_all would reveal the new icon.
  gambar->show();
  b.set_name(tooltip);
  b.set_tooltip_text(tooltip);
}

void buka_menu(Gtk::Menu& menu, Gtk::Widget& di) {
  menu.popup_at_widget(&di, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
}

void isi_teks(IsianTeks& f, const std::string& t) {
  // a refused text stays until the user mends it: the save names it, and what it drives is as before;
  // a field that only holds the focus shows the figure as it is now (the lines may have changed it)
  if (!f.diketik() && f.salah().empty() && f.teks() != t) f.set_nilai(t);
}

void hanya_baca(IsianEntry& f) {
  f.entry().set_editable(false);
  f.entry().set_can_focus(false);
}

void isi_pilihan(IsianPilihan& f, const std::vector<std::pair<std::string, std::string>>& pilihan,
                 std::string& kunci, const std::string& nilai) {
  std::string k;
  // The separators keep different lists apart: ("a","bc") gives a, 1f, bc, 1e while ("ab","c")
  // gives ab, 1f, c, 1e; plain joining would make both "abc". The caller keeps one kunci per
  // field, starting empty, which is also the key of an empty list.
  for (const auto& [id, teks] : pilihan) k += id + "\x1f" + teks + "\x1e";
  if (k != kunci) {
    kunci = k;
    f.combo().remove_all();
    for (const auto& [id, teks] : pilihan) f.tambah(id, teks);
  }
  // Compared after the refill, because remove_all drops the active choice. Setting it only when it
  // differs spares a needless change on each redraw.
  if (f.nilai() != nilai) f.set_nilai(nilai);
}

void label_kecil(Gtk::Label& l, const std::string& teks) {
  l.set_xalign(0);
  l.set_line_wrap(true);
  // The text goes through teks_markup because a raw & or < in a name or address would break the
  // markup.
  l.set_markup("<small>" + teks_markup(teks) + "</small>");
  // A later show_all on a parent would reveal an empty label again.
  l.set_visible(!teks.empty());
}

}  // namespace halaman_dokumen

// ---- a party's suggestions ---------------------------------------------------------------------

SaranPihak::SaranPihak(const std::string& nama, IsianTeks& cari, Aksi aksi) : aksi_(std::move(aksi)) {
  list_.set_name(nama);
  list_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    // The row's name is the party's index in the form's full list, not its place among the
    // suggestions: with parties 4 and 9 shown, the second row is named "9" and pilih gets 9.
    const std::size_t i = std::stoul(row->get_name());
    // the row goes in the rebuild the choice makes: not under its own signal
    Glib::signal_idle().connect_once(lifetime_.guard([this, i] { aksi_.pilih(i); }));
  });
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_max_content_height(200);
  set_propagate_natural_height(true);
  add(list_);
  // Keeps the page's show_all from opening the suggestions; isi() alone decides when they are
  // seen. The list must then be shown by hand, as show_all no longer reaches it.
  set_no_show_all(true);
  list_.show();
  cari.entry().signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        // The handler is connected ahead of the entry's own, so returning true drops the party
        // without also deleting a character.
        if (e->keyval == GDK_KEY_BackSpace && aksi_.terpilih()) {
          aksi_.lepas();
          return true;
        }
        // Taken even with no rows, so Down does not move the focus elsewhere while the suggestions
        // are open.
        if (e->keyval == GDK_KEY_Down && get_visible()) {
          if (auto* row = list_.get_row_at_index(0)) {
            list_.select_row(*row);
            row->grab_focus();
          }
          return true;
        }
        return false;
      },
      false);
  // The choice is made at once here, as the signal belongs to the entry and not to a row that the
  // rebuild removes.
  cari.entry().signal_activate().connect([this] {
    // Enter takes the only suggestion; with several, the user picks one with the arrows
    if (get_visible() && list_.get_children().size() == 1) aksi_.pilih(std::stoul(list_.get_row_at_index(0)->get_name()));
  });
}

void SaranPihak::isi_baris(const std::vector<Baris>& baris) {
  kosongkan(list_);
  for (const Baris& b : baris) {
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    // This is the number that both the tap and Enter read back.
    row->set_name(std::to_string(b.index));
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    box->set_border_width(4);
    auto* nama = Gtk::make_managed<Gtk::Label>(b.nama);
    nama->set_xalign(0);
    box->pack_start(*nama, false, false);
    auto* sub = Gtk::make_managed<Gtk::Label>();
    halaman_dokumen::label_kecil(*sub, b.sub);
    box->pack_start(*sub, false, false);
    row->add(*box);
    list_.append(*row);
  }
  list_.show_all();
}

// ---- the outlet page and menu -------------------------------------------------------------------

using halaman_dokumen::label_kecil;

HalamanOutlet::HalamanOutlet(const std::string& judul, const std::vector<Cabang>& cabang, std::function<void()> kembali,
                             std::function<void(const std::string& kode, bool jangan_tanya)> pilih,
                             bool nama_saja_bila_kode)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("halaman_outlet");
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_border_width(8);
  auto* balik = halaman_dokumen::tombol_ikon(0xE5C4, "Kembali");  // arrow_back
  balik->signal_clicked().connect(std::move(kembali));
  bar->pack_start(*balik, false, false);
  auto* t = Gtk::make_managed<Gtk::Label>();
  t->set_markup("<b>" + teks_markup(judul) + "</b>");
  bar->pack_start(*t, false, false);
  pack_start(*bar, false, false);
  auto* daftar = Gtk::make_managed<Gtk::ListBox>();
  daftar->set_name("daftar_outlet");
  for (const Cabang& c : cabang) {
    auto* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_name(c.kode);
    auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    isi->set_border_width(8);
    auto* nama = Gtk::make_managed<Gtk::Label>();
    nama->set_markup("<b>" + teks_markup(c.nama) + "</b>");
    nama->set_xalign(0);
    isi->pack_start(*nama, false, false);
    // With the flag set, a branch whose code and name are both "PUSAT" gets no second line, and
    // its address is left out too.
    if (!nama_saja_bila_kode || c.kode != c.nama) {
      auto* sub = Gtk::make_managed<Gtk::Label>();
      label_kecil(*sub, c.alamat + "\n" + c.kode + (c.nonpwp.empty() ? "" : "\n" + c.nonpwp));
      isi->pack_start(*sub, false, false);
    }
    row->add(*isi);
    daftar->append(*row);
  }
  daftar->signal_row_activated().connect([this, pilih = std::move(pilih)](Gtk::ListBoxRow* row) {
    // The code is copied out now because the row may be gone when the idle step runs; the switch
    // is read in that step.
    const std::string kode = row->get_name();
    // the page goes away in the step: not under its own signal
    Glib::signal_idle().connect_once(lifetime_.guard([this, pilih, kode] { pilih(kode, jangan_tanya_.get_active()); }));
  });
  auto* gulung = Gtk::make_managed<Gtk::ScrolledWindow>();
  gulung->add(*daftar);
  pack_start(*gulung, true, true);
  auto* saklar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  saklar->set_border_width(8);
  jangan_tanya_.set_name("Jangan tanyakan lagi");
  saklar->pack_start(jangan_tanya_, false, false);
  saklar->pack_start(*Gtk::make_managed<Gtk::Label>("Jangan tanyakan lagi"), false, false);
  pack_start(*saklar, false, false);
}

Gtk::Menu* menu_cabang(const std::vector<Cabang>& cabang, std::function<void(const std::string& kode)> pilih) {
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  for (const Cabang& c : cabang) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    auto* l = Gtk::make_managed<Gtk::Label>();
    l->set_xalign(0);
    l->set_markup(teks_markup(c.nama + " || " + c.kode) + "\n<small>" + teks_markup(c.alamat) + "</small>");
    item->add(*l);
    item->set_name(c.kode);
    // Each entry holds its own copy of pilih and of the code, since the menu outlives this call
    // and perhaps the list.
    item->signal_activate().connect([pilih, kode = c.kode] { pilih(kode); });
    menu->append(*item);
  }
  // The divider comes last, so entries a form appends afterwards stand apart from the branches.
  menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
  menu->show_all();
  return menu;
}
