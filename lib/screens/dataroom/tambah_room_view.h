// The room and table editor: a floating panel over the floor plan that creates a room or table of
// the current branch, or edits one. It closes with true once the database took the save; the
// record passed in then holds what was saved, and a new type stands in the shared type list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "models/room.h"

class TambahRoom : public FloatingEditor {
 public:
  // `jenis` is "ROOM" or "TABLE" for a new record (an edit takes the record's own kind); `tipe`
  // is the plan's type list; `record` a blank room for a new one, else a copy of the plan's.
  TambahRoom(Gtk::Widget& opener, const std::string& jenis, std::shared_ptr<std::vector<TipeRoom>> tipe,
             bool baru, std::shared_ptr<Room> record, EditorSender sender = gateway_sender());

  void simpan() override;
  void keluar_form() override { close(false); }

  const std::string& kode_lama() const { return kode_lama_; }
  // The plan's fingerprints: an edit checks its room's, and its save leaves the new one there.
  std::shared_ptr<sidik::PetaSidik> peta_sidik;

 private:
  std::string jenis_;
  std::shared_ptr<std::vector<TipeRoom>> tipe_list_;
  bool baru_;
  std::shared_ptr<Room> record_;
  std::string kode_lama_;  // the key of the update, fixed for the editor's life
  EditorSender sender_;
  IsianLookup tipe_;
  IsianTeks nomor_{"Nomor Room"}, keterangan_{"Keterangan"};
};
