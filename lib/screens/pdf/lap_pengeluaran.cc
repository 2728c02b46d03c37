#include "screens/pdf/lap_pengeluaran.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapPengeluaran LapPengeluaran::fromList(const nlohmann::json& row) {
  using R = LapPengeluaran;
  return cells::baca<R>(row, {&R::kode, &R::tanggal, &R::operator_, &R::nama_operator, &R::keterangan,
                              &R::kd_biaya, &R::nama_biaya, {}, {}, &R::jumlah, &R::lokasi_cabang,
                              &R::nama_cabang});
}

namespace {

using R = LapPengeluaran;
using pdf::Rata;

// Per group-by key: the group's key (also the field whose emptiness makes it "<key> Bebas"), the
// header line's text, and what a summary line shows.
struct Grup {
  const char* group_by;
  std::string R::*kunci;
  std::function<std::string(const R&)> kepala;
  std::string R::*ringkas;
};

const std::vector<Grup>& grup_grup() {
  static const std::vector<Grup> g = {
      {"Tanggal", &R::tanggal, [](const R& r) { return r.tanggal; }, &R::tanggal},
      {"Cabang", &R::lokasi_cabang, [](const R& r) { return r.lokasi_cabang + " - " + r.nama_cabang; }, &R::nama_cabang},
      {"Operator", &R::operator_, [](const R& r) { return r.operator_ + " - " + r.nama_operator; }, &R::nama_operator},
      {"Kategori", &R::kd_biaya, [](const R& r) { return r.nama_biaya; }, &R::nama_biaya}};
  return g;
}

const Grup& grup_untuk(const std::string& g) {
  for (const auto& x : grup_grup())
    if (g == x.group_by) return x;
  return grup_grup().back();
}

}  // namespace

laporan::Definisi<LapPengeluaran> definisi_lap_pengeluaran(const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  const std::string g = p.group_by;
  const Grup* grup = &grup_untuk(g);

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.sql;
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);
  const auto jumlah = laporan::kolom_angka<R>("Jumlah", 50, [](const R& r) { return r.jumlah; }, true);

  if (!p.detail) {
    d.kolom = {K{"Keterangan Group", 475, Rata::kiri,
                 [grup](const R& r) {
                   const std::string& s = r.*(grup->ringkas);
                   return s.empty() ? std::string("--") : s;
                 }},
               jumlah};
  } else {
    d.ukuran = d.ukuran_caption = 7;
    d.kolom = {K{"No. Faktur", 60, Rata::kiri, [](const R& r) { return r.kode; }},
               K{"Tanggal", 45, Rata::kiri, [](const R& r) { return r.tanggal; }, 7},
               K{"Operator", 60, Rata::kiri, [](const R& r) { return r.nama_operator; }, 7},
               K{"Lokasi", 90, Rata::kiri, [](const R& r) { return r.nama_cabang; }, 7},
               K{"Jenis Biaya", 90, Rata::kiri, [](const R& r) { return r.nama_biaya; }, 7},
               K{"Keterangan", 130, Rata::kiri, [](const R& r) { return r.keterangan; }, 7},
               jumlah};
    laporan::GrupLaporan<R> gl;
    gl.kunci = [grup](const R& r) { return r.*(grup->kunci); };
    gl.kepala = [grup, g](const R& r) {
      return laporan::Kepala{(r.*(grup->kunci)).empty() ? g + " Bebas" : grup->kepala(r), ""};
    };
    // A cost-type group is totalled under its code, while its header shows its name.
    gl.label = [g](const std::string& key, const R&) { return laporan::judul_total(g, key); };
    d.grup = std::move(gl);
  }
  d.total = {{"Total Jumlah : ", pdf::hex(0xEF6C00), [](const R& r) { return r.jumlah; }}};
  return d;
}

void generateLapPengeluaran(const laporan::Permintaan& p, PdfSelesai done) {
  laporan::jalankan(definisi_lap_pengeluaran(p), std::move(done), p.halaman_pertama, p.kemajuan);
}
