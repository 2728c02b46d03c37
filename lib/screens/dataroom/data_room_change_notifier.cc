/*
 * Keeps the floor plan's data in memory and turns the user's actions on it into SQL sent through
 * one sender. A load sends a single batch of queries, parses the reply into lists and carries over
 * the selection and unsaved drags before listeners hear of it. Drag steps change only the rooms in
 * memory and mark them; a layout save writes the marked rooms of the current branch and drops
 * their marks once the reply succeeds. Pointers handed out by room_cabang and cari_room point into
 * list_room, so they must not be kept across a load, an added room or a delete.
 */
#include "screens/dataroom/data_room_change_notifier.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "global/balasan_query.h"
#include "global/config.h"
#include "global/global.h"
#include "global/pilih_outlet.h"
#include "global/server.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"
#include "screens/datamaster/master_list.h"
#include "screens/dataroom/tambah_room.h"
#include "screens/transaksi/tambah_penjualan.h"

using nlohmann::json;

// Placement, hit tests and drawing all take the width from here, so a tile is clicked and kept
// clear exactly where it is drawn.
double lebar_tile(const Room& r) { return r.jenis == "TABLE" ? 110 : 200; }

// Tries places on a 10-pixel grid. With a 200-wide room at (0, 0) and a plan 400 wide, a new table
// fits at (210, 0); a new room may start at x = 200 at most, which is still too close, so it lands
// at (0, 120).
void tempatkan_tile_baru(Room& baru, const std::vector<Room*>& ada, double lebar) {
  constexpr double kJarak = 10;
  const double w = lebar_tile(baru), h = kTinggiTile;
  // The comparisons are strict, so a gap of exactly 10 pixels counts as free.
  auto bebas = [&](double x, double y) {
    for (const Room* r : ada)
      if (x < r->kiri + lebar_tile(*r) + kJarak && r->kiri < x + w + kJarak && y < r->atas + h + kJarak &&
          r->atas < y + h + kJarak)
        return false;
    return true;
  };
  // A plan narrower than the tile gives 0 here, so x = 0 is still tried in each row.
  const double batas_x = std::max(0.0, lebar - w);
  // No lower limit is needed: the row below the lowest tile is free, so the search ends.
  for (double y = 0;; y += kJarak)
    for (double x = 0; x <= batas_x; x += kJarak)
      if (bebas(x, y)) {
        baru.kiri = x;
        baru.atas = y;
        return;
      }
}

std::string teks_status(const Room& r) {
  if (r.no_faktur.empty()) return r.jenis;
  return r.nama_pelanggan.empty() ? "No. " + r.no_faktur : r.nama_pelanggan;
}

// The load may start in the body because every member, seq_ and lifetime_ included, has been built
// by then. No listener is connected yet, so this first notification reaches nobody.
DataRoomChangeNotifier::DataRoomChangeNotifier(EditorSender sender) : sender_(std::move(sender)) {
  generateEmployeeList();
}

DataRoomChangeNotifier::Batch DataRoomChangeNotifier::batch_muat() {
  Batch b;
  // Adds a statement and its name together, so the nth name in tabel labels the nth statement in
  // perintah.
  auto tambah = [&b](const char* nama, const std::string& sql) {
    if (!b.perintah.empty()) {
      b.perintah += ";";
      b.tabel += ";";
    }
    b.perintah += sql;
    b.tabel += nama;
  };
  tambah("tiperoom", "select kode,jenis from tiperoom order by kode");
  // last, the fingerprint the room editor's save compares
  tambah("room", "select " + get_select_field_room() + "," + sidik::ekspresi(rekam_room()) + " from room");
  tambah("provinsi", "select " + get_select_field_provinsi() + " from data_provinsi");
  tambah("kecamatan", "select " + get_select_field_kecamatan() + " from data_kecamatan");
  tambah("kota", "select " + get_select_field_kota() + " from data_kota");
  tambah("pelanggan", jenis_daftar::sql_pelanggan_lookup(Konteks::sekarang(), false));
  // The order by name matters: selesai_muat takes the first entry when the workstation is set to
  // all branches.
  tambah("cabang", "select " + get_select_field_cabang() + " from cabang order by nama");
  return b;
}

void DataRoomChangeNotifier::generateEmployeeList() {
  // Each load captures its own number. If load 2 starts while load 1 is pending, the reply to load
  // 1 finds seq_ at 2 and is dropped, and isLoading stays set until the second reply.
  const unsigned seq = ++seq_;
  set_isLoading(true);
  const Batch b = batch_muat();
  sender_(query_envelope(b.perintah, b.tabel), false, lifetime_.guard([this, seq](const Reply& r) {
            if (seq != seq_) return;  // a newer load is under way
            selesai_muat(r.ok ? proses_json(r.text) : r.teks_gagal());
          }));
}

std::string DataRoomChangeNotifier::proses_json(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  if (!b.ok()) return b.error();
  const json& j = b.utuh();
  using jenis_daftar::baca;
  std::vector<Room> room;
  try {
    room = std::move(*jenis_daftar::baca_daftar<Room>(j, "room", [this](const json& row) {
      // The fingerprint is the row's last cell because batch_muat puts it after the room's own
      // fields; a column added behind it would break this.
      Room r = Room::fromList(row);
      (*peta_sidik)[r.kode] = sidik::sel_terakhir(row);
      return r;
    }));
    auto tipe = baca<TipeRoom>(j, "tiperoom");
    auto provinsi = baca<Provinsi>(j, "provinsi");
    auto kota = baca<Kota>(j, "kota");
    auto kecamatan = baca<Kecamatan>(j, "kecamatan");
    auto pelanggan = *jenis_daftar::baca_daftar<Pelanggan>(
        j, "pelanggan", [](const json& row) { return Pelanggan::fromList(row, {}); });
    auto cabang = baca<Cabang>(j, "cabang");
    // Every list has been parsed into a local by now, so a bad row throws before any of the plan's
    // lists has changed.
    list_tiperoom = std::move(tipe);
    list_provinsi = std::move(provinsi);
    list_kota = std::move(kota);
    list_kecamatan = std::move(kecamatan);
    list_pelanggan = std::move(pelanggan);
    list_cabang = std::move(cabang);
  } catch (const std::exception& e) {
    return e.what();
  }
  // A reload keeps what only this screen knows: the tile tapped last and the positions dragged
  // but not saved yet.
  std::map<std::string, const Room*> lama;
  // These pointers point into list_room, so the merge has to finish before the new rooms are moved
  // in.
  for (const Room& r : list_room)
    if (r.selected || r.diubah) lama[r.kode] = &r;
  // A room dragged to (50, 30) but stored at (10, 10) stays at (50, 30), still marked as unsaved.
  // A room absent from the reply disappears with its flags.
  for (Room& r : room) {
    auto it = lama.find(r.kode);
    if (it == lama.end()) continue;
    r.selected = it->second->selected;
    if (it->second->diubah) {
      r.kiri = it->second->kiri;
      r.atas = it->second->atas;
      r.diubah = true;
    }
  }
  list_room = std::move(room);
  return "OK";
}

void DataRoomChangeNotifier::selesai_muat(const std::string& hasil) {
  if (hasil != "OK") return gagal(hasil);
  if (kode_cabang == "SEMUA") {
    if (list_cabang.empty()) return gagal("Belum ada data cabang");
    kode_cabang_sebelumnya = "";  // the plan's branch is the workstation's now: nothing to put back
    pilih_outlet(list_cabang.front().kode, lifetime_.guard([this](const std::string& error) {
                   if (!error.empty()) error_.emit(error);
                 }));
  }
  // With no tiles to tap, the plan opens ready for adding some. A branch that has rooms leaves the
  // mode as it was.
  if (room_cabang().empty()) desain_mode = true;
  isLoading = false;
  notifyListeners();
}

// Ends the busy state before announcing the text, so listeners have already left the spinner when
// the error arrives.
void DataRoomChangeNotifier::gagal(const std::string& teks) {
  isLoading = false;
  notifyListeners();
  error_.emit(teks);
}

void DataRoomChangeNotifier::set_desain_mode(bool v) {
  desain_mode = v;
  notifyListeners();
}

void DataRoomChangeNotifier::set_isLoading(bool v) {
  isLoading = v;
  notifyListeners();
}

void DataRoomChangeNotifier::set_posisi_order(const std::string& v) {
  posisi_order = v;
  notifyListeners();
}

std::vector<Room*> DataRoomChangeNotifier::room_cabang() {
  std::vector<Room*> out;
  for (Room& r : list_room)
    if (r.lokasi_cabang == kode_cabang) out.push_back(&r);
  return out;
}

Room* DataRoomChangeNotifier::cari_room(const std::string& kode) {
  auto it = std::find_if(list_room.begin(), list_room.end(), [&](const Room& r) { return r.kode == kode; });
  return it == list_room.end() ? nullptr : &*it;
}

// A code that matches no room leaves nothing selected.
void DataRoomChangeNotifier::pilih(const std::string& kode) {
  for (Room& r : list_room) r.selected = r.kode == kode;
  notifyListeners();
}

// Sends no notification; callers notify once their other changes are made.
void DataRoomChangeNotifier::hapus_pilihan() {
  for (Room& r : list_room) r.selected = false;
}

bool DataRoomChangeNotifier::geser(const std::string& kode, double dx, double dy) {
  Room* r = desain_mode ? cari_room(kode) : nullptr;
  if (!r) return false;
  // Only the left and top edges stop a tile: from 4, a step of -10 gives 0, while nothing limits
  // it to the right or below.
  r->kiri = std::max(0.0, r->kiri + dx);
  r->atas = std::max(0.0, r->atas + dy);
  r->diubah = true;
  // Only the first step notifies, which brings up the save button. Later steps rely on the caller
  // to redraw when this returns true.
  if (!tataletak_berubah) {
    tataletak_berubah = true;
    notifyListeners();
  }
  return true;
}

bool DataRoomChangeNotifier::masih_digeser() const {
  return std::any_of(list_room.begin(), list_room.end(),
                     [](const Room& r) { return r.diubah && r.lokasi_cabang == kode_cabang; });
}

std::string DataRoomChangeNotifier::batch_tataletak() const {
  sql::Batch b;
  for (const Room& r : list_room)
    if (r.lokasi_cabang == kode_cabang && r.diubah)
      b.tambah(sql::update("room", {{"kiri", r.kiri}, {"atas", r.atas}}, sql::sama("kode", r.kode)));
  return b.teks();
}

void DataRoomChangeNotifier::simpantataletak() {
  // One save at a time: the flag is cleared when the reply comes, whether it succeeded or failed.
  if (menyimpan_) return;
  const std::string batch = batch_tataletak();
  if (batch.empty()) {  // nothing of this branch was moved: nothing to write
    tataletak_berubah = false;
    notifyListeners();
    return;
  }
  // the rooms this batch writes, so that only their marks go when it succeeds
  std::vector<std::string> terkirim;
  // The condition must match the one in batch_tataletak, or marks would be cleared for rooms that
  // were not written.
  for (const Room& r : list_room)
    if (r.lokasi_cabang == kode_cabang && r.diubah) terkirim.push_back(r.kode);
  menyimpan_ = true;
  set_isLoading(true);
  sender_(batch, true, lifetime_.guard([this, terkirim](const Reply& r) {
            menyimpan_ = false;
            // The marks and tataletak_berubah stay as they are, so the same save can be tried
            // again.
            if (!r.ok) return gagal(r.teks_gagal());
            for (Room& room : list_room) {
              if (room.selected) room.selected = false;
              if (std::find(terkirim.begin(), terkirim.end(), room.kode) != terkirim.end()) room.diubah = false;
            }
            tataletak_berubah = masih_digeser();
            isLoading = false;
            notifyListeners();
          }));
}

void DataRoomChangeNotifier::hapusroom(const std::string& kode) {
  set_isLoading(true);
  // a table a sale was opened on meanwhile stays, and says so
  daftar_master::hapus(daftar_master::aturan_room(), {kode}, sender_,
                       lifetime_.guard([this, kode](daftar_master::HasilHapus h) {
                         // A failed request and a refused delete are told apart: the second
                         // deletes nothing and gives its reason.
                         if (!h.gagal.empty()) return gagal(h.gagal);
                         if (h.terhapus.empty()) return gagal(h.alasan);
                         std::erase_if(list_room, [&](const Room& x) { return x.kode == kode; });
                         hapus_pilihan();
                         // The deleted tile may have been the last one with an unsaved drag.
                         tataletak_berubah = masih_digeser();
                         isLoading = false;
                         notifyListeners();
                       }));
}

void DataRoomChangeNotifier::terima_room(const Room& room, bool baru, const std::string& kode_lama) {
  if (baru) {
    hapus_pilihan();
    list_room.push_back(room);
    list_room.back().selected = true;
  } else if (Room* r = cari_room(kode_lama)) {
    // Found by the old code, since the editor may have changed it. Fields are copied one by one so
    // that the position, the selection and the open invoice stay.
    r->kode = room.kode;
    r->jenis = room.jenis;
    r->tipe = room.tipe;
    r->nomor = room.nomor;
    r->keterangan = room.keterangan;
  }
  notifyListeners();
}

// Needs no reload: list_room holds the rooms of every branch and room_cabang filters them.
void DataRoomChangeNotifier::ganti_cabang(const std::string& kode) {
  pilih_outlet(kode, lifetime_.guard([this](const std::string& error) {
                 if (!error.empty()) error_.emit(error);
               }));
  notifyListeners();
}
