// The fields forms are built from: a caption above one input and a message line under it. Each
// field is one widget whose input is named after its caption (tests and the focus order find it
// so), takes clicks on its whole box, offers its value through nilai() / set_nilai(), emits
// signal_berubah() on every change the user makes, and reports what is wrong with its text
// through periksa().
//
//   IsianTeks    free text
//   IsianAngka   a number shown and read by the number-format switch; takes only digits, "." and ","
//   IsianTanggal a "yyyy-MM-dd" text; a click opens a date picker
//   IsianLookup  a code chosen from a list by its name, with suggestions while typing; on leaving,
//                a text that names an entry (ignoring case) takes the entry's spelling, and a text
//                that names none is shown red, or blue where new values are allowed
//   IsianPilihan a drop-down of fixed choices
//
// Fields are plain members of the form or made with Gtk::make_managed; set_nilai() never emits
// signal_berubah().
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

#include <memory>
#include <optional>
#include <string>

#include "global/form/isian.h"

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

 protected:
  explicit IsianEntry(const std::string& caption);
  bool diklik() override;
  // Puts a text into the entry without counting it as the user's.
  void tampilkan(const std::string& teks);
  void ke_berikut();
  bool diam() const { return diam_; }

 private:
  Gtk::Entry entry_;
  Gtk::Widget* berikut_ = nullptr;
  bool diam_ = false;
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
  // The number shown; 0 for an empty field, nullopt for a text that is no number.
  std::optional<double> nilai() const { return baca_angka(teks()); }
  // Shows `x` the shop's way; 0 shows as an empty field.
  void set_nilai(double x);
  // "<caption> bukan angka" for a text that is no number.
  std::string periksa() const override;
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
