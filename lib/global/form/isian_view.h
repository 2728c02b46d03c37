// The fields forms are built from: a caption above one input and a message line under it. Each
// field is one widget whose input is named after its caption (tests and the focus order find it
// so), takes clicks on its whole box, offers its value through nilai() / set_nilai(), emits
// signal_berubah() on every change the user makes, and reports what is wrong with its text
// through periksa().
//
//   IsianTeks    free text
//   IsianAngka   a number shown and read by the number-format switch (baca_ketikan of global.h);
//                takes only digits, "." and ",", and turns red while its text is refused
//   IsianTanggal a "yyyy-MM-dd" text; a click opens a date picker
//   IsianLookup  a code chosen from a list by its name, with suggestions while typing; on leaving,
//                a text that names an entry (ignoring case) takes the entry's spelling, and a text
//                that names none is shown red, or blue where new values are allowed
//   IsianPilihan a drop-down of fixed choices
//
// Fields are plain members of the form or made with Gtk::make_managed; set_nilai() never emits
// signal_berubah(). A field shows red, with the reason as its tooltip, while periksa() finds its
// text wrong or its form has marked it (tandai); isian_ditolak() finds such a field in a form.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/calendar.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrycompletion.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/popover.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "global/form/isian.h"
#include "global/global.h"

// An entry's open suggestion list takes every click while it is shown, and a click elsewhere only
// closes it: the field clicked would not get the focus and the next keys would land in the entry
// of the list. After this, a click outside the open list closes it and goes on to what was
// clicked. Call once the completion is set on the entry.
void klik_lewat_saran(Gtk::Entry& entry);

class IsianForm : public Gtk::EventBox {
 public:
  const std::string& caption() const { return caption_; }
  Gtk::Widget& input() { return *input_; }

  // The line under the field, in red; "" hides it.
  void set_pesan(const std::string& teks);
  const std::string& pesan() const { return pesan_; }
  // What is wrong with the field's current text ("" when nothing is).
  virtual std::string periksa() const { return ""; }

  // After every change the user makes to the value.
  sigc::signal<void()>& signal_berubah() { return berubah_; }

 protected:
  explicit IsianForm(const std::string& caption);
  // Puts the input between the caption and the message line; once, from the field's constructor.
  void pasang(Gtk::Widget& input);
  // A click on the field's box that its input did not take itself. True when the click is used
  // up; false lets it go on, so that a drag starting on the field still moves a floating form.
  virtual bool diklik();
  bool on_button_press_event(GdkEventButton* event) override;

  sigc::signal<void()> berubah_;

 private:
  std::string caption_;
  std::string pesan_;
  Gtk::Widget* input_ = nullptr;
  Gtk::Box kotak_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label label_;
  Gtk::Label pesan_label_;
};

// A field whose input is one single-line entry.
class IsianEntry : public IsianForm {
 public:
  Gtk::Entry& entry() { return entry_; }
  std::string teks() const { return entry_.get_text(); }
  // Where Enter (and, for a picker, a chosen value) sends the focus; nullptr for nowhere.
  void set_berikut(Gtk::Widget* berikut) { berikut_ = berikut; }
  // The form refused the value typed, saying why ("" takes the mark away). It stays until the
  // form says otherwise, whatever is typed meanwhile.
  void tandai(const std::string& pesan);
  // What keeps the field red: periksa(), else the form's mark ("Isian "<caption>" ditolak:
  // <why>"); "" when nothing does.
  std::string salah() const;
  // Before signal_berubah() of the first change the user makes since the field took the focus or
  // the program last wrote it: a new value is being typed (a form keeps what a refused text of it
  // puts back).
  sigc::signal<void()>& signal_mulai() { return mulai_; }
  // The user is typing in the field: it has the focus and was changed by the user since it took
  // it or the program last wrote it.
  bool diketik() const { return diketik_ && entry_.has_focus(); }

 protected:
  explicit IsianEntry(const std::string& caption);
  bool diklik() override;
  // Puts a text into the entry without counting it as the user's.
  void tampilkan(const std::string& teks);
  // The same for the user's own value written again (its marks regrouped): still the same typing.
  void tulis_ulang(const std::string& teks);
  void ke_berikut();
  bool diam() const { return diam_; }

 private:
  void warnai();

  Gtk::Entry entry_;
  Gtk::Widget* berikut_ = nullptr;
  bool diam_ = false;
  bool diketik_ = false;  // typed into since it took the focus or was written
  sigc::signal<void()> mulai_;
  std::string tanda_;
  std::string merah_;  // what the field shows red for now
};

// The first field under `akar` (in the order they stand, leaving out what is hidden) that is red,
// as IsianEntry::salah() says it; "" when none is. A form refuses its save while one is: it would
// store a value the field does not show.
std::string isian_ditolak(const Gtk::Widget& akar);

// How a number entry takes typing, for the number fields and the line grids' cells alike: only
// karakter_angka() characters stay of what is typed or pasted. With `ribuan` the entry groups the
// whole part by three again after each keystroke the reading took (kelompokkan()), so the marks in
// it are its own: until a thousands mark is typed, teks() leaves them out, and a
// digit typed into "1,500" reads as "15000", not as marks in the wrong places.
class KetikAngka {
 public:
  // `tulis` puts a text into the entry without it counting as the user's.
  KetikAngka(Gtk::Entry& entry, std::function<void(const std::string&)> tulis);
  void set_ribuan(bool ribuan) { ribuan_ = ribuan; }
  // The entry's text as the reading takes it.
  std::string teks() const;
  // The program has put a text into the entry.
  void ditulis() { tanda_sendiri_ = true; }
  // After a keystroke the reading took: with `ribuan`, the text grouped again, the cursor at its end.
  void kelompokkan();

 private:
  Gtk::Entry& entry_;
  std::function<void(const std::string&)> tulis_;
  bool ribuan_ = false;
  bool tanda_sendiri_ = true;
};

class IsianTeks : public IsianEntry {
 public:
  explicit IsianTeks(const std::string& caption);
  std::string nilai() const { return teks(); }
  void set_nilai(const std::string& nilai) { tampilkan(nilai); }
};

class IsianAngka : public IsianEntry {
 public:
  explicit IsianAngka(const std::string& caption);
  // The thousands grouped again as the user types (see KetikAngka).
  void set_ribuan(bool ribuan) { ketik_.set_ribuan(ribuan); }
  // The text read (baca_ketikan): the number, or why the text was refused, named by the caption.
  AngkaKetikan bacaan() const { return baca_ketikan(caption(), ketik_.teks()); }
  // The number shown; 0 for an empty field, nullopt for a refused text.
  std::optional<double> nilai() const { return bacaan().nilai; }
  // Shows `x` the shop's way; 0 shows as an empty field.
  void set_nilai(double x);
  // Shows a text typed earlier as it was (a part of a form drawn again over what the user typed),
  // red again when it was refused.
  void set_teks(const std::string& teks) { tampilkan(teks); }
  // "<caption> <why>" for a refused text ("Jumlah bukan angka (tulis seperti 1,234,567.89)").
  std::string periksa() const override;

 private:
  KetikAngka ketik_;
};

class IsianTanggal : public IsianEntry {
 public:
  explicit IsianTanggal(const std::string& caption);
  ~IsianTanggal() override;
  std::string nilai() const { return teks(); }
  void set_nilai(const std::string& tanggal) { tampilkan(tanggal); }

 protected:
  bool diklik() override;

 private:
  void pilih();
  std::unique_ptr<Gtk::Popover> picker_;  // the last one opened
  Gtk::Calendar* kalender_ = nullptr;     // in picker_
};

class IsianLookup : public IsianEntry {
 public:
  IsianLookup(const std::string& caption, DaftarLookup daftar);
  // The code of the entry shown; the text itself while it names no entry (or for a list of texts).
  // Typing sets it to the text, choosing an option or leaving the field to the entry's code.
  std::string nilai() const { return nilai_; }
  // Shows a loaded code by its entry's name, or the code itself (marked) when no entry has it.
  void set_nilai(const std::string& kode);
  // The text names no entry of the list.
  bool tidak_ada() const { return tidak_ada_; }
  // Matches the text against the list, as leaving the field does.
  void lepas_fokus();

 private:
  void isi_opsi();
  void warnai();

  DaftarLookup daftar_;
  std::string nilai_;
  bool tidak_ada_ = false;
  Glib::RefPtr<Gtk::ListStore> opsi_;
};

class IsianPilihan : public IsianForm {
 public:
  explicit IsianPilihan(const std::string& caption);
  void tambah(const std::string& id, const std::string& teks) { combo_.append(id, teks); }
  // The chosen id, "" for no choice.
  std::string nilai() const { return combo_.get_active_id(); }
  // Shows the choice of `id`, no choice when there is none.
  void set_nilai(const std::string& id);
  Gtk::ComboBoxText& combo() { return combo_; }

 protected:
  bool diklik() override;

 private:
  Gtk::ComboBoxText combo_;
  bool diam_ = false;
};
