#include "screens/dataroom/tambah_room.h"

#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"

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

const sidik::Rekam& rekam_room() {
  static const sidik::Rekam r{"room", {"kode", "jenis", "tipe", "nomor", "keterangan"}};
  return r;
}
