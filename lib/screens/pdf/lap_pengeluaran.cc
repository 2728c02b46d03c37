/*
 * Turns the rows of an expense query into a printable report, in a detail or a summary layout. The
 * group-by key named in the request picks an entry of a static table, and definisi_lap_pengeluaran
 * builds the columns, the group callbacks and the closing total around it. The callbacks are used
 * after the builder has returned, so they hold copies or a pointer into that table, not references
 * to the request. generateLapPengeluaran hands the finished definition to laporan::jalankan.
 */
#include "screens/pdf/lap_pengeluaran.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapPengeluaran LapPengeluaran::fromList(const nlohmann::json& row) {
  using R = LapPengeluaran;
  // Cells are matched by position: each {} takes up the place of a cell that is not kept, so that
  // jumlah gets cell 9. Without them jumlah would read cell 7 and the branch fields would shift as
  // well.
  return cells::baca<R>(row, {&R::kode, &R::tanggal, &R::operator_, &R::nama_operator, &R::keterangan,
                              &R::kd_biaya, &R::nama_biaya, {}, {}, &R::jumlah, &R::lokasi_cabang,
                              &R::nama_cabang});
}

namespace {

using R = LapPengeluaran;
using pdf::Rata;

using laporan::JudulGrup;

}  // namespace

const std::vector<KunciPengeluaran>& kunci_pengeluaran() {
  // Built once, on first use, and constant afterwards, so a pointer to an entry outlives the call
  // that fetched it.
  static const std::vector<KunciPengeluaran> t = {
      {.nama = "Tanggal", .urut_rinci = "pengeluaran.tanggal", .per = "pengeluaran.tanggal",
       .urut = "pengeluaran.tanggal", .kode = &R::tanggal, .nama_grup = &R::tanggal, .judul = JudulGrup::nama},
      {.nama = "Cabang", .urut_rinci = "pengeluaran.lokasi_cabang,pengeluaran.tanggal", .per = "pengeluaran.lokasi_cabang",
       .urut = "pengeluaran.lokasi_cabang", .kode = &R::lokasi_cabang, .nama_grup = &R::nama_cabang},
      {.nama = "Operator", .urut_rinci = "pengeluaran.operator,pengeluaran.tanggal", .per = "pengeluaran.operator",
       .urut = "pengeluaran.operator", .kode = &R::operator_, .nama_grup = &R::nama_operator},
      {.nama = "Kategori", .urut_rinci = "pengeluaran.kd_biaya,pengeluaran.tanggal", .per = "pengeluaran.kd_biaya",
       .urut = "pengeluaran.kd_biaya", .kode = &R::kd_biaya, .nama_grup = &R::nama_biaya}};
  return t;
}

const KunciPengeluaran& kunci_pengeluaran(const std::string& g) {
  // The fallback is whatever entry stands last, so a key added after "Kategori" would become the
  // new fallback.
  return laporan::cari_kunci(kunci_pengeluaran(), g, kunci_pengeluaran().back());
}

laporan::Definisi<LapPengeluaran> definisi_lap_pengeluaran(const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  const std::string g = p.group_by;
  const KunciPengeluaran* grup = &kunci_pengeluaran(g);

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.query.teks();
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);
  // Closes both layouts at the same width: the summary has 475 + 50, and the six text columns of
  // the detail also add up to 475 (60 + 45 + 60 + 90 + 90 + 130). To keep that width, a wider
  // column must take its room from another.
  const auto jumlah = laporan::kolom_angka<R>("Jumlah", 50, [](const R& r) { return r.jumlah; }, true);

  if (!p.detail) {
    // the group as its header line names it in detail
    d.kolom = {K{"Keterangan Group", 475, Rata::kiri,
                 [grup, g](const R& r) { return laporan::kepala_kode_nama(g, *grup, r).kiri; }},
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
    // Groups go by code, not by name, so two cost types that share a name keep separate sums.
    gl.kunci = [grup](const R& r) { return laporan::kode_grup(*grup, r); };
    gl.kepala = [grup, g](const R& r) -> std::optional<laporan::Kepala> {
      if (grup->judul == JudulGrup::tidak) return std::nullopt;
      return laporan::kepala_kode_nama(g, *grup, r);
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
