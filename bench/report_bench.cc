// Report documents: 10,000 listing rows laid out and written as PDF (target under 1.5 s), and the
// preview's way to page 1 of a 200-page document: reading the bytes and drawing the first page at
// 80 % of a 1280-pixel window (target under 300 ms; the later pages are drawn as they scroll in).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <poppler.h>

#include <string>
#include <vector>

#include "global/fonts.h"
#include "global/global.h"
#include "screens/pdf/halaman_pdf.h"

namespace {

// A customer listing of `rows` rows in groups of 50, built as the listing builds it.
pdf::Dokumen listing(int rows) {
  registerBundleFonts(VR_SOURCE_DIR "/assets");
  const std::vector<pdf::Kolom> kolom = {{"Nama Pelanggan", 245}, {"Kode", 60}, {"Telp", 60},
                                         {"Piutang", 60, pdf::Rata::kanan}, {"Tabungan", 60, pdf::Rata::kanan},
                                         {"Point", 40, pdf::Rata::kanan}};
  pdf::Dokumen d;
  d.judul = "Laporan data pelanggan";
  d.caption = pdf::sel_caption(kolom, 10);
  pdf::Kelompok k(3);
  for (int i = 0; i < rows; ++i) {
    std::vector<pdf::Baris> baris;
    if (k.ganti("G" + std::to_string(i / 50))) {
      if (!pdf::Kelompok::belum_set(k.kategori_sebelumnya))
        baris.push_back({pdf::sel_baris({{"", 365}, {"", 60, pdf::Rata::kanan}}, {"Total " + k.kategori_sebelumnya,
                                                                               double_to_string_formatted_nol(k.jumlah[0])}, true)});
      baris.push_back(pdf::baris_kepala("Grup " + std::to_string(i / 50), i ? 20 : 7));
    }
    baris.push_back({pdf::sel_baris(kolom, {"Pelanggan nomor " + std::to_string(i), "P" + std::to_string(100000 + i),
                                            "0812" + std::to_string(i), double_to_string_formatted_nol(i * 1000.5),
                                            double_to_string_formatted_nol(i * 3), std::to_string(i % 7)})});
    k.tambah({i * 1000.5, i * 3.0, double(i % 7)});
    d.isi.push_back(pdf::blok(std::move(baris), 0.5));
  }
  d.total = {{"Total Piutang : 1", pdf::hex(0xF9A825)}, {"Total Tabungan : 2", pdf::hex(0xEF6C00)}};
  return d;
}

void BM_Report10000RowsToPdf(benchmark::State& state) {
  const pdf::Dokumen d = listing(10000);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = pdf::tulis_pdf(d).size();
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Report10000RowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewFirstPageOf200(benchmark::State& state) {
  // about 36 rows a page
  static const std::string bytes = pdf::tulis_pdf(listing(200 * 36));
  int pages = 0;
  for (auto _ : state) {
    GBytes* b = g_bytes_new_static(bytes.data(), bytes.size());
    PopplerDocument* doc = poppler_document_new_from_bytes(b, nullptr, nullptr);
    pages = poppler_document_get_n_pages(doc);
    PopplerPage* page = poppler_document_get_page(doc, 0);
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    const double s = 0.8 * 1280 / w;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w * s), int(h * s));
    cairo_t* cr = cairo_create(img);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, s, s);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    cairo_surface_destroy(img);
    g_object_unref(page);
    g_object_unref(doc);
    g_bytes_unref(b);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewFirstPageOf200)->Unit(benchmark::kMillisecond);

}  // namespace
