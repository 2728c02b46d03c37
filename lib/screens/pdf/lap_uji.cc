/*
 * Describes a two-column report, a code and an amount, read from the reply's "lappenjualan" table,
 * and hands that definition with the caller's callback to laporan::jalankan.
 */
#include "screens/pdf/lap_uji.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

LapUji LapUji::fromList(const nlohmann::json& row) { return cells::baca<LapUji>(row, {&LapUji::kode, &LapUji::jumlah}); }

laporan::Definisi<LapUji> definisi_lap_uji(const laporan::Permintaan& p) {
  using R = LapUji;
  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.sql;
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);
  d.kolom = {laporan::KolomLaporan<R>{"Kode", 100, pdf::Rata::kiri, [](const R& r) { return r.kode; }},
             laporan::kolom_angka<R>("Jumlah", 50, [](const R& r) { return r.jumlah; }, true)};
  // Without detail the definition keeps just its columns and the grand total. With it, r.kode is
  // both the group key and the heading, so a code "A1" closes with "Total A1".
  if (p.detail)
    d.grup = laporan::GrupLaporan<R>{[](const R& r) { return r.kode; },
                                     [](const R& r) { return std::optional<laporan::Kepala>(laporan::Kepala{r.kode, ""}); },
                                     [](const std::string& k, const R&) { return "Total " + k; }};
  d.total = {{"Total : ", pdf::hex(0xEF6C00), [](const R& r) { return r.jumlah; }}};
  return d;
}

void generateLapUji(const laporan::Permintaan& p, PdfSelesai done) { laporan::jalankan(definisi_lap_uji(p), std::move(done)); }
