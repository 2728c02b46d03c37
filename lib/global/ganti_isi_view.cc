#include "global/ganti_isi_view.h"

#include <gtkmm/box.h>

#include "global/async.h"

void kosongkan(Gtk::Container& wadah) {
  for (auto* lama : wadah.get_children()) {
    // kept alive past its removal until the handlers now running have returned
    lama->reference();
    wadah.remove(*lama);
    run_later([lama] { lama->unreference(); });
  }
}

void ganti_isi(Gtk::Container& wadah, Gtk::Widget& baru) {
  kosongkan(wadah);
  if (auto* box = dynamic_cast<Gtk::Box*>(&wadah))
    box->pack_start(baru, true, true);
  else
    wadah.add(baru);
  baru.show_all();
}
