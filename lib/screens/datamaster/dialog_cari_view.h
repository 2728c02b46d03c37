// The search dialog of the master lists: a panel at the top right of the window with the column to
// search in and the search text. "Cari" (or Enter) writes page 1 and the text into the list's
// notifier and closes with true; "Cancel" closes with false. Choosing a column writes it into the
// notifier at once.
#pragma once

#include <gtkmm/entrybuffer.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "global/shared_controls_view.h"

class MasterDataChangeNotifier;

class DialogCari : public ModalDialogRoute {
 public:
  using Kolom = std::pair<std::string, std::string>;  // caption, column key

  // `kolom` in the order offered; `lain` is the caption shown while keycari_by is none of them.
  DialogCari(Gtk::Widget& context, MasterDataChangeNotifier& notifier, std::vector<Kolom> kolom,
             const std::string& lain, Glib::RefPtr<Gtk::EntryBuffer> keycariController);

 protected:
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  void cari();

  MasterDataChangeNotifier& notifier_;
  Glib::RefPtr<Gtk::EntryBuffer> buffer_;
};
