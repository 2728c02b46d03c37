#include "screens/laporan/laporan_pengeluaran.h"

#include "global/angka_toko.h"
#include "screens/pdf/lap_pengeluaran.h"

const std::vector<std::string>& group_by_pengeluaran() {
  static const std::vector<std::string> g = laporan::nama_kunci(kunci_pengeluaran());
  return g;
}

SetelanLaporan setelan_laporan_pengeluaran() {
  SetelanLaporan s;
  s.judul = "Laporan Pengeluaran";
  s.judul_preview = "Laporan Pengeluaran";
  Filter g = group_by(group_by_pengeluaran());
  g.awal = "Kategori";
  s.baris = {{g, detail()}, {periode()}, {kas()}, {cabang(), operator_()}};
  s.query = query_pengeluaran;
  return s;
}

namespace {

// The cells a key fills, as they stand under the other keys (SelPengeluaran's order): the cash
// account, whose name no key reads yet.
const char* const kSelKosong[] = {", pengeluaran.kode_kas,'' as nama_kas"};

}  // namespace

sql::Select query_pengeluaran(const PilihanLaporan& p) {
  const KunciPengeluaran& k = kunci_pengeluaran(p.group_by);
  sql::Select q;
  q.pilih =
      "select pengeluaran.kode,DATE_FORMAT(pengeluaran.tanggal,'%d/%m/%Y') as tanggal,pengeluaran.operator,"
      "karyawan.nama as nama_operator,pengeluaran.keterangan,pengeluaran.kd_biaya,biaya.nama as nama_biaya";
  q.pilih += laporan::sel_kunci(k, kSelKosong);
  q.pilih +=
      ",sum(pengeluaran.jumlah) as jumlah,pengeluaran.lokasi_cabang,"
      "cabang.nama as nama_cabang from pengeluaran left join karyawan on karyawan.kode=pengeluaran.operator "
      "left join cabang on cabang.kode = pengeluaran.lokasi_cabang left join biaya on biaya.kode = "
      "pengeluaran.kd_biaya";
  q.pilih += k.join;
  // the expenses the dashboard and the month's profit count too
  q.syarat = angka_toko::pengeluaran("pengeluaran") + " ";
  q.syarat += laporan::kondisi_periode("pengeluaran.tanggal", p);
  q.syarat += laporan::kondisi_kode("pengeluaran.lokasi_cabang", p.kode_cabang);
  q.syarat += laporan::kondisi_kode("pengeluaran.operator", p.kode_operator);
  q.syarat += laporan::kondisi_kode("pengeluaran.kode_kas", p.kode_kas);

  // Detail: one row per entry, a group's entries by their date.
  if (p.detail) {
    q.grup = "pengeluaran.kode,pengeluaran.tanggal,pengeluaran.operator,pengeluaran.lokasi_cabang,pengeluaran.kd_biaya";
    q.urut = std::string(k.urut_rinci) + ",pengeluaran.kode";
  } else {
    q.grup = k.per;
    q.urut = k.urut;
  }
  return q;
}
