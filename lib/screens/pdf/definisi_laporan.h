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
//   d.perintah = p.query.teks();          // the one statement, result "lappenjualan"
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

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ruang_besar.h"
#include "core/wajib.h"
#include "global/async.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"
#include "screens/pdf/halaman_pdf.h"
#include "screens/pdf/laporan_data.h"

namespace laporan {

// The caption of a group's total line: "Total <group>", or "Total <key> Bebas" for the rows that
// have no group (an empty key, or a code and name that are both empty).
inline std::string judul_total(const std::string& group_by, const std::string& key) {
  return key.empty() || key == " - " ? "Total " + group_by + " Bebas" : "Total " + key;
}

// How every report document writes a figure: thousands grouped, cents only where there are
// some, and zero as "0" in cells, group total lines and the footer alike.
inline std::string angka(double x) { return double_to_string_formatted_nol(x); }

// One column of the row line: caption, width (points, padding included), alignment of caption and
// cell, and the cell's text for a row. `kiri`: space kept on the left of the cell and its caption
// (the first column always keeps 7 pt).
//
// An amount column has `nilai`: its cells are that figure written with `angka`, right-aligned, and
// its width is made to hold the widest figure the document holds (its caption's longest word at
// least), so that no figure is ever split; when the figures need more room than the page has, the
// amount columns' text shrinks instead. The width then given is only where the layout starts: the
// widest text column gives and takes the room. A column with `nilai` and its own `isi` (a figure
// with its unit) keeps its width and writes `isi`; its `nilai` still counts in the group sums.
// `dijumlah`: the group total line shows the group's sum of `nilai` under this column.
template <class R>
struct KolomLaporan {
  std::string caption;
  double lebar = 0;
  pdf::Rata rata = pdf::Rata::kiri;
  std::function<std::string(const R&)> isi;
  double kiri = 0;
  std::function<double(const R&)> nilai = {};
  bool dijumlah = false;
};

// An amount column (see KolomLaporan).
template <class R>
KolomLaporan<R> kolom_angka(std::string caption, double lebar, std::function<double(const R&)> nilai,
                            bool dijumlah = false) {
  KolomLaporan<R> k;
  k.caption = std::move(caption);
  k.lebar = lebar;
  k.rata = pdf::Rata::kanan;
  k.nilai = std::move(nilai);
  k.dijumlah = dijumlah;
  return k;
}

// A group header line: bold, its text at the left end and, when set, a second text at the right end.
struct Kepala {
  std::string kiri;
  std::string kanan;
};

// Rows with the same key, in reply order, form a group: a header line above its first row, a total
// line after its last (the query orders the rows so that each group comes together). The total
// line holds `label` in a box over the columns left of the first summed column, then under each
// column from there on the group's sum where the column is `dijumlah`.
template <class R>
struct GrupLaporan {
  // The row's group; none: every row in one group.
  std::function<std::string(const R&)> kunci;
  // The header line of the group that a row opens; nullopt (or none) draws none.
  std::function<std::optional<Kepala>(const R&)> kepala;
  // The total line's label for the group's key and its last row; none: the key.
  std::function<std::string(const std::string& kunci, const R& baris)> label;

  std::string kunci_baris(const R& r) const { return kunci ? kunci(r) : std::string(); }
  std::optional<Kepala> kepala_baris(const R& r) const { return kepala ? kepala(r) : std::nullopt; }
  std::string label_total(const std::string& k, const R& r) const { return label ? label(k, r) : k; }
};

// A total box of the last page's footer: the label followed by the sum of `nilai` over every row,
// written with `angka`.
template <class R>
struct TotalLaporan {
  std::string label;
  pdf::Warna warna;
  Wajib<double(const R&), "nilai"> nilai;
};

// How a report's rows come out of its reply. The rows of result `nama` are made one at a time by
// `baris` (or, without it, `satu`) while the reply's text is read, so that a long report never holds its reply as a tree;
// then `lengkapi`, when set, works on the rows with the rest of the reply (another result, or a
// reader of its own when `nama` is empty).
template <class R>
struct Baca {
  std::string nama;
  std::function<void(const nlohmann::json& row, std::vector<R>& rows)> baris;
  std::function<void(const BalasanQuery& reply, std::vector<R>& rows)> lengkapi;
  // One row's record, where each row makes exactly one (the rows of a long reply are then read
  // on several threads).
  std::function<R(const nlohmann::json& row)> satu;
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
  return {std::move(nama), [dari](const nlohmann::json& row, std::vector<R>& rows) { rows.push_back(dari(row)); }, {},
          [dari](const nlohmann::json& row) { return R(dari(row)); }};
}

// Reads the rows with `baca` from the whole reply.
template <class R>
Baca<R> baca_utuh(std::function<std::vector<R>(const BalasanQuery&)> baca) {
  return {"", {}, [baca = std::move(baca)](const BalasanQuery& reply, std::vector<R>& rows) { rows = baca(reply); }, {}};
}

// The reply read and its rows: rows only when the reply is a query reply (`balasan.ok()`).
template <class R>
struct Dibaca {
  BalasanQuery balasan;
  std::vector<R> rows;
};

namespace rinci {

// The rows result `nama` says it holds ("recordsFiltered", near the start of its object), as a
// hint for the room to keep: 0 when the text does not say, and never more rows than the text could
// hold (a row takes at least a few bytes) nor rows of `ukuran` bytes past a gigabyte.
inline std::size_t baris_diumumkan(const std::string& text, const std::string& nama, std::size_t ukuran) {
  const std::string awal = "\"" + nama + "\":";
  const std::size_t a = text.find(awal);
  if (a == std::string::npos || a > 4096) return 0;
  const std::string kata = "\"recordsFiltered\":";
  const std::size_t k = text.find(kata, a);
  if (k == std::string::npos || k > a + 256) return 0;
  std::size_t n = 0, i = k + kata.size();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < text.size(); ++i) n = n * 10 + std::size_t(text[i] - '0');
  return std::min({n, text.size() / 4, (std::size_t(1) << 30) / std::max<std::size_t>(ukuran, 1)});
}

// How many threads read a reply of `ukuran` bytes: one per few megabytes, at most four.
inline std::size_t bagian_baca(std::size_t ukuran) {
  const std::size_t inti = std::max(1u, std::thread::hardware_concurrency());
  return std::min<std::size_t>({4, inti, ukuran / (4u << 20) + 1});
}

}  // namespace rinci

// Room for `n` rows in `rows` (empty), in huge pages where the system gives them: a year's rows are
// hundreds of megabytes, written once.
template <class R>
void siapkan_baris(std::vector<R>& rows, std::size_t n) {
  rows.reserve(n);
  ruang::halaman_besar(rows.data(), rows.capacity() * sizeof(R));
}

// Reads `reply` with `b`: a long reply's rows in `bagian` runs at once (0: as many as its length
// calls for, rinci::bagian_baca), each on a thread of its own, when `b` makes one record per row;
// otherwise on the calling thread. A reader that throws leaves no rows (its reason on standard
// output); so does a reply without result `b.nama`.
template <class R>
Dibaca<R> baca_balasan(const Baca<R>& b, const Reply& reply, std::size_t bagian = 0) {
  if (bagian == 0) bagian = rinci::bagian_baca(reply.text.size());
  if (bagian > 1 && b.satu && !b.nama.empty()) {
    std::vector<R> rows;
    // the number format of the caller holds on every thread that reads the rows
    const bool indonesia = format_angka_indonesia();
    std::mutex kunci;
    std::size_t di = 0;
    std::exception_ptr salah;  // the first row that could not be read
    std::optional<BalasanQuery> q = BalasanQuery::baca_sejajar(
        reply, b.nama, bagian, [&](std::size_t n) { siapkan_baris(rows, n), rows.resize(n); },
        [&](std::size_t i, const nlohmann::json& row) {
          try {
            FormatAngkaTetap format(indonesia);
            rows[i] = b.satu(row);
          } catch (...) {
            std::lock_guard<std::mutex> k(kunci);
            if (!salah || i < di) salah = std::current_exception(), di = i;
          }
        });
    if (q) {
      Dibaca<R> out{std::move(*q), {}};
      try {
        if (salah) std::rethrow_exception(salah);
        if (b.lengkapi) b.lengkapi(out.balasan, rows);
        out.rows = std::move(rows);
      } catch (const std::exception& e) {
        tulis_error(e.what());
      }
      return out;
    }
  }
  std::vector<R> rows;
  // A year's rows are hundreds of megabytes: room for all of them at once, not grown and moved.
  if (!b.nama.empty() && reply.ok) siapkan_baris(rows, rinci::baris_diumumkan(reply.text, b.nama, sizeof(R)));
  std::exception_ptr salah;  // the first row that could not be read: the reading still checks the whole reply
  auto tiap = [&](const nlohmann::json& row) {
    if (salah) return;
    try {
      if (b.baris)
        b.baris(row, rows);
      else if (b.satu)
        rows.push_back(b.satu(row));
      else
        throw std::runtime_error("Data '" + b.nama + "' tanpa pembaca baris");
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

// What the figures of a column come to: the largest size, and whether any has cents or a sign.
struct Sebaran {
  double maks = 0;
  bool sen = false, minus = false;

  void tambah(double x) {
    if (!std::isfinite(x)) return;
    const double a = std::fabs(x);
    if (a > maks) maks = a;
    if (x <= -0.005) minus = true;
    if (!sen && a < 1e15) {
      const long long c = std::llround(a * 100);
      sen = c % 100 != 0;
    }
  }
};

// A text at least as wide as any figure of `s` written with `angka`: its digits all the widest
// digit of the font.
inline std::string contoh_angka(const Sebaran& s, char digit) {
  std::string t = angka(std::floor(s.maks + 0.005));
  for (char& c : t)
    if (c >= '0' && c <= '9') c = digit;
  if (s.sen) t += std::string(1, format_angka_indonesia() ? ',' : '.') + digit + digit;
  return s.minus ? "-" + t : t;
}

inline char digit_terlebar(pdf::Pengukur& u, double ukuran, bool tebal) {
  char out = '0';
  double w = 0;
  for (char c = '0'; c <= '9'; ++c)
    if (const double x = u.lebar(std::string(1, c), ukuran, tebal); x > w) w = x, out = c;
  return out;
}

// The columns as laid out for these rows: each amount column as wide as its widest figure (row or
// group sum) or its caption's longest word, with its padding; the widest text column takes what
// is left of the layout's width (never less than its caption's longest word, nor than 90 pt where
// it was wider), and what it has beyond the width it was given keeps the amounts' captions on one
// line. When the figures do not fit on the page, the amount columns' text shrinks until they do. `skala`: per column, the share of the definition's text size its cells are written in.
struct Tata {
  std::vector<pdf::Kolom> kolom;
  std::vector<double> skala;
};

template <class R>
Tata tata(const Definisi<R>& d, const std::vector<R>& rows) {
  const std::size_t n = d.kolom.size();
  Tata t;
  t.skala.assign(n, 1.0);
  for (const auto& k : d.kolom) t.kolom.push_back({k.caption, k.lebar, k.rata});
  std::vector<std::size_t> angka_kol;  // the pure amount columns
  for (std::size_t j = 0; j < n; ++j)
    if (d.kolom[j].nilai && !d.kolom[j].isi) angka_kol.push_back(j);
  if (angka_kol.empty()) return t;

  std::vector<Sebaran> baris(n), jumlah(n);
  for (const R& r : rows)
    for (std::size_t j : angka_kol) baris[j].tambah(d.kolom[j].nilai(r));
  if (d.grup) {  // the running sums of each group, as its total line will show them
    std::vector<double> sum(n, 0.0);
    std::string kunci;
    bool ada = false;
    for (const R& r : rows) {
      std::string k = d.grup->kunci_baris(r);
      if (!ada || k != kunci) {
        std::fill(sum.begin(), sum.end(), 0.0);
        kunci = std::move(k);
        ada = true;
      }
      for (std::size_t j : angka_kol)
        if (d.kolom[j].dijumlah) jumlah[j].tambah(sum[j] += d.kolom[j].nilai(r));
    }
  }

  pdf::Pengukur u;
  const char biasa = digit_terlebar(u, d.ukuran, false), tebal = digit_terlebar(u, d.ukuran, true);
  std::vector<double> pad(n), isi(n, 0.0), kata(n);
  for (std::size_t j = 0; j < n; ++j) {
    pad[j] = std::max(pdf::kiri_sel(j, d.kolom[j].rata), d.kolom[j].kiri) + (j + 1 == n ? d.kanan_akhir : 0);
    kata[j] = u.lebar_kata(d.kolom[j].caption, d.ukuran_caption, true);
  }
  for (std::size_t j : angka_kol) {
    isi[j] = u.lebar(contoh_angka(baris[j], biasa), d.ukuran, false);
    if (d.grup && d.kolom[j].dijumlah) isi[j] = std::max(isi[j], u.lebar(contoh_angka(jumlah[j], tebal), d.ukuran, true));
    isi[j] = std::max(isi[j], kata[j]) + 0.5;  // a hair of room against rounding in the layout
  }

  auto murni = [&](std::size_t j) { return d.kolom[j].nilai && !d.kolom[j].isi; };
  std::ptrdiff_t lentur = -1;
  for (std::size_t j = 0; j < n; ++j)
    if (!murni(j) && (lentur < 0 || d.kolom[j].lebar > d.kolom[std::size_t(lentur)].lebar)) lentur = std::ptrdiff_t(j);
  double semula = 0;
  for (const auto& k : d.kolom) semula += k.lebar;
  semula = std::min(semula, pdf::kLebarIsi);

  std::vector<double> lebar(n);
  double tetap = 0, angka_isi = 0, angka_pad = 0;  // text columns other than the flexible one; amounts
  for (std::size_t j = 0; j < n; ++j) {
    if (murni(j)) {
      lebar[j] = isi[j] + pad[j];
      angka_isi += isi[j];
      angka_pad += pad[j];
    } else if (std::ptrdiff_t(j) != lentur) {
      lebar[j] = std::max(d.kolom[j].lebar, kata[j] + pad[j]);
      tetap += lebar[j];
    }
  }
  double min_lentur = 0;
  if (lentur >= 0) {
    const std::size_t f = std::size_t(lentur);
    min_lentur = std::max(kata[f] + pad[f], std::min(d.kolom[f].lebar, 90.0));
  }
  const double ruang = pdf::kLebarIsi - tetap - min_lentur - angka_pad;
  if (angka_isi > ruang && ruang > 0) {  // the figures shrink to the room there is
    const double s = ruang / angka_isi;
    for (std::size_t j : angka_kol) {
      t.skala[j] = s;
      lebar[j] = isi[j] * s + pad[j];
      t.kolom[j].ukuran = d.ukuran * s;
    }
  }
  if (lentur >= 0) {
    const std::size_t f = std::size_t(lentur);
    double lain = 0;
    for (std::size_t j = 0; j < n; ++j)
      if (j != f) lain += lebar[j];
    // Room the text column has beyond its own width keeps the amounts' captions on one line.
    double sisa = semula - lain - d.kolom[f].lebar;
    for (std::size_t j : angka_kol) {
      if (sisa <= 0 || t.skala[j] < 1) break;
      const double tambah = std::min(sisa, u.lebar(d.kolom[j].caption, d.ukuran_caption, true) + 0.5 + pad[j] - lebar[j]);
      if (tambah <= 0) continue;
      lebar[j] += tambah;
      lain += tambah;
      sisa -= tambah;
    }
    lebar[f] = std::max(min_lentur, semula - lain);
  }
  for (std::size_t j = 0; j < n; ++j) t.kolom[j].lebar = lebar[j];
  return t;
}

// Cells of a row, group total or caption line, with the definition's sizes and paddings; a column
// with a size of its own keeps it.
template <class R>
std::vector<pdf::Sel> sel(const Definisi<R>& d, const std::vector<pdf::Kolom>& kolom, const std::vector<std::string>& teks,
                          bool tebal, double ukuran) {
  std::vector<pdf::Sel> out = pdf::sel_baris(kolom, teks, tebal);
  for (std::size_t i = 0; i < out.size(); ++i)
    if (kolom[i].ukuran <= 0) out[i].ukuran = ukuran;
  if (!out.empty() && d.kanan_akhir > 0) out.back().kanan = d.kanan_akhir;
  return out;
}

template <class R>
pdf::Baris kepala(const Definisi<R>& d, const std::vector<pdf::Kolom>& kolom, const Kepala& k, double atas) {
  pdf::Baris b = pdf::baris_kepala(k.kiri, atas);
  b.sel[0].ukuran = d.ukuran;
  if (k.kanan.empty()) return b;
  double lebar = 0;
  for (const auto& kol : kolom) lebar += kol.lebar;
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
  Penyusun(const Definisi<R>& d, const std::vector<R>& rows) : d_(d), rows_(rows) {
    rinci::Tata t = rinci::tata(d, rows);
    kolom_ = std::move(t.kolom);
    skala_ = std::move(t.skala);
    for (std::size_t j = 0; j < d.kolom.size(); ++j)
      if (d.kolom[j].dijumlah && d.kolom[j].nilai) dijumlah_.push_back(j);
    if (d.grup && !dijumlah_.empty()) {
      double label = 0;
      for (std::size_t j = 0; j < dijumlah_.front(); ++j) label += kolom_[j].lebar;
      kolom_total_.push_back({"", label});
      for (std::size_t j = dijumlah_.front(); j < kolom_.size(); ++j) kolom_total_.push_back(kolom_[j]);
    } else if (d.grup) {
      double label = 0;
      for (const auto& k : kolom_) label += k.lebar;
      kolom_total_.push_back({"", label});
    }
  }

  // The document without its body.
  pdf::Dokumen kepala() const {
    pdf::Dokumen doc;
    doc.judul = d_.judul;
    doc.caption = pdf::sel_caption(kolom_, d_.ukuran_caption);
    for (std::size_t i = 0; i < d_.kolom.size(); ++i) {
      doc.caption[i].ukuran = d_.ukuran_caption * skala_[i];
      if (d_.kolom[i].kiri > doc.caption[i].kiri) doc.caption[i].kiri = d_.kolom[i].kiri;
    }
    if (!doc.caption.empty() && d_.kanan_akhir > 0) doc.caption.back().kanan = d_.kanan_akhir;
    for (const auto& t : d_.total) {
      double jumlah = 0;
      for (const R& r : rows_) jumlah += t.nilai(r);
      doc.total.push_back({t.label + angka(jumlah), t.warna});
    }
    return doc;
  }

  // How much of the body has been made, 0 to 1.
  double bagian() const { return rows_.empty() ? 1.0 : double(i_) / double(rows_.size()); }

  // Starts the body again from its first block.
  void ulang() {
    i_ = 0;
    selesai_ = false;
    k_ = pdf::Kelompok{0};
    terakhir_ = nullptr;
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
      if (k_.ganti(d_.grup->kunci_baris(r))) {
        total_kategori(blok.baris, k_.kategori_sebelumnya);
        if (auto kp = d_.grup->kepala_baris(r)) blok.baris.push_back(rinci::kepala(d_, kolom_, *kp, pertama ? 7 : 20));
      }
    }
    std::vector<std::string> teks;
    teks.reserve(d_.kolom.size());
    for (const auto& kol : d_.kolom) teks.push_back(kol.isi ? kol.isi(r) : kol.nilai ? angka(kol.nilai(r)) : std::string());
    pdf::Baris baris{rinci::sel(d_, kolom_, teks, false, d_.ukuran)};
    for (std::size_t i = 0; i < d_.kolom.size(); ++i)
      if (d_.kolom[i].kiri > baris.sel[i].kiri) baris.sel[i].kiri = d_.kolom[i].kiri;
    if (d_.ulang_baris) blok.lanjutan.push_back(baris);
    blok.baris.push_back(std::move(baris));
    if (d_.rincian) d_.rincian(r, blok.baris);
    if (d_.grup) {
      std::vector<double> nilai;
      nilai.reserve(dijumlah_.size());
      for (std::size_t j : dijumlah_) nilai.push_back(d_.kolom[j].nilai(r));
      k_.tambah(nilai);
      terakhir_ = &r;
    }
    return true;
  }

 private:
  void total_kategori(std::vector<pdf::Baris>& out, const std::string& key) {
    if (!d_.grup || !terakhir_ || pdf::Kelompok::belum_set(key)) return;
    std::vector<std::string> teks = {d_.grup->label_total(key, *terakhir_)};
    std::size_t s = 0;
    for (std::size_t j = dijumlah_.empty() ? kolom_.size() : dijumlah_.front(); j < kolom_.size(); ++j)
      teks.push_back(s < dijumlah_.size() && dijumlah_[s] == j ? angka(k_.jumlah[s++]) : std::string());
    out.push_back({rinci::sel(d_, kolom_total_, teks, true, d_.ukuran)});
  }

  const Definisi<R>& d_;
  const std::vector<R>& rows_;
  std::vector<pdf::Kolom> kolom_;        // the columns as laid out for these rows
  std::vector<double> skala_;            // their text sizes against the definition's
  std::vector<std::size_t> dijumlah_;    // the columns the group total line sums, in order
  std::vector<pdf::Kolom> kolom_total_;  // the group total line: the label box, then the columns from the first sum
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
  doc.bagian_dibuat = [p] { return p->bagian(); };
  doc.ulang = [p] { p->ulang(); };
  return doc;
}

// Sends the definition's request; a request that fails (or a reply that is no query reply) gives
// no document and its reason. Otherwise a worker reads the rows and lays the document out while
// its blocks are made, so page 1 is written as soon as it is full. `done` runs later on the main
// loop; `halaman_pertama` (when set) before it with page 1 alone, when more pages follow, and
// `kemajuan` (when set) as the layout goes on.
template <class R>
void jalankan(Definisi<R> definisi, PdfSelesai done, PdfSelesai halaman_pertama = {},
              std::function<void(double)> kemajuan = {}) {
  auto d = std::make_shared<const Definisi<R>>(std::move(definisi));
  // The document's numbers are written in the format that holds now, when it is asked for.
  const bool indonesia = format_angka_indonesia();
  minta_data(d->perintah, d->tabel,
             [d, indonesia, done = std::move(done), awal = std::move(halaman_pertama),
              kemajuan = std::move(kemajuan)](Reply reply) mutable {
    FormatAngkaTetap format(indonesia);  // this worker reads the rows and lays the document out
    Dibaca<R> dibaca = baca_balasan(d->baca, reply);
    reply = Reply{};  // the text is read: its memory goes back before the layout
    if (!dibaca.balasan.ok()) {
      run_later([done = std::move(done), r = alasan(dibaca.balasan)] { done(gagal(r)); });
      return;
    }
    auto rows = std::make_shared<const std::vector<R>>(std::move(dibaca.rows));
    tulis_pdf_di_sini([&] { return susun_bertahap<R>(d, rows); }, std::move(done), std::move(awal), std::move(kemajuan));
  });
}

}  // namespace laporan
