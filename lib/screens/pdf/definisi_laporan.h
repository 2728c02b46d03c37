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
// GTK-free. The sums and group lines are worked out as the blocks are made, before each is laid
// out, so a row that starts a new page still counts once and its group's lines appear once.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "global/async.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"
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

// How a report's rows come out of its reply. The rows of result `nama` are made one at a time by
// `baris` while the reply's text is read, so that a long report never holds its reply as a tree;
// then `lengkapi`, when set, works on the rows with the rest of the reply (another result, or a
// reader of its own when `nama` is empty).
template <class R>
struct Baca {
  std::string nama;
  std::function<void(const nlohmann::json& row, std::vector<R>& rows)> baris;
  std::function<void(const BalasanQuery& reply, std::vector<R>& rows)> lengkapi;
};

template <class R>
struct Definisi {
  std::string judul;    // the title block on page 1
  std::string perintah;  // the statements of the one query request, joined by ";"
  std::string tabel;     // their result names, joined by ";"
  // The rows from the reply. Throwing leaves the document without rows (the reason goes to
  // standard output); a reader that keeps part of what it read catches for itself.
  Baca<R> baca;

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
Baca<R> baca_baris(std::string nama, F dari) {
  return {std::move(nama), [dari](const nlohmann::json& row, std::vector<R>& rows) { rows.push_back(dari(row)); }, {}};
}

// Reads the rows with `baca` from the whole reply.
template <class R>
Baca<R> baca_utuh(std::function<std::vector<R>(const BalasanQuery&)> baca) {
  return {"", {}, [baca = std::move(baca)](const BalasanQuery& reply, std::vector<R>& rows) { rows = baca(reply); }};
}

// The reply read and its rows: rows only when the reply is a query reply (`balasan.ok()`).
template <class R>
struct Dibaca {
  BalasanQuery balasan;
  std::vector<R> rows;
};

// Reads `reply` with `b` on the calling thread. A reader that throws leaves no rows (its reason on
// standard output); so does a reply without result `b.nama`.
template <class R>
Dibaca<R> baca_balasan(const Baca<R>& b, const Reply& reply) {
  std::vector<R> rows;
  std::exception_ptr salah;  // the first row that could not be read: the reading still checks the whole reply
  auto tiap = [&](const nlohmann::json& row) {
    if (salah) return;
    try {
      b.baris(row, rows);
    } catch (...) {
      salah = std::current_exception();
    }
  };
  Dibaca<R> out{b.nama.empty() ? BalasanQuery(reply) : BalasanQuery(reply, b.nama, tiap), {}};
  if (!out.balasan.ok()) return out;
  try {
    if (salah) std::rethrow_exception(salah);
    if (!b.nama.empty()) out.balasan.baris(b.nama);  // throws naming a missing result
    if (b.lengkapi) b.lengkapi(out.balasan, rows);
    out.rows = std::move(rows);
  } catch (const std::exception& e) {
    tulis_error(e.what());
  }
  return out;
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

// Lays `rows` out under definition `d` a block at a time: the head of the document (title,
// captions, the total boxes summed over every row) first, then one block per row (group lines, the
// row's line, its detail lines) and the last group's total line. `d` and `rows` must outlive it.
template <class R>
class Penyusun {
 public:
  Penyusun(const Definisi<R>& d, const std::vector<R>& rows) : d_(d), rows_(rows), kolom_(rinci::kolom_pdf(d.kolom)) {}

  // The document without its body.
  pdf::Dokumen kepala() const {
    pdf::Dokumen doc;
    doc.judul = d_.judul;
    doc.caption = pdf::sel_caption(kolom_, d_.ukuran_caption);
    for (std::size_t i = 0; i < d_.kolom.size(); ++i)
      if (d_.kolom[i].kiri > doc.caption[i].kiri) doc.caption[i].kiri = d_.kolom[i].kiri;
    if (!doc.caption.empty() && d_.kanan_akhir > 0) doc.caption.back().kanan = d_.kanan_akhir;
    for (const auto& t : d_.total) {
      double jumlah = 0;
      for (const R& r : rows_) jumlah += t.nilai(r);
      doc.total.push_back({t.label + double_to_string_formatted(jumlah), t.warna});
    }
    return doc;
  }

  // Fills `blok` (empty) with the next block of the body; false after the last.
  bool berikut(pdf::Blok& blok) {
    if (i_ == rows_.size()) {
      if (selesai_) return false;
      selesai_ = true;
      std::vector<pdf::Baris> penutup;
      total_kategori(penutup, k_.kategori_aktif);
      if (penutup.empty()) return false;
      blok = pdf::blok(std::move(penutup));
      return true;
    }
    const R& r = rows_[i_++];
    blok.garis = d_.garis;
    if (d_.grup) {
      const bool pertama = k_.baris == 0;
      if (k_.ganti(d_.grup->kunci(r))) {
        total_kategori(blok.baris, k_.kategori_sebelumnya);
        if (auto kp = d_.grup->kepala(r)) blok.baris.push_back(rinci::kepala(d_, *kp, pertama ? 7 : 20));
      }
    }
    std::vector<std::string> teks;
    for (const auto& kol : d_.kolom) teks.push_back(kol.isi(r));
    pdf::Baris baris{rinci::sel(d_, kolom_, teks, false, d_.ukuran)};
    for (std::size_t i = 0; i < d_.kolom.size(); ++i)
      if (d_.kolom[i].kiri > baris.sel[i].kiri) baris.sel[i].kiri = d_.kolom[i].kiri;
    blok.baris.push_back(baris);
    if (d_.ulang_baris) blok.lanjutan.push_back(std::move(baris));
    if (d_.rincian) d_.rincian(r, blok.baris);
    if (d_.grup) {
      k_.tambah(d_.grup->jumlah(r));
      terakhir_ = &r;
    }
    return true;
  }

 private:
  void total_kategori(std::vector<pdf::Baris>& out, const std::string& key) {
    if (!d_.grup || !terakhir_ || pdf::Kelompok::belum_set(key)) return;
    out.push_back({rinci::sel(d_, d_.grup->kolom_total, d_.grup->total(key, *terakhir_, k_.jumlah), true, d_.ukuran)});
  }

  const Definisi<R>& d_;
  const std::vector<R>& rows_;
  const std::vector<pdf::Kolom> kolom_;
  std::size_t i_ = 0;
  bool selesai_ = false;
  pdf::Kelompok k_{0};
  const R* terakhir_ = nullptr;  // the last row of the running group
};

// The whole document of `rows` under definition `d`, every block made at once.
template <class R>
pdf::Dokumen susun(const Definisi<R>& d, const std::vector<R>& rows) {
  Penyusun<R> p(d, rows);
  pdf::Dokumen doc = p.kepala();
  for (pdf::Blok b; p.berikut(b); b = pdf::Blok{}) doc.isi.push_back(std::move(b));
  return doc;
}

// The same document with its blocks made while the pages are laid out (`pdf::Dokumen::berikut`).
template <class R>
pdf::Dokumen susun_bertahap(std::shared_ptr<const Definisi<R>> d, std::shared_ptr<const std::vector<R>> rows) {
  auto p = std::make_shared<Penyusun<R>>(*d, *rows);
  pdf::Dokumen doc = p->kepala();
  doc.berikut = [d, rows, p](pdf::Blok& b) { return p->berikut(b); };
  return doc;
}

// Sends the definition's request; a request that fails (or a reply that is no query reply) gives
// no document and its reason. Otherwise a worker reads the rows and lays the document out while
// its blocks are made, so page 1 is written as soon as it is full. `done` runs later on the main
// loop; `halaman_pertama` (when set) before it with page 1 alone, when more pages follow.
template <class R>
void jalankan(Definisi<R> definisi, PdfSelesai done, PdfSelesai halaman_pertama = {}) {
  auto d = std::make_shared<const Definisi<R>>(std::move(definisi));
  // The document's numbers are written in the format that holds now, when it is asked for.
  const bool indonesia = format_angka_indonesia();
  minta_data(d->perintah, d->tabel,
             [d, indonesia, done = std::move(done), awal = std::move(halaman_pertama)](Reply reply) mutable {
    FormatAngkaTetap format(indonesia);  // this worker reads the rows and lays the document out
    Dibaca<R> dibaca = baca_balasan(d->baca, reply);
    reply = Reply{};  // the text is read: its memory goes back before the layout
    if (!dibaca.balasan.ok()) {
      run_later([done = std::move(done), r = alasan(dibaca.balasan)] { done(gagal(r)); });
      return;
    }
    auto rows = std::make_shared<const std::vector<R>>(std::move(dibaca.rows));
    tulis_pdf_di_sini([&] { return susun_bertahap<R>(d, rows); }, std::move(done), std::move(awal));
  });
}

}  // namespace laporan
