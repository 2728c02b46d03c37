// A report's group-by keys as data: one descriptor a key, read by the report screen's query (the
// cells the key fills, its joins, how its rows are grouped and ordered) and by the document (where
// a row finds its group's code and name, the header line and the detail lines of its groups). A
// report's table of its keys is the one place a key is added:
//
//   {.nama = "Kategori", .sel = sel_kategori, .isi_sel = ",barang.kategori as kategori",
//    .join = " left join barang on barang.kode=itempenjualan.kode_barang",
//    .urut_rinci = "barang.kategori ASC", .per = "barang.kategori", .urut = "barang.kategori",
//    .kode = &R::kategori, .nama_grup = &R::kategori, .judul = JudulGrup::nama},
//
// The query's texts may hold a report's placeholders ("{cabang}": the branch column of the
// connection mode), filled by `isi_teks`. GTK-free, and free of the report screens.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "screens/pdf/definisi_laporan.h"

namespace laporan {

// The second text column of a detail line.
enum class Rincian {
  barang,           // the item's name (the groups are documents: the first column holds the item's code)
  pihak,            // the operator, then the party's name and code (the groups are items)
  barang_operator,  // the item's code and the operator, then the item's name
  kosong,           // nothing
};

// The header line of a detail group. Each group's is its own: groups that differ never share one
// (two masters of one name are told apart by their codes), and a code whose master row is gone
// shows the code.
enum class JudulGrup {
  dokumen,    // the document's code, date and operator, its party at the right end
  pihak,      // the party's code and name (kode_dan_nama), a walk-in party's typed name alone
  kode_nama,  // kode_dan_nama: "<code> - <name>", the code alone without a name, "<key> Bebas" for no code
  nama,       // the name alone, for a key whose name is its code (`kode` and `nama_grup` name one
              // field: a category, a day); "<key> Bebas" for no code
  tidak,      // none
};

template <class R>
struct Kunci {
  const char* nama = "";  // the group-by choice ("Supplier"); also the captions' and "Bebas" texts' word

  // The query.
  int sel = -1;              // which of the report's key cells this key fills (-1: none)
  const char* isi_sel = "";  // those cells when this key is chosen (in place of their empty form)
  const char* join = "";     // the joins the key needs
  bool barang_dulu = false;  // the lines' table stands right before the joins (theirs name it)
  const char* urut_rinci = "";  // detail: the groups' order, followed by the rows' ("" by date and code)
  const char* per = "";         // summary: group by
  const char* urut = "";        // summary: order by
  // summary: the cell by which an outer query folds the grouped rows once more ("": none), in
  // every mode or (`lipat_web` false) outside mode "web" only
  const char* lipat = "";
  bool lipat_web = true;
  bool per_dokumen = false;  // a summary line per document: the line and operator texts stay empty
  bool dari_master = false;  // may read the party's code and name from its master table

  // The document.
  std::string R::*kode = nullptr;       // the group's code (none: the item's, in detail)
  std::string R::*nama_grup = nullptr;  // the group's name
  Rincian rincian = Rincian::barang_operator;
  JudulGrup judul = JudulGrup::kode_nama;
  bool kunci_nama_kode = false;  // the detail group is told by name and code together
  bool hari = false;             // the groups are days: a summary line shows the day alone
  const char* bebas = nullptr;   // a summary line's name where the group has none (unset: "<key> Bebas")
};

// The key named `g` in `tabel`, or `lain` (what the report does for a key it does not know).
template <class R>
const Kunci<R>& cari_kunci(const std::vector<Kunci<R>>& tabel, const std::string& g, const Kunci<R>& lain) {
  for (const auto& k : tabel)
    if (g == k.nama) return k;
  return lain;
}

// The names of the keys of `tabel`, in its order (the screen's "Group by" choice).
template <class R>
std::vector<std::string> nama_kunci(const std::vector<Kunci<R>>& tabel) {
  std::vector<std::string> out;
  for (const auto& k : tabel) out.emplace_back(k.nama);
  return out;
}

// The code and the name of a row's summary group under `k` ("" for a key without them).
template <class R>
std::string kode_grup(const Kunci<R>& k, const R& r) {
  return k.kode ? r.*(k.kode) : "";
}
template <class R>
std::string nama_grup(const Kunci<R>& k, const R& r) {
  return k.nama_grup ? r.*(k.nama_grup) : "";
}

// The code and the name of a row's detail group under `k`: the key's, else the item's (a report
// whose rows hold no item, `kode_barang` and `nama_barang`, has none: "").
template <class R>
std::string kode_rinci(const Kunci<R>& k, const R& r) {
  if (k.kode) return r.*(k.kode);
  if constexpr (requires { r.kode_barang; }) return r.kode_barang;
  return "";
}
template <class R>
std::string nama_rinci(const Kunci<R>& k, const R& r) {
  if (k.nama_grup) return r.*(k.nama_grup);
  if constexpr (requires { r.nama_barang; }) return r.nama_barang;
  return "";
}

// The header line of a document's group (JudulGrup::dokumen): "Faktur : <code> / Tanggal : <date> /
// Operator : <operator>" ("{Unknow <key>}" without a code) and, at the right end, "<Party> : " with
// the party's name ("<Party> Bebas" for a document without one).
inline Kepala kepala_dokumen(const std::string& g, const std::string& kode, const std::string& tanggal,
                             const std::string& operator_, const std::string& pihak, const std::string& kode_pihak,
                             const std::string& nama_pihak) {
  const std::string kiri =
      kode.empty() ? "{Unknow " + g + "}" : "Faktur : " + kode + " / Tanggal : " + tanggal + " / Operator : " + operator_;
  std::string kanan;
  if (!kode_pihak.empty()) kanan = nama_pihak + "   ";
  else kanan = nama_pihak.empty() ? pihak + " Bebas   " : nama_pihak;
  return Kepala{kiri, pihak + " : " + kanan};
}

// A group's caption from its code and name: "<code> - <name>"; the code alone where it has no name
// (its master row is gone); "<key> Bebas" (`g`) for the rows without a code.
inline std::string kode_dan_nama(const std::string& g, const std::string& kode, const std::string& nama) {
  if (kode.empty()) return g + " Bebas";
  return nama.empty() ? kode : kode + " - " + nama;
}

// The header line of a detail group that JudulGrup::kode_nama or ::nama draws; `g` is the key
// chosen (also one the report does not know).
template <class R>
Kepala kepala_kode_nama(const std::string& g, const Kunci<R>& k, const R& r) {
  const std::string kode = kode_rinci(k, r), nama = nama_rinci(k, r);
  if (k.judul == JudulGrup::nama && !kode.empty()) return Kepala{nama.empty() ? kode : nama, ""};
  return Kepala{kode_dan_nama(g, kode, nama), ""};
}

// The key cells of a report's select list, in their order: each cell of `kosong` as it stands
// under the other keys, the key's `isi_sel` in place of the one it fills (`sel`). A key that names
// no cell of the list (a `sel` past its end, an `isi_sel` without a `sel`) throws
// std::invalid_argument naming it: what it fills would never reach the rows.
template <class R>
std::string sel_kunci(const Kunci<R>& k, std::span<const char* const> kosong) {
  if (k.sel >= int(kosong.size()) || (k.sel < 0 && *k.isi_sel))
    throw std::invalid_argument(std::string("kunci laporan \"") + k.nama + "\" tidak mengisi sel kunci laporannya");
  std::string out;
  for (std::size_t i = 0; i < kosong.size(); ++i) out += int(i) == k.sel ? k.isi_sel : kosong[i];
  return out;
}

// `teks` with each placeholder of `isi` replaced by its value.
inline std::string isi_teks(std::string teks, std::initializer_list<std::pair<const char*, std::string>> isi) {
  for (const auto& [nama, nilai] : isi) {
    const std::string n = nama;
    for (std::size_t at = teks.find(n); at != std::string::npos; at = teks.find(n, at + nilai.size()))
      teks.replace(at, n.size(), nilai);
  }
  return teks;
}

// A select list of these cells, joined by ",".
template <std::size_t N>
std::string gabung_kolom(const char* const (&kolom)[N]) {
  std::string out;
  for (const char* k : kolom) out += (out.empty() ? "" : ",") + std::string(k);
  return out;
}

}  // namespace laporan
