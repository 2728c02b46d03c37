#include "screens/dataroom/tambah_room.h"

#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"

namespace {
// The session variable a renumbered table's open sale is read into ('' for none).
constexpr const char* kFakturRoom = "@vr_room_faktur";
}  // namespace

std::vector<EntriLookup> opsi_tipe_room(const std::vector<TipeRoom>& tipe, const std::string& jenis,
                                        const std::string& teks) {
  std::vector<EntriLookup> out;
  for (const TipeRoom& t : tipe)
    if (t.jenis == jenis && mengandung(t.kode, teks)) out.push_back({t.kode, t.kode});
  return out;
}

std::vector<EntriLookup> semua_tipe_room(const std::vector<TipeRoom>& tipe) {
  std::vector<EntriLookup> out;
  out.reserve(tipe.size());
  for (const TipeRoom& t : tipe) out.push_back({t.kode, t.kode});
  return out;
}

std::string periksa_room(const IsianRoom& isian) {
  if (isian.nomor.find_first_not_of(" \t") == std::string::npos)
    return std::string(isian.jenis == "TABLE" ? "Nomor table" : "Nomor room") + " harus diisi";
  return "";
}

SimpanRoom siapkan_simpan_room(const Room& asal, const IsianRoom& isian, bool baru, const std::string& kode_lama,
                               const std::string& cabang) {
  SimpanRoom s{asal, std::nullopt, {}};
  Room& r = s.room;
  r.kode = cabang + "_" + isian.jenis + "_" + isian.nomor;
  r.jenis = isian.jenis;
  r.tipe = isian.tipe;
  r.nomor = isian.nomor;
  r.keterangan = isian.keterangan;
  sql::Batch& b = s.batch;
  if (baru) {
    r.lokasi_cabang = cabang;
    const sql::Kolom kolom = {{"lokasi_cabang", r.lokasi_cabang},
                              {"kode", r.kode},
                              {"jenis", r.jenis},
                              {"tipe", r.tipe},
                              {"nomor", r.nomor},
                              {"keterangan", r.keterangan},
                              {"kiri", r.kiri},
                              {"atas", r.atas}};
    // the branch of the plan is still there, shared-locked until the room is stored
    rujukan::Periksa cek(false);
    cek.baris("room", kolom);
    cek.sebelum(b);
    b.tambah(sql::insert("room", kolom));
  } else {
    b.tambah(sql::update("room",
                         {{"kode", r.kode}, {"jenis", r.jenis}, {"tipe", r.tipe}, {"nomor", r.nomor},
                          {"keterangan", r.keterangan}},
                         sql::sama("kode", kode_lama)));
  }
  if (isian.tipe_baru && !isian.tipe.empty()) {
    s.tipe_baru = TipeRoom{isian.tipe, isian.jenis};
    b.tambah(sql::insert("tiperoom", {{"kode", isian.tipe}, {"jenis", isian.jenis}}));
  }
  return s;
}

sql::Batch batch_simpan_room(const SimpanRoom& s, bool baru, const std::string& kode_lama, const std::string& sidik,
                             bool dikirim_lagi) {
  sql::Batch b;
  if (baru) return b.tambah(s.batch);
  const std::string nama = s.room.jenis == "TABLE" ? "Table" : "Room", L = sql::teks(kode_lama);
  // A table renumbered takes its open sale along. That sale's checkout and delete find their table
  // by the sale, holding the sale's row first: here the sale's row is held (shared) before the
  // table's, the order they take them in, so neither reads where the sale stands while this
  // renumbering is under way. The sale is read before the table is locked; a sale parked or
  // checked out between the two is not the one held: the save is refused and may be sent again.
  const bool ganti_kode = s.room.kode != kode_lama;
  if (ganti_kode) {
    b.tambah(std::string("select coalesce(max(no_faktur),'') into ") + kFakturRoom + " from room where kode=" + L);
    b.tambah(std::string("select count(*) into @vr_room_penjualan from penjualan where kode=") + kFakturRoom +
             " and " + kFakturRoom + "<>'' lock in share mode");
  }
  // an edit stores nothing once another workstation changed the room after the plan read it (after
  // a lost answer: unless what is stored is this edit, committed); one the plan holds no
  // fingerprint of is refused
  sidik::harus_sama(b, rekam_room(), kode_lama, sidik, nama, true, dikirim_lagi);
  if (ganti_kode)
    b.tolak_bila("coalesce((select no_faktur from room where kode=" + L + " for update),'') not in (''," + kFakturRoom + ")",
                 nama + " " + kode_lama + " baru saja dipakai penjualan di komputer lain: simpan sekali lagi", true,
                 "exists (select 1 from room where kode=" + L + " and coalesce(no_faktur,'')<>'')");
  b.tambah(s.batch);
  sidik::harus_sama_akhir(b, rekam_room(), kode_lama, s.room.kode, sidik, nama, dikirim_lagi);
  return b;
}

const sidik::Rekam& rekam_room() {
  static const sidik::Rekam r{"room", {"kode", "jenis", "tipe", "nomor", "keterangan"}};
  return r;
}
