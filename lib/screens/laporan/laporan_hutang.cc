#include "screens/laporan/laporan_hutang.h"

#include <array>

#include "global/config.h"
#include "screens/pdf/lap_hutang.h"

std::vector<std::string> group_by_hutang(const JenisLaporanHutang& j) { return laporan::nama_kunci(kunci_hutang(j)); }

SetelanLaporan setelan_laporan_hutang(const JenisLaporanHutang& j, PembukaPicker pihak_) {
  SetelanLaporan s;
  s.judul = j.judul;
  // Both kinds give the one document of the title.
  s.judul_preview = j.judul;
  Filter jenis = jenis_laporan(j.jenis_laporan);
  jenis.lebar = 415;
  Filter g = group_by(group_by_hutang(j));
  g.awal = j.pihak;
  g.lebar = 200;
  Filter k = kas();
  k.lebar = 415;
  Filter c = cabang();
  c.lebar = 415;
  Filter o = operator_();
  o.lebar = 250;
  Filter pk = pihak("Filter " + j.pihak, j.tooltip_pihak, std::move(pihak_));
  pk.lebar = 415;
  s.baris = {{jenis, g, detail()}, {periode()}, {k}, {pk}, {c}, {o}};
  s.query = [jenis = &j](const PilihanLaporan& p) { return query_hutang(*jenis, p, mode_web()); };
  return s;
}

namespace {

// The cells a key fills, as they stand under the other keys, after the open amount (cells 12 on):
// none yet. A key whose name or code is not among the twelve cells adds its cells here, in the
// row's order, with the row's fields after `sisa` in fromList.
constexpr std::array<const char*, 0> kSelKosong{};

}  // namespace

sql::Select query_hutang(const JenisLaporanHutang& j, const PilihanLaporan& p, bool web) {
  const std::string t = j.tabel + ".";
  const std::string pihak = t + j.kolom_pihak;
  const KunciHutang k = kunci_hutang(j, p.group_by);
  auto isi = [&](const std::string& teks) { return laporan::isi_teks(teks, {{"{t}", t}, {"{pihak}", pihak}}); };
  sql::Select q;
  q.pilih = "select " + t + "kode,DATE_FORMAT(" + t + "tanggal, '%d/%m/%Y') as tanggal,DATE_FORMAT(DATE_ADD(" + t +
            "tanggal, INTERVAL " + t + "jt DAY), '%d/%m/%Y') as tanggal_jt," + t +
            "operator,karyawan.nama as nama_operator," + pihak + "," + j.tabel_pihak + ".nama as nama_" +
            j.kolom_pihak + "," + t + "lokasi_cabang,cabang.nama as nama_cabang,sum(" + t + "jumlah)" + j.as_jumlah +
            ",sum(" + t + "jumlah - " + t + j.kolom_sisa + ") as bayar,sum(" + t + j.kolom_sisa + ")" + j.as_sisa;
  q.pilih += isi(laporan::sel_kunci(k, kSelKosong));
  q.pilih += " from " + j.tabel + " left join " + j.tabel_pihak + " on " + j.tabel_pihak + ".kode=" + pihak +
             " left join karyawan on karyawan.kode=" + t + "operator left join cabang on cabang.kode=" + t +
             "lokasi_cabang";
  q.pilih += isi(k.join);
  std::string& w = q.syarat;
  w = t + "jt <> 0";
  w += laporan::kondisi_periode(t + "tanggal", p);
  if (web) w += laporan::kondisi_kode(t + "lokasi_cabang", p.kode_cabang);
  w += laporan::kondisi_kode(t + "operator", p.kode_operator);
  w += laporan::kondisi_kode(t + "kode_kas", p.kode_kas);
  if (!p.pihak.empty()) w += " " + laporan::kondisi_daftar(pihak, p.pihak);

  // Detail: one row per document, a group's documents by their date.
  if (p.detail) {
    q.grup = t + "kode," + t + "tanggal," + t + "operator," + t + "lokasi_cabang";
    q.urut = isi(k.urut_rinci) + "," + t + "kode";
  } else {
    q.grup = isi(k.per);
    q.urut = isi(k.urut);
  }
  return q;
}
