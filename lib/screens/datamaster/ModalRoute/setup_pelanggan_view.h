// The settings dialogs of the customer and supplier lists: one switch, whether a new record gets
// its code automatically. The switch only changes the dialog; "Simpan" stores it in config.ini and
// in the running program (so the next editor opening follows it at once) and leaves the dialog
// open; the cross leaves without storing.
#pragma once

#include <gtkmm/switch.h>

#include <memory>
#include <string>

#include "global/async.h"
#include "global/shared_controls_view.h"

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
