#include "screens/dataroom/tambah_room.h"

#include "global/global.h"
#include "screens/datamaster/ModalRoute/floating_editor.h"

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
  SimpanRoom s{asal, std::nullopt, ""};
  Room& r = s.room;
  r.kode = cabang + "_" + isian.jenis + "_" + isian.nomor;
  r.jenis = isian.jenis;
  r.tipe = isian.tipe;
  r.nomor = isian.nomor;
  r.keterangan = isian.keterangan;
  if (baru) {
    r.lokasi_cabang = cabang;
    s.batch = "insert into room (lokasi_cabang,kode,jenis,tipe,nomor,keterangan,kiri,atas) values (" +
              sql_teks(r.lokasi_cabang) + "," + sql_teks(r.kode) + "," + sql_teks(r.jenis) + "," + sql_teks(r.tipe) +
              "," + sql_teks(r.nomor) + "," + sql_teks(r.keterangan) + "," + double_to_string_english(r.kiri) + "," +
              double_to_string_english(r.atas) + ")";
  } else {
    s.batch = "update room set kode=" + sql_teks(r.kode) + ",jenis=" + sql_teks(r.jenis) + ",tipe=" + sql_teks(r.tipe) +
              ",nomor=" + sql_teks(r.nomor) + ",keterangan=" + sql_teks(r.keterangan) +
              " where kode=" + sql_teks(kode_lama);
  }
  if (isian.tipe_baru && !isian.tipe.empty()) {
    s.tipe_baru = TipeRoom{isian.tipe, isian.jenis};
    s.batch += ";insert into tiperoom (kode,jenis) values (" + sql_teks(isian.tipe) + "," + sql_teks(isian.jenis) + ")";
  }
  return s;
}
