// The full page of an entry form with lines (sale, purchase, payment, stock transfer): over the
// window that opened it, a left column for the header fields and, beside it, the toolbar card, the
// line grid and the totals card; a translucent layer with a progress circle that takes the
// pointer while a request runs, and a red box with the last load's failure. Keys come from one
// table: a key acts on its press, or on the release of a key pressed in the form itself (the
// release of a key that closed a dialog over the form is not a command of the form).
//
// The page runs the save contract (dokumen.h) for its form: "Simpan"/F8 refuse while a grid cell
// or a header field holds text it refused (naming it), then save through the page's one
// `Penyimpan`; while a save runs the layer covers the form and no key of the table acts (Escape
// and a second F8 do nothing; a key marked `saat_sibuk` still acts while only the number loads);
// a stored document gets the success question, whose answers both start the next one.
//
// A form derives from it, fills the slots, and opens through buka_halaman_dokumen(), which puts
// back the branch the form chose for this document only before the opener's `selesai` runs.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/menu.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <gtkmm/switch.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/wajib.h"
#include "global/async.h"
#include "global/modal_view.h"
#include "models/cabang.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/form_dokumen.h"

class GridDokumen;
class IsianEntry;
class IsianTeks;
namespace form_dokumen {
class BacaOutlet;
}

class HalamanDokumen : public Modal<bool> {
 public:
  // One key of the form's table.
  struct Kunci {
    guint keyval;              // GDK_KEY_... (a letter in either case)
    bool ctrl = false;         // with Ctrl or Meta held
    bool saat_lepas = true;    // acts on release, else on press
    bool saat_sibuk = false;   // acts also while the number loads (never while a save runs)
    Wajib<void(), "aksi"> aksi;
  };

  // Leaves the form: gives the reserved number back, then closes with true. When the database
  // refuses, the form stays open with the error shown. Nothing while a save runs.
  void keluar_dengan(form_dokumen::NomorDokumen& nomor);
  // The same, but a form holding what was typed and is not saved yet (`ada_isian`) first asks
  // "Keluar dari form <nama>?"; on "No" it stays as it was and `tetap` runs (the focus back).
  void keluar_tanya(bool ada_isian, const std::string& nama, form_dokumen::NomorDokumen& nomor,
                    std::function<void()> tetap = nullptr);
  // After a saved new document: "Penyimpanan data sukses, Cetak Nota??" with "YES" and "NO",
  // both of which start the next document (`berikut`); "YES" first prints (`cetak`) when given.
  void tanya_sukses(std::function<void()> berikut, std::function<void()> cetak = nullptr);

  // A request runs: the number's load or a save.
  bool sibuk() const { return sibuk_ || menyimpan(); }
  bool menyimpan() const { return penyimpan_.menyimpan(); }
  // "" when no cell of the grid and no field of the page is red (a number field's refused text, a
  // field marked with tandai_isian), else the message naming the first one.
  std::string isian_ditolak() const;

 protected:
  HalamanDokumen(Gtk::Widget& pembuka, const std::string& judul);

  // The slots, filled by the form's constructor.
  Gtk::Box& kiri() { return kiri_; }          // header fields, 250 wide, scrolling
  Gtk::Box& toolbar() { return toolbar_; }    // across the right part
  void pasang_grid(Gtk::Widget& grid);        // the line grid, taking the free height
  void pasang_grid(GridDokumen& grid);        // the same, its refused cells checked by the save
  void periksa_grid(GridDokumen& grid);       // a grid inside what pasang_grid got
  Gtk::Box& bawah() { return bawah_; }        // under the grid: warnings, totals
  // A page shown instead of the form while the form says so (the outlet choice).
  void pasang_halaman_depan(Gtk::Widget& halaman);
  void tampil_halaman_depan(bool tampil);

  void set_kunci(std::vector<Kunci> kunci) { kunci_ = std::move(kunci); }
  // The loading layer while `loading` or a save runs; the failure text in the red box when not
  // loading and not "".
  void tampil_muat(bool loading, const std::string& error);

  // A header field's typed text refused with `pesan` (red, the message as its tooltip, and the
  // save refused naming it), or taken again ("").
  void tandai_isian(IsianEntry& f, const std::string& pesan);

  // "Simpan" and F8 of a form whose document needs no step of its own: nothing while a save runs;
  // a refused cell or field, the document's checks or the database's refusal in "Error" (then
  // `gagal`, say the focus back to the lines); a stored document: the success question, whose
  // answers both start the next document (the view's `sesudah`, then d.berikutnya()); "YES" first
  // prints the slip `slip` writes, read while the form still holds the stored document. `d`
  // outlives the save.
  void simpan_dokumen(dokumen::Dokumen& d, const dokumen::Konteks& k, const EditorSender& kirim,
                      std::function<void()> sesudah = nullptr, std::function<void()> gagal = nullptr,
                      std::function<std::string()> slip = nullptr);
  // The page's one save at a time, for a form with a step of its own (the sale's payment form).
  dokumen::Penyimpan& penyimpan() { return penyimpan_; }
  // "Simpan" and F8 of a form whose lines' figures are read at its outlet (`o`, baca_outlet.h):
  // while a reading runs, or after one failed (`baca_lagi` then reads the lines again), the page
  // waits as during a save (no key acts, the layer covers it) and goes on to `simpan` once the
  // reading ends and took nothing off the lines; a reading that failed stops it under
  // form_dokumen::kJudulTidakTerbaca, one that took something off under "Info", with its message.
  // The form's reading hands its end to outlet_dibaca() first.
  void simpan_sesudah_outlet(const form_dokumen::BacaOutlet& o, std::function<void()> baca_lagi,
                             std::function<void()> simpan);
  // A reading of the form's outlet ended with `pesan` ("" when it read and took nothing off the
  // lines), `gagal` when it failed: true when a save waited for it and took it over.
  bool outlet_dibaca(const std::string& pesan, bool gagal);
  // The first check of a save: while a grid cell or a marked field holds refused text, says so in
  // "Error" (then `gagal`) and returns true.
  bool tolak_isian_ditolak(std::function<void()> gagal = nullptr);
  // F1: the note dialog over the document's `keterangan`, which keeps what "OK" stores; `sesudah`
  // runs after either answer.
  void ubah_keterangan(std::string& keterangan, std::function<void()> sesudah);
  // The outlet menu's choice `kode` for the document written for `konteks.cabang`: taken at once
  // while no outlet is chosen ("SEMUA" or ""), else once "Ganti kode cabang akan reset data" is
  // answered yes, after `reset` empties the form. `sesudah` runs once it is taken.
  void ganti_cabang(dokumen::Konteks& konteks, const std::string& kode, std::function<void()> reset,
                    std::function<void()> sesudah);

  void tampilkan() override;
  bool on_key_press_event(GdkEventKey* event) override;
  // Runs `fn` on the next idle turn, unless the form is gone by then (a row's button whose row
  // goes in the rebuild it starts).
  void nanti(std::function<void()> fn);
  bool on_key_release_event(GdkEventKey* event) override;

  Lifetime lifetime_;

 private:
  bool jalankan(GdkEventKey* event, bool lepas);

  std::vector<Kunci> kunci_;
  guint tombol_ditekan_ = 0;  // the key whose press reached the form itself, until its release
  bool sibuk_ = false;        // the form said it is loading
  dokumen::Penyimpan penyimpan_;
  // the save waiting for the outlet's reading (simpan_sesudah_outlet)
  std::function<void(const std::string& pesan, bool gagal)> menunggu_outlet_;
  std::vector<GridDokumen*> grid_;

  Gtk::Overlay overlay_;
  Gtk::Stack stack_;
  Gtk::Box form_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box kiri_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box kanan_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box toolbar_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Box bawah_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::EventBox muat_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
};

// Opens `form` (made with new) and, once it has closed, puts back the branch kept in
// kode_cabang_sebelumnya before `selesai` runs. Nothing runs when the opener is gone by then.
void buka_halaman_dokumen(HalamanDokumen* form, std::function<void()> selesai);

class IsianEntry;
class IsianPilihan;
class IsianTeks;
namespace Gtk {
class Button;
class Menu;
class Widget;
}

// Small pieces the forms on the page build from.
namespace halaman_dokumen {
// A toolbar button named after its text, never taking the keyboard focus.
Gtk::Button* tombol(const std::string& teks, const std::string& tooltip = "");
// An icon button named after its tooltip, never taking the keyboard focus; flat unless `datar` is
// false (a toolbar button that keeps its frame).
Gtk::Button* tombol_ikon(unsigned glyph, const std::string& tooltip, bool datar = true);
// Puts another icon (`ukuran` points) on an icon button, and names it after its new tooltip.
void ganti_ikon(Gtk::Button& b, unsigned glyph, const std::string& tooltip, int ukuran = 16);
// Opens `menu` under the left edge of `di` (a toolbar button's menu).
void buka_menu(Gtk::Menu& menu, Gtk::Widget& di);
// Shows `t` in a field unless the user is typing in it or it holds a text it refused.
void isi_teks(IsianTeks& f, const std::string& t);
// A field the form fills and the user only reads: not editable, never taking the focus.
void hanya_baca(IsianEntry& f);
// Puts the choices (id, text) into a choice field when they differ from the last ones put in (kept
// in `kunci`), then shows `nilai`.
void isi_pilihan(IsianPilihan& f, const std::vector<std::pair<std::string, std::string>>& pilihan,
                 std::string& kunci, const std::string& nilai);
// Small wrapped text, hidden while empty.
void label_kecil(Gtk::Label& l, const std::string& teks);
}  // namespace halaman_dokumen

// The suggestions under the search field of a form's party (customer, supplier): while no party
// is chosen, the parties whose name, phone or code hold the typed text, each as its name over
// "code/phone". Down in the field goes to the first, Enter takes the only one, a tap the tapped
// one; Backspace in the field drops a chosen party.
class SaranPihak : public Gtk::ScrolledWindow {
 public:
  struct Aksi {
    Wajib<bool(), "terpilih"> terpilih;       // a party is chosen
    Wajib<void(), "lepas"> lepas;             // Backspace while one is
    Wajib<void(std::size_t), "pilih"> pilih;  // the party at this index of the list
  };
  // `nama`: the name of the list of suggestions.
  SaranPihak(const std::string& nama, IsianTeks& cari, Aksi aksi);

  // The suggestions of `list` for `teks`; made again only when the text or the list's length has
  // changed (a party made on the form joins the list).
  template <class T>
  void isi(const std::vector<T>& list, const std::string& teks) {
    const bool tampil = !teks.empty() && !aksi_.terpilih();
    set_visible(tampil);
    const std::string kunci = tampil ? teks + "\x1e" + std::to_string(list.size()) : "";
    if (kunci == kunci_) return;
    kunci_ = kunci;
    std::vector<Baris> baris;
    if (tampil)
      for (std::size_t i : form_dokumen::saran_pihak(list, teks))
        baris.push_back({i, list[i].nama, list[i].kode + "/" + list[i].telp});
    isi_baris(baris);
  }

 private:
  struct Baris {
    std::size_t index;
    std::string nama, sub;
  };
  void isi_baris(const std::vector<Baris>& baris);

  Gtk::ListBox list_;
  Aksi aksi_;
  std::string kunci_;
  Lifetime lifetime_;
};

// The note dialog of the entry forms (F1): one line of text; "OK" or Enter store it, Escape leaves
// it as it was (no result).
class DialogKeterangan : public Modal<std::optional<std::string>> {
 public:
  DialogKeterangan(Gtk::Widget& opener, const std::string& teks);

 protected:
  void tampilkan() override;
  bool on_key_release_event(GdkEventKey* e) override;

 private:
  Gtk::Entry entry_;
};

// The outlet page a form shows in mode "web" while every outlet is current: a title bar with a
// back arrow, one row per branch (name; address, code and tax number) and the switch "Jangan
// tanyakan lagi". `pilih` gets the tapped branch's code and the switch. With `nama_saja_bila_kode`,
// a branch whose code is its name shows the name alone.
class HalamanOutlet : public Gtk::Box {
 public:
  HalamanOutlet(const std::string& judul, const std::vector<Cabang>& cabang, std::function<void()> kembali,
                std::function<void(const std::string& kode, bool jangan_tanya)> pilih,
                bool nama_saja_bila_kode = false);

 private:
  Gtk::Switch jangan_tanya_;
  Lifetime lifetime_;
};

// The menu of a form's outlet button: one entry per branch, "name || code" over its address, and
// a divider. `pilih` gets the chosen branch's code.
Gtk::Menu* menu_cabang(const std::vector<Cabang>& cabang, std::function<void(const std::string& kode)> pilih);
