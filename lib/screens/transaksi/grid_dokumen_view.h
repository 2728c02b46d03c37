// The line grid of the entry forms: a header, one row of cells per line and the input row where
// an item is entered by barcode, code or name. The columns are a table (caption, widget name,
// relative width, kind, alignment); the form says what each row shows. Rows are made once per line
// and updated in place: a row whose shown values did not change is not touched, and a cell only
// when its text changed, so typing in a long document stays as fast as in a short one.
// Keyboard-first: Enter walks the editable cells of a line and, from the column that ends a line,
// returns to the input row.
//
// A cell whose typed text the line refused turns red with the reason as its tooltip and keeps the
// text; the line is then as it stood before that typing began (the form's `mulai`), so no figure
// reads part of the refused text. The grid remembers such cells until the text is taken or the
// line is shown anew, and sel_ditolak() names the first, so a save refuses rather than book a value
// the cell does not show.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/wajib.h"

// One column of a line grid.
struct KolomBaris {
  enum class Jenis {
    label,  // read-only text
    nama,   // read-only text with a button at its end that deletes the line
    angka,  // a number the user types (KetikAngka, read by baca_ketikan); read-only where the row says so
    satuan, // the line's unit, chosen from its units
  };
  const char* caption;
  const char* kunci;  // the cell widget's name ("__QTY"), by which the form and tests find it
  int lebar;          // share of the grid's width
  Jenis jenis;
  bool kanan = false;          // right-aligned
  bool akhir_baris = false;    // Enter here ends the line and returns to the input row
  bool ribuan = false;         // an amount cell shows its grouping marks while the user types
};

// What one row shows. Rows compare equal when they show the same, and are then left alone.
struct TampilBaris {
  std::vector<std::string> teks{};  // one per column; the unit column's is ignored
  std::vector<bool> bisa{};         // per column: the cell takes typing (angka) or a choice (satuan)
  std::vector<std::string> satuan{};  // the line's unit names
  int satuan_aktif = -1;
  bool ppn = false;  // the line's price includes tax: read-only cells without the warning border
  // The mark in front of the first number column: none, over stock (red, blinking), warehouse
  // side, shop side.
  enum class Tanda { tidak, stok_kurang, gudang, toko } tanda = Tanda::tidak;
  bool operator==(const TampilBaris&) const = default;
};

class BarisGridDokumen;

class GridDokumen : public Gtk::Box {
 public:
  // What the form does with the user's steps. Typing in a cell, the delete button and Enter in the
  // input row must be given (a grid without one does not compile); the others may be left out.
  struct Aksi {
    // A cell's text typed: "" when the line took it, else the message shown on the cell.
    Wajib<std::string(int baris, const std::string& kunci, const std::string& teks), "ketik"> ketik;
    // A unit chosen. None: the unit column only shows the line's unit.
    std::function<void(int baris, size_t pilihan)> satuan = {};
    Wajib<void(int baris), "hapus"> hapus;
    // A cell took the focus. None: nothing happens.
    std::function<void(int baris, const std::string& kunci)> sentuh = {};
    Wajib<void(const std::string& teks), "masukkan"> masukkan;  // Enter in the input row
    // Enter in the column ending a line. None: back to the input row.
    std::function<void()> selesai_baris = {};
    // The user begins typing into a cell of the line (its first keystroke since the cell took the
    // focus or was written): the form keeps the line as it stands, which a text the line then
    // refuses puts back (form_dokumen::SalinanBaris).
    Wajib<void(int baris), "mulai"> mulai;
  };

  GridDokumen(std::vector<KolomBaris> kolom, Aksi aksi);
  ~GridDokumen() override;

  // Shows the rows; the input row only while not loading.
  void tampilkan(const std::vector<TampilBaris>& rows, bool loading);
  Gtk::Entry& input() { return input_; }
  // Focus to the input row and the view to the end of the grid.
  void lompat_ke_input();
  // The widget of a cell of a row by its column's name; "hapus" for the delete button of the
  // first name cell, "hapus" + the column's name for that of another. nullptr when there is none.
  Gtk::Widget* sel(int baris, const std::string& kunci);
  int jumlah_baris() const { return static_cast<int>(baris_.size()); }
  // "" when no cell holds refused text, else "Baris <n>, <caption>: <why>" of the first.
  std::string sel_ditolak() const;
  const std::vector<KolomBaris>& kolom() const { return kolom_; }

 private:
  bool kedip();

  std::vector<KolomBaris> kolom_;
  Aksi aksi_;
  Gtk::ScrolledWindow gulung_;
  Gtk::Box isi_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box baris_box_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Entry input_;
  std::vector<std::unique_ptr<BarisGridDokumen>> baris_;
  bool kedip_nyala_ = true;
};
