// The settings dialogs of the customer and supplier lists: one switch, whether a new record gets
// its code automatically. The switch only changes the dialog; "Simpan" stores it in config.ini and
// in the running program (so the next editor opening follows it at once) and leaves the dialog
// open; the cross leaves without storing.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/switch.h>

#include <functional>

#include <memory>
#include <string>

#include "global/async.h"
#include "global/shared_controls_view.h"

// The frame every settings panel shares: the cross (`tutup`), the title and "Simpan" over a card
// with the heading (Pango markup); the panel stands along the right edge of the window. Returns
// the card, for the panel's rows.
Gtk::Box& bingkai_setup(ModalDialogRoute& dialog, const std::string& judul, const std::string& heading_markup,
                        std::function<void()> simpan, std::function<void()> tutup);
// One row of a settings card: the caption and the switch (named `nama`), which starts at `awal`
// and reports the user's changes to `berubah`.
void baris_switch(Gtk::Box& kartu, const std::string& caption, Gtk::Switch& sw, const std::string& nama, bool awal,
                  std::function<void(bool)> berubah);

class SetupKodeOtomatis : public ModalDialogRoute {
 public:
  struct Teks {
    std::string judul;    // "Setup Pelanggan"
    std::string heading;  // heading of the card
    std::string caption;  // caption of the switch
    std::string section;  // section and key written
    std::string key;
    bool* nilai;          // the value read at start
  };

  // `flag`: the switch's state at opening, from the configuration value.
  SetupKodeOtomatis(Gtk::Widget& context, Teks teks, bool flag);
  ~SetupKodeOtomatis() override;

  bool flag;

 private:
  void simpan();

  Teks teks_;
  Gtk::Switch switch_;
  Lifetime lifetime_;
};

class SetupPelanggan : public SetupKodeOtomatis {
 public:
  SetupPelanggan(Gtk::Widget& context, bool flag);
};
