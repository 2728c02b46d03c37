// The room and table editor's decisions without GTK: which types its type field offers and the
// batch that saves the record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "global/form/isian.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/room.h"

// The types offered for `teks` in an editor of kind `jenis`: that kind's types whose name holds
// the text, ignoring case, in list order (all of the kind for an empty text).
std::vector<EntriLookup> opsi_tipe_room(const std::vector<TipeRoom>& tipe, const std::string& jenis,
                                        const std::string& teks);
// Every type of both kinds: a name known for either kind is no new type.
std::vector<EntriLookup> semua_tipe_room(const std::vector<TipeRoom>& tipe);

// What the editor's form holds when it saves.
struct IsianRoom {
  std::string jenis;  // "ROOM" / "TABLE"
  std::string tipe;
  bool tipe_baru = false;  // the type is in no list yet
  std::string nomor;
  std::string keterangan;
};

struct SimpanRoom {
  Room room;                         // the record as it is once saved
  std::optional<TipeRoom> tipe_baru;  // the type the batch adds to `tiperoom`
  sql::Batch batch;                  // its statements and checks
};

// Why the form cannot be saved ("" when it can): a room or table needs its number, which makes
// its code.
std::string periksa_room(const IsianRoom& isian);

// The record `asal` with the form's values, its code made of the branch `cabang`, the kind and the
// number, and the batch: an insert of the room (at the place the plan gave `asal`) for a new
// record, else an update of the
// row keyed by `kode_lama` (position and branch untouched); then, for a new non-empty type, its
// insert into `tiperoom`.
SimpanRoom siapkan_simpan_room(const Room& asal, const IsianRoom& isian, bool baru, const std::string& kode_lama,
                               const std::string& cabang);

// The whole save of `s`: a new record's batch as it is; an edit's checked first against the
// fingerprint `sidik` the plan read it with (`dikirim_lagi`: sent again after a lost answer), and a
// table renumbered holding an open sale holds that sale's row while it takes the table.
sql::Batch batch_simpan_room(const SimpanRoom& s, bool baru, const std::string& kode_lama, const std::string& sidik,
                             bool dikirim_lagi);

// What a stored room's or table's fingerprint is made of (global/sidik.h): the columns its editor
// writes, not its place on the plan nor the sale open on it.
const sidik::Rekam& rekam_room();
