// Report documents: 10,000 listing rows grouped, laid out and written as PDF (target under 1.5 s), and the
// preview's way to page 1 of a 200-page document: reading the bytes and drawing the first page at
// 80 % of a 1280-pixel window (target under 300 ms; the later pages are drawn as they scroll in).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "global/fonts.h"
#include "global/global.h"
#include "halaman_pertama.h"
#include "screens/pdf/definisi_laporan.h"
#include "vr_source_dir.h"

namespace {

// A customer row of the listing.
struct Baris {
  std::string nama, kode, telp, grup;
  double piutang = 0, tabungan = 0, point = 0;
};

std::vector<Baris> rows_listing(int rows) {
  std::vector<Baris> out;
  for (int i = 0; i < rows; ++i)
    out.push_back({"Pelanggan nomor " + std::to_string(i), "P" + std::to_string(100000 + i), "0812" + std::to_string(i),
                   "G" + std::to_string(i / 50), i * 1000.5, i * 3.0, double(i % 7)});
  return out;
}

// The customer listing's definition: six columns, groups of 50 with their total lines, two totals.
laporan::Definisi<Baris> definisi_listing() {
  using K = laporan::KolomLaporan<Baris>;
  laporan::Definisi<Baris> d;
  d.judul = "Laporan data pelanggan";
  d.kolom = {K{"Nama Pelanggan", 245, pdf::Rata::kiri, [](const Baris& b) { return b.nama; }},
             K{"Kode", 60, pdf::Rata::kiri, [](const Baris& b) { return b.kode; }},
             K{"Telp", 60, pdf::Rata::kiri, [](const Baris& b) { return b.telp; }},
             laporan::kolom_angka<Baris>("Piutang", 60, [](const Baris& b) { return b.piutang; }, true),
             laporan::kolom_angka<Baris>("Tabungan", 60, [](const Baris& b) { return b.tabungan; }, true),
             laporan::kolom_angka<Baris>("Point", 40, [](const Baris& b) { return b.point; }, true)};
  d.ukuran_caption = 10;
  d.garis = 0.5;
  laporan::GrupLaporan<Baris> g;
  g.kunci = [](const Baris& b) { return b.grup; };
  g.kepala = [](const Baris& b) { return laporan::Kepala{"Grup " + b.grup.substr(1), ""}; };
  g.label = [](const std::string& key, const Baris&) { return "Total " + key; };
  d.grup = std::move(g);
  d.total = {{"Total Piutang : ", pdf::hex(0xF9A825), [](const Baris& b) { return b.piutang; }},
             {"Total Tabungan : ", pdf::hex(0xEF6C00), [](const Baris& b) { return b.tabungan; }}};
  return d;
}

pdf::Dokumen listing(int rows) {
  registerBundleFonts(VR_SOURCE_DIR "/assets");
  return laporan::susun(definisi_listing(), rows_listing(rows));
}

// From the decoded rows to the PDF bytes: the grouping loop and the layout.
void BM_Report10000RowsToPdf(benchmark::State& state) {
  registerBundleFonts(VR_SOURCE_DIR "/assets");
  const auto d = definisi_listing();
  const auto rows = rows_listing(10000);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = pdf::tulis_pdf(laporan::susun(d, rows)).size();
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Report10000RowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewFirstPageOf200(benchmark::State& state) {
  // about 36 rows a page
  static const std::string bytes = pdf::tulis_pdf(listing(200 * 36));
  int pages = 0;
  for (auto _ : state) pages = vrbench::gambar_halaman_pertama(bytes);
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewFirstPageOf200)->Unit(benchmark::kMillisecond);

}  // namespace
