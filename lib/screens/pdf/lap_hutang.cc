/*
 * Turns the rows of a payables or receivables query into a report document. The chosen group-by
 * name is looked up in the key table, and the key found decides how rows are grouped and what the
 * leading columns show. One builder serves both reports, and the differences come from the
 * JenisLaporanHutang passed in. The two generate functions pick that kind and hand the finished
 * definition to laporan::jalankan.
 */
#include "screens/pdf/lap_hutang.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapHutang LapHutang::fromList(const nlohmann::json& row) {
  using R = LapHutang;
  // The member pointers carry no column names, so their order alone ties them to the row's cells.
  // A change to the query's select list needs the same change here.
  return cells::baca<R>(row, {&R::kode, &R::tanggal, &R::tanggal_jt, &R::operator_, &R::nama_operator,
                              &R::pihak, &R::nama_pihak, &R::lokasi_cabang, &R::nama_cabang, &R::jumlah,
                              &R::bayar, &R::sisa});
}

namespace {

using R = LapHutang;
using pdf::Rata;

using laporan::JudulGrup;
using laporan::kode_grup;
using laporan::nama_grup;

}  // namespace

std::vector<KunciHutang> kunci_hutang(const JenisLaporanHutang& j) {
  // The partner entry's `nama` points into `j.pihak`, so `j` has to outlive every copy of these
  // keys. The day uses one field as both code and name, hence JudulGrup::nama: its header reads as
  // the bare date instead of "date - date".
  return {{.nama = "Tanggal", .urut_rinci = "{t}tanggal", .per = "{t}tanggal", .urut = "{t}tanggal",
           .kode = &R::tanggal, .nama_grup = &R::tanggal, .judul = JudulGrup::nama, .hari = true},
          {.nama = "Cabang", .urut_rinci = "{t}lokasi_cabang,{t}tanggal", .per = "{t}lokasi_cabang",
           .urut = "{t}lokasi_cabang", .kode = &R::lokasi_cabang, .nama_grup = &R::nama_cabang},
          {.nama = "Operator", .urut_rinci = "{t}operator,{t}tanggal", .per = "{t}operator", .urut = "{t}operator",
           .kode = &R::operator_, .nama_grup = &R::nama_operator},
          {.nama = j.pihak.c_str(), .urut_rinci = "{pihak},{t}tanggal", .per = "{pihak}", .urut = "{pihak}",
           .kode = &R::pihak, .nama_grup = &R::nama_pihak}};
}

KunciHutang kunci_hutang(const JenisLaporanHutang& j, const std::string& g) {
  // This fallback has no `kode`, so kode_grup gives "" for each row: in detail they all share one
  // group key, and in summary the cells read "--" and "<g> Bebas".
  const KunciHutang lain = {.urut_rinci = "{pihak},{t}tanggal", .per = "{pihak}", .urut = "{pihak}",
                            .judul = JudulGrup::tidak};
  // The key is returned by value on purpose. cari_kunci yields a reference into the temporary
  // vector or to the local `lain`, and both are gone once this function returns.
  return laporan::cari_kunci(kunci_hutang(j), g, lain);
}

laporan::Definisi<LapHutang> definisi_lap_hutang(const JenisLaporanHutang& j, const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  const std::string g = p.group_by;
  const KunciHutang k = kunci_hutang(j, g);
  const bool tanggal = k.hari;

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.query.teks();
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);

  if (p.detail) {
    // The four text columns add up to 70 + 60 + 140 + 75 = 345, the same as 70 + 275 in the
    // summary branch. With the three amounts of 60 both layouts are 525 wide, so a width changed
    // in one place has to be balanced in another.
    d.kolom = {K{"No.Faktur\rOperator", 70, Rata::kiri, [](const R& r) { return r.kode + "\r\n" + r.operator_; }},
               K{"Tgl Transaksi\rTgl Jth Tempo", 60, Rata::kiri,
                 [](const R& r) { return r.tanggal + "\r\n" + r.tanggal_jt; }},
               K{j.caption_pihak, 140, Rata::kiri, [](const R& r) { return r.pihak + "\r\n" + r.nama_pihak; }},
               K{"Lokasi\r\nCabang", 75, Rata::kiri, [](const R& r) { return r.lokasi_cabang + "\r\n" + r.nama_cabang; }}};
  } else {
    d.kolom = {K{tanggal ? "Tanggal" : "Kode " + g, 70, Rata::kiri,
                 [k](const R& r) {
                   const std::string kode = kode_grup(k, r);
                   return kode.empty() ? std::string("--") : kode;
                 }},
               K{tanggal ? "" : "Nama " + g, 275, Rata::kiri, [k, g, tanggal](const R& r) {
                   if (tanggal) return std::string(" ");
                   // The test is on the code, not the name: a row without a code reads "Operator
                   // Bebas", while a code without a name leaves this cell empty.
                   return kode_grup(k, r).empty() ? g + " Bebas" : nama_grup(k, r);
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
    gl.kunci = [k](const R& r) { return kode_grup(k, r); };
    gl.kepala = [k, g](const R& r) -> std::optional<laporan::Kepala> {
      // Only the fallback key carries JudulGrup::tidak, so an unknown group-by prints no header.
      // For a known one, code S01 with name Makmur gives "S01 - Makmur".
      if (k.judul == JudulGrup::tidak) return std::nullopt;
      return laporan::kepala_kode_nama(g, k, r);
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
