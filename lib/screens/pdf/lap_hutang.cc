#include "screens/pdf/lap_hutang.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapHutang LapHutang::fromList(const nlohmann::json& row) {
  using R = LapHutang;
  return cells::baca<R>(row, {&R::kode, &R::tanggal, &R::tanggal_jt, &R::operator_, &R::nama_operator,
                              &R::pihak, &R::nama_pihak, &R::lokasi_cabang, &R::nama_cabang, &R::jumlah,
                              &R::bayar, &R::sisa});
}

namespace {

using R = LapHutang;
using pdf::Rata;

// A row's group code and name for a group-by key ("" for "Tanggal" and keys the report does not know).
std::string kode_grup(const JenisLaporanHutang& j, const std::string& g, const R& r) {
  if (g == "Cabang") return r.lokasi_cabang;
  if (g == "Operator") return r.operator_;
  if (g == j.pihak) return r.pihak;
  return "";
}
std::string nama_grup(const JenisLaporanHutang& j, const std::string& g, const R& r) {
  if (g == "Cabang") return r.nama_cabang;
  if (g == "Operator") return r.nama_operator;
  if (g == j.pihak) return r.nama_pihak;
  return "";
}

}  // namespace

laporan::Definisi<LapHutang> definisi_lap_hutang(const JenisLaporanHutang& j, const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  const std::string g = p.group_by;
  const bool tanggal = g == "Tanggal";

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.sql;
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);

  if (p.detail) {
    d.kolom = {K{"No.Faktur\rOperator", 70, Rata::kiri, [](const R& r) { return r.kode + "\r\n" + r.operator_; }},
               K{"Tgl Transaksi\rTgl Jth Tempo", 60, Rata::kiri,
                 [](const R& r) { return r.tanggal + "\r\n" + r.tanggal_jt; }},
               K{j.caption_pihak, 140, Rata::kiri, [](const R& r) { return r.pihak + "\r\n" + r.nama_pihak; }},
               K{"Lokasi\r\nCabang", 75, Rata::kiri, [](const R& r) { return r.lokasi_cabang + "\r\n" + r.nama_cabang; }}};
  } else {
    d.kolom = {K{tanggal ? "Tanggal" : "Kode " + g, 70, Rata::kiri,
                 [j, g, tanggal](const R& r) {
                   const std::string k = tanggal ? r.tanggal : kode_grup(j, g, r);
                   return k.empty() ? std::string("--") : k;
                 }},
               K{tanggal ? "" : "Nama " + g, 275, Rata::kiri, [j, g, tanggal](const R& r) {
                   if (tanggal) return std::string(" ");
                   return kode_grup(j, g, r).empty() ? g + " Bebas" : nama_grup(j, g, r);
                 }}};
  }
  // What was paid and what is open are read as they stand now, whatever the period's end: their
  // captions say as of which day.
  const std::string hari_ini = "per " + laporan::tanggal_hari_ini();
  using laporan::kolom_angka;
  d.kolom.push_back(kolom_angka<R>(j.caption_jumlah, 60, [](const R& r) { return r.jumlah; }, true));
  d.kolom.push_back(kolom_angka<R>("Pembayaran\r\n" + hari_ini, 60, [](const R& r) { return r.bayar; }, true));
  d.kolom.push_back(kolom_angka<R>(j.caption_sisa + "\r\n" + hari_ini, 60, [](const R& r) { return r.sisa; }, true));

  if (p.detail) {
    laporan::GrupLaporan<R> gl;
    gl.kunci = [j, g](const R& r) { return kode_grup(j, g, r); };
    gl.kepala = [j, g, tanggal](const R& r) -> std::optional<laporan::Kepala> {
      if (tanggal || (g != "Cabang" && g != "Operator" && g != j.pihak)) return std::nullopt;
      const std::string kode = kode_grup(j, g, r);
      return laporan::Kepala{kode.empty() ? g + " Bebas" : kode + " - " + nama_grup(j, g, r), ""};
    };
    gl.label = [g](const std::string& key, const R&) { return laporan::judul_total(g, key); };
    d.grup = std::move(gl);
  }

  constexpr pdf::Warna kKuning = pdf::hex(0xF9A825), kJingga = pdf::hex(0xEF6C00);
  d.total = {{j.label_total, kKuning, [](const R& r) { return r.jumlah; }},
             {"Total bayar " + hari_ini + " : ", kJingga, [](const R& r) { return r.bayar; }},
             {"Total Sisa " + hari_ini + " : ", kJingga, [](const R& r) { return r.sisa; }}};
  return d;
}

void generateLapHutang(const laporan::Permintaan& p, PdfSelesai done) {
  laporan::jalankan(definisi_lap_hutang(jenis_hutang(), p), std::move(done), p.halaman_pertama, p.kemajuan);
}

void generateLapPiutang(const laporan::Permintaan& p, PdfSelesai done) {
  laporan::jalankan(definisi_lap_hutang(jenis_piutang(), p), std::move(done), p.halaman_pertama, p.kemajuan);
}
