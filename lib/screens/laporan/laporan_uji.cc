/*
 * Describes a small report: the setting carries `query_uji` as a function, which turns the choices
 * into SQL text.
 */
#include "screens/laporan/laporan_uji.h"

SetelanLaporan setelan_laporan_uji() {
  SetelanLaporan s;
  s.judul = "Laporan Uji";
  Filter g = group_by({"Tanggal", "Kas"});
  g.awal = "Kas";
  s.baris = {{jenis_laporan({"Laporan Uji"}), g, detail()}, {periode()}, {kas()}, {pilihan("Status", "status", {"A", "B"})}};
  s.query = query_uji;
  return s;
}

std::string query_uji(const PilihanLaporan& p) {
  // The condition on `kode` stands first, so the period and cash conditions have one to follow.
  return "select kode,jumlah from pemasukan where kode<>''" + laporan::kondisi_periode("tanggal", p) +
         laporan::kondisi_kode("kode_kas", p.kode_kas) + " order by tanggal";
}
