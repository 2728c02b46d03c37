// The state of the rooms-and-tables floor plan: one load of everything the plan and the sale form
// it opens need, the tiles' positions and flags, the layout save and the delete. GTK-free.
#pragma once

#include <sigc++/signal.h>

#include <string>
#include <vector>

#include <memory>

#include "global/async.h"
#include "global/sender.h"
#include "global/sidik.h"
#include "models/cabang.h"
#include "models/grouphrgpelanggan.h"
#include "models/pelanggan.h"
#include "models/room.h"
#include "models/wilayah.h"

// What the signed-in user may do on the plan. Rooms and tables are laid out with the item
// master's rights; a tap opens a new sale with the sale insert right and a table's open sale
// with the sale edit right.
struct HakRoom {
  bool tambah = false;      // "Room Baru", "Table Baru"
  bool ubah = false;        // edit a tile, drag, "Simpan"
  bool hapus = false;       // delete a tile
  bool jual_baru = false;   // a free table, "Order langsung"
  bool jual_ubah = false;   // an occupied table
};

// A tile on the plan: a table is 110 x 110 logical pixels, a room (any other kind) 200 x 110.
double lebar_tile(const Room& r);
constexpr double kTinggiTile = 110;
// Puts a new tile `baru` where it covers none of `ada`, 10 logical pixels clear of each: the first
// free place reading rows from the top, left to right, within `lebar` (the plan's width).
void tempatkan_tile_baru(Room& baru, const std::vector<Room*>& ada, double lebar);
// The tile's status line: its kind while free, else the customer's name, or "No. " and the
// invoice when the sale has no name.
std::string teks_status(const Room& r);
// Only an occupied tile that is no room scrolls its status line.
inline bool status_berjalan(const Room& r) { return !r.no_faktur.empty() && r.jenis != "ROOM"; }

class DataRoomChangeNotifier {
 public:
  // Starts the load at once.
  explicit DataRoomChangeNotifier(EditorSender sender = gateway_sender());
  DataRoomChangeNotifier(const DataRoomChangeNotifier&) = delete;
  DataRoomChangeNotifier& operator=(const DataRoomChangeNotifier&) = delete;

  bool desain_mode = false;        // layout design mode; false is the mode of use
  bool isLoading = true;           // a load, layout save or delete is under way
  bool tataletak_berubah = false;  // a tile was dragged and the layout is not saved yet
  std::string posisi_order = "order";  // the highlighted order button: "order" or "order-langsung"

  std::vector<Grouphrgpelanggan> list_grouphrgpelanggan;  // never filled here; handed on empty
  std::vector<TipeRoom> list_tiperoom;
  std::vector<Room> list_room;  // every branch's rooms and tables, in load order
  // their fingerprints, for the room editor (global/sidik.h)
  std::shared_ptr<sidik::PetaSidik> peta_sidik = std::make_shared<sidik::PetaSidik>();
  std::vector<Provinsi> list_provinsi;
  std::vector<Kota> list_kota;
  std::vector<Kecamatan> list_kecamatan;
  std::vector<Pelanggan> list_pelanggan;
  std::vector<Cabang> list_cabang;

  // The load's seven statements and their result names, joined by ";".
  struct Batch {
    std::string perintah, tabel;
  };
  static Batch batch_muat();

  // (Re)loads everything; a reply overtaken by a newer load is dropped. Ends with the screen
  // notified, and a failure also announced on signal_error(). A workstation set to all branches
  // ("SEMUA") takes the first branch by name, also in config.ini.
  void generateEmployeeList();
  // Reads a query reply into the lists: "OK", or the failure text with the lists untouched.
  std::string proses_json(const std::string& reply);

  void set_desain_mode(bool v);
  void set_isLoading(bool v);
  void set_posisi_order(const std::string& v);

  // The tiles of the current branch, in list order (later ones lie over earlier ones).
  std::vector<Room*> room_cabang();
  Room* cari_room(const std::string& kode);

  // A tap: the room becomes the one selected.
  void pilih(const std::string& kode);
  void hapus_pilihan();
  // A drag step in design mode: moves the room, never past the left or top edge, and marks the
  // layout changed. False (and nothing changed) outside design mode.
  bool geser(const std::string& kode, double dx, double dy);

  // One update of kiri/atas per dragged room of the current branch, joined by ";"; "" for none.
  std::string batch_tataletak() const;
  // Sends batch_tataletak(); with nothing to send it only clears tataletak_berubah.
  void simpantataletak();
  // Deletes the room or table with that code.
  void hapusroom(const std::string& kode);

  // A room the editor saved: a new one is appended and selected; an edited one replaces the
  // record that had the code `kode_lama`, keeping its position and flags.
  void terima_room(const Room& room, bool baru, const std::string& kode_lama);

  // Web mode's outlet switch: the plan shows that branch; config.ini keeps it.
  void ganti_cabang(const std::string& kode);

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }
  // A failed load, layout save, delete or configuration write: the text to show.
  sigc::signal<void(const std::string&)>& signal_error() { return error_; }

 private:
  void selesai_muat(const std::string& hasil);
  void gagal(const std::string& teks);
  // A tile of the current branch is dragged and not saved yet.
  bool masih_digeser() const;

  EditorSender sender_;
  unsigned seq_ = 0;
  bool menyimpan_ = false;
  sigc::signal<void()> changed_;
  sigc::signal<void(const std::string&)> error_;
  Lifetime lifetime_;
};
