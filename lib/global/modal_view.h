// The one base of the program's modal windows: the message dialogs, the search, filter and setup
// panels, the record editors and the date-range picker. A modal is a borderless window over the
// window of the widget that opened it; the rest of the program waits while it is up.
//
//   auto* dialog = new DialogCari(*this, ...);   // always with new: the modal frees itself
//   dialog->open(lifetime_.guard([this](bool applied) { if (applied) reload(); }));
//   ...                                           // inside the modal: close(true);
//
// close(result) hides the window, hands the result to the callback given to open() and frees the
// window on the next idle turn (a handler of its own may still be running); later calls do
// nothing. The modal also closes by itself:
//   - when the window below it hides or goes away, or the desktop asks it to close: with its
//     "no result" value, given to the constructor;
//   - when the widget that opened it is destroyed: without calling back, as nobody is left to
//     hear the result.
#pragma once

#include <gtkmm/window.h>

#include <functional>
#include <utility>

// What every modal shares, whatever its result.
class ModalDasar : public Gtk::Window {
 public:
  ~ModalDasar() override;

 protected:
  explicit ModalDasar(Gtk::Widget& opener);

  // The window the modal stands over; nullptr without one, or once it has gone.
  Gtk::Window* induk() const { return induk_; }
  bool ditutup() const { return ditutup_; }

  // How the modal appears: shown. A panel may fade in, an editor place itself first.
  virtual void tampilkan();
  // How it disappears before its result goes out: at once. A panel may fade out and then run
  // `lalu`.
  virtual void sembunyikan(std::function<void()> lalu) { lalu(); }
  // Closes with the "no result" value (the window below went away, the desktop closed it).
  virtual void tutup_tanpa_hasil() = 0;

  // The closing steps common to every result: marks the modal closed, lets it disappear, then
  // hides it, schedules its deletion and runs `kirim` (which hands the result on).
  void tutup_lalu(std::function<void()> kirim);
  // True once the opener is gone: the result then goes to nobody.
  bool opener_hilang() const { return opener_hilang_; }

  bool on_delete_event(GdkEventAny* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  // For a modal that acts on a key's release: whether the modal received that key's press too.
  // The release of an Escape that closed a question over the modal is not the modal's own.
  bool tombol_sendiri(const GdkEventKey* release);

 private:
  static void* opener_dihancurkan(void* self);
  static void* induk_dihancurkan(void* self);
  void lepas();

  Gtk::Widget* opener_ = nullptr;
  Gtk::Window* induk_ = nullptr;
  bool ditutup_ = false;
  bool opener_hilang_ = false;
  guint ditekan_ = 0;  // the last key whose press reached the modal
};

template <class Hasil>
class Modal : public ModalDasar {
 public:
  // Shows the modal; `selesai` receives its result once it has closed.
  void open(std::function<void(Hasil)> selesai) {
    selesai_ = std::move(selesai);
    tampilkan();
  }

  // Closes the modal with `hasil` (see above).
  void close(Hasil hasil) {
    if (ditutup()) return;
    tutup_lalu([this, hasil] {
      auto selesai = std::move(selesai_);
      if (selesai && !opener_hilang()) selesai(hasil);
    });
  }

 protected:
  Modal(Gtk::Widget& opener, Hasil tanpa_hasil) : ModalDasar(opener), tanpa_hasil_(tanpa_hasil) {}

  void tutup_tanpa_hasil() override { close(tanpa_hasil_); }

 private:
  Hasil tanpa_hasil_;
  std::function<void(Hasil)> selesai_;
};
