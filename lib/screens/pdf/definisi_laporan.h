// A report document as one table-shaped definition: its request, how the reply becomes rows, the
// columns of a row line, the optional group (key, header line, sums, total line), the detail lines
// under a row and the total boxes of the last page. One grouping loop (`susun`) lays every report
// out on the page frame, and `jalankan` runs the whole road: request, rows, layout, PDF bytes.
//
// A report is a function from what the preview asks (`Permintaan`) to its `Definisi`; the layout
// variants (detail or summary, the group-by key, a title with its own columns) are chosen there,
// when the definition is made, not inside the loop:
//
//   Definisi<LapPengeluaran> d;
//   d.judul = p.title;
//   d.perintah = p.sql;                   // the one statement, result "lappenjualan"
//   d.tabel = "lappenjualan";
//   d.baca = baca_baris<LapPengeluaran>("lappenjualan", LapPengeluaran::fromList);
//   d.kolom = {{"No. Faktur", 60, Rata::kiri, [](const LapPengeluaran& r) { return r.kode; }}, ...};
//   if (p.detail) d.grup = GrupLaporan<LapPengeluaran>{...};
//   d.total = {{"Total Jumlah : ", pdf::hex(0xEF6C00), [](const LapPengeluaran& r) { return r.jumlah; }}};
//   jalankan(std::move(d), std::move(done));
//
// GTK-free. The sums are worked out while the blocks are built, before the layout, so a row that
// starts a new page still counts once and its group's lines appear once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "global/balasan_query.h"
#include "global/global.h"
#include "screens/pdf/halaman_pdf.h"
#include "screens/pdf/laporan_data.h"

namespace laporan {

// Where a group-by key finds a row's group code and name: one line of a report's table of its keys.
template <class R>
struct KolomGrup {
  const char* group_by;
  std::string R::*kode;
  std::string R::*nama;
};

template <class R, std::size_t N>
const KolomGrup<R>* cari_grup(const KolomGrup<R> (&tabel)[N], const std::string& g) {
  for (const auto& k : tabel)
    if (g == k.group_by) return &k;
  return nullptr;
}

// The code and the name of a row's group ("" for a key the report does not know).
template <class R, std::size_t N>
std::string kode_grup(const KolomGrup<R> (&tabel)[N], const std::string& g, const R& r) {
  const KolomGrup<R>* k = cari_grup(tabel, g);
  return k ? r.*(k->kode) : "";
}
template <class R, std::size_t N>
std::string nama_grup(const KolomGrup<R> (&tabel)[N], const std::string& g, const R& r) {
  const KolomGrup<R>* k = cari_grup(tabel, g);
  return k ? r.*(k->nama) : "";
}

// The caption of a group's total line: "Total <group>", or "Total <key> Bebas" for the rows that
// have no group (an empty key, or a code and name that are both empty).
inline std::string judul_total(const std::string& group_by, const std::string& key) {
  return key.empty() || key == " - " ? "Total " + group_by + " Bebas" : "Total " + key;
}

// One column of the row line: caption, width (points, padding included), alignment of caption and
// cell, and the cell's text for a row (numbers formatted by the report). `kiri`: space kept on the
// left of the cell and its caption (the first column always keeps 7 pt).
template <class R>
struct KolomLaporan {
  std::string caption;
  double lebar = 0;
  pdf::Rata rata = pdf::Rata::kiri;
  std::function<std::string(const R&)> isi;
  double kiri = 0;
};

// A group header line: bold, its text at the left end and, when set, a second text at the right end.
struct Kepala {
  std::string kiri;
  std::string kanan;
};

// Rows with the same key, in reply order, form a group: a header line above its first row, a total
// line after its last (the query orders the rows so that each group comes together).
template <class R>
struct GrupLaporan {
  std::function<std::string(const R&)> kunci;
  // The header line of the group that a row opens; nullopt draws none.
  std::function<std::optional<Kepala>(const R&)> kepala;
  // The amounts a row adds to its group's sums.
  std::function<std::vector<double>(const R&)> jumlah;
  // The total line: its boxes (label first) and their texts for the group's key, its last row and
  // its sums.
  std::vector<pdf::Kolom> kolom_total;
  std::function<std::vector<std::string>(const std::string& kunci, const R& baris, const std::vector<double>& jumlah)>
      total;
};

// A total box of the last page's footer: the label followed by the sum of `nilai` over every row,
// written with double_to_string_formatted (a zero total leaves the label alone).
template <class R>
struct TotalLaporan {
  std::string label;
  pdf::Warna warna;
  std::function<double(const R&)> nilai;
};

template <class R>
struct Definisi {
  std::string judul;    // the title block on page 1
  std::string perintah;  // the statements of the one query request, joined by ";"
  std::string tabel;     // their result names, joined by ";"
  // The rows from the reply. Throwing leaves the document without rows (the reason goes to
  // standard output); a reader that keeps part of what it read catches for itself.
  std::function<std::vector<R>(const BalasanQuery&)> baca;

  std::vector<KolomLaporan<R>> kolom;
  double ukuran_caption = 8;  // caption row text size; rows are 8 pt
  double ukuran = 8;          // row, header and total line text size
  double garis = 0.3;         // the rule under each row block
  double kanan_akhir = 0;     // space kept on the right of the last cell of every line

  std::optional<GrupLaporan<R>> grup;  // none: no header or total lines (summary layouts)
  // Lines under a row's own line, in the same block (never split from it across pages).
  std::function<void(const R&, std::vector<pdf::Baris>&)> rincian;
  // A block taller than a page repeats the row's line at the top of the next page.
  bool ulang_baris = false;

  std::vector<TotalLaporan<R>> total;
};

// Reads the rows of result `nama` with `dari` (a record's fromList taking one row).
template <class R, class F>
std::function<std::vector<R>(const BalasanQuery&)> baca_baris(std::string nama, F dari) {
  return [nama = std::move(nama), dari](const BalasanQuery& b) { return b.template baca<R>(nama, dari); };
}

namespace rinci {

inline std::vector<pdf::Kolom> kolom_pdf(const std::vector<pdf::Kolom>& k) { return k; }
template <class R>
std::vector<pdf::Kolom> kolom_pdf(const std::vector<KolomLaporan<R>>& kolom) {
  std::vector<pdf::Kolom> out;
  for (const auto& k : kolom) out.push_back({k.caption, k.lebar, k.rata});
  return out;
}

// Cells of a row, group total or caption line, with the definition's sizes and paddings.
template <class R>
std::vector<pdf::Sel> sel(const Definisi<R>& d, const std::vector<pdf::Kolom>& kolom, const std::vector<std::string>& teks,
                          bool tebal, double ukuran) {
  std::vector<pdf::Sel> out = pdf::sel_baris(kolom, teks, tebal);
  for (auto& s : out) s.ukuran = ukuran;
  if (!out.empty() && d.kanan_akhir > 0) out.back().kanan = d.kanan_akhir;
  return out;
}

template <class R>
pdf::Baris kepala(const Definisi<R>& d, const Kepala& k, double atas) {
  pdf::Baris b = pdf::baris_kepala(k.kiri, atas);
  b.sel[0].ukuran = d.ukuran;
  if (k.kanan.empty()) return b;
  double lebar = 0;
  for (const auto& kol : d.kolom) lebar += kol.lebar;
  pdf::Sel kanan = b.sel[0];
  b.sel[0].lebar = kanan.lebar = lebar / 2;
  kanan.teks = k.kanan;
  kanan.rata = pdf::Rata::kanan;
  kanan.kiri = 0;
  kanan.kanan = 7;
  b.sel.push_back(std::move(kanan));
  return b;
}

}  // namespace rinci

// The document of `rows` under definition `d`: captions, one block per row (group lines, the row's
// line, its detail lines), the last group's total line, and the total boxes.
template <class R>
pdf::Dokumen susun(const Definisi<R>& d, const std::vector<R>& rows) {
  pdf::Dokumen doc;
  doc.judul = d.judul;
  const std::vector<pdf::Kolom> kolom = rinci::kolom_pdf(d.kolom);
  doc.caption = pdf::sel_caption(kolom, d.ukuran_caption);
  for (std::size_t i = 0; i < d.kolom.size(); ++i)
    if (d.kolom[i].kiri > doc.caption[i].kiri) doc.caption[i].kiri = d.kolom[i].kiri;
  if (!doc.caption.empty() && d.kanan_akhir > 0) doc.caption.back().kanan = d.kanan_akhir;
  for (const auto& t : d.total) {
    double jumlah = 0;
    for (const R& r : rows) jumlah += t.nilai(r);
    doc.total.push_back({t.label + double_to_string_formatted(jumlah), t.warna});
  }

  pdf::Kelompok k(0);
  const R* terakhir = nullptr;  // the last row of the running group
  auto total_kategori = [&](std::vector<pdf::Baris>& out, const std::string& key) {
    if (!d.grup || !terakhir || pdf::Kelompok::belum_set(key)) return;
    out.push_back({rinci::sel(d, d.grup->kolom_total, d.grup->total(key, *terakhir, k.jumlah), true, d.ukuran)});
  };

  for (const R& r : rows) {
    pdf::Blok blok;
    blok.garis = d.garis;
    if (d.grup) {
      const bool pertama = k.baris == 0;
      if (k.ganti(d.grup->kunci(r))) {
        total_kategori(blok.baris, k.kategori_sebelumnya);
        if (auto kp = d.grup->kepala(r)) blok.baris.push_back(rinci::kepala(d, *kp, pertama ? 7 : 20));
      }
    }
    std::vector<std::string> teks;
    for (const auto& kol : d.kolom) teks.push_back(kol.isi(r));
    pdf::Baris baris{rinci::sel(d, kolom, teks, false, d.ukuran)};
    for (std::size_t i = 0; i < d.kolom.size(); ++i)
      if (d.kolom[i].kiri > baris.sel[i].kiri) baris.sel[i].kiri = d.kolom[i].kiri;
    blok.baris.push_back(baris);
    if (d.ulang_baris) blok.lanjutan.push_back(std::move(baris));
    if (d.rincian) d.rincian(r, blok.baris);
    if (d.grup) {
      k.tambah(d.grup->jumlah(r));
      terakhir = &r;
    }
    doc.isi.push_back(std::move(blok));
  }
  std::vector<pdf::Baris> penutup;
  total_kategori(penutup, k.kategori_aktif);
  if (!penutup.empty()) doc.isi.push_back(pdf::blok(std::move(penutup)));
  return doc;
}

// Sends the definition's request; a request that fails (or a reply that is no query reply) gives
// no document and its reason; otherwise the rows are read and the document is laid out and written
// off the main loop. `done` runs later on the main loop; `halaman_pertama` (when set) before it with
// page 1 alone, as soon as that page is laid out, when more pages follow.
template <class R>
void jalankan(Definisi<R> definisi, PdfSelesai done, PdfSelesai halaman_pertama = {}) {
  auto d = std::make_shared<const Definisi<R>>(std::move(definisi));
  minta_data(d->perintah, d->tabel,
             [d, done = std::move(done), awal = std::move(halaman_pertama)](const BalasanQuery& balasan) mutable {
    if (!balasan.ok()) return done(gagal(alasan(balasan)));
    std::vector<R> rows;
    try {
      rows = d->baca(balasan);
    } catch (const std::exception& e) {
      tulis_error(e.what());
      rows.clear();
    }
    tulis_pdf_nanti(susun(*d, rows), std::move(done), std::move(awal));
  });
}

}  // namespace laporan
