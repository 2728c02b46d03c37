// What the report preview does with a finished document before page 1 is on screen: poppler
// reads the bytes and draws the first page at 80 % of a 1280-pixel window. And the two timings
// every report benchmark takes: from "Proses" to page 1 drawn, and MariaDB's own time for the
// same query.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <mysql.h>
#include <poppler.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "bench_relay.h"
#include "global/async.h"
#include "global/server.h"
#include "screens/laporan/laporan.h"
#include "screens/pdf/halaman_pdf.h"

namespace vrbench {

// Reads the document and draws its first page; returns the number of pages (0: no document).
inline int gambar_halaman_pertama(const std::string& bytes) {
  GBytes* b = g_bytes_new_static(bytes.data(), bytes.size());
  PopplerDocument* doc = poppler_document_new_from_bytes(b, nullptr, nullptr);
  int pages = 0;
  if (doc) {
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
  }
  g_bytes_unref(b);
  return pages;
}

// Runs `sql` once on a direct connection, every row fetched and dropped: the server's cache then
// holds what the statement reads before either side of a comparison is timed, whichever of the
// two runs first.
inline void hangatkan(const std::string& sql) {
  MYSQL* h = sambung("toko_1_3");
  if (mysql_real_query(h, sql.data(), sql.size()) == 0)
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
  mysql_close(h);
}

// Timed from `proses` (the screen's "Proses": the request it opens the preview with) to page 1
// drawn as the preview shows it: page 1 alone when it comes ahead of a longer document, else the
// whole document. The statement runs once untimed first, as it does before MariaDB's own time, and
// the fonts and the relay are met once.
// The whole document's time (ms) and its pages are counters.
inline void sampai_halaman_pertama(benchmark::State& state, const std::function<laporan::Permintaan()>& proses) {
  using clock = std::chrono::steady_clock;
  int pages = 0;
  double utuh = 0;
  hangatkan(proses().query.teks());
  // the font lookup's start and the first request through the relay, which the program has behind
  // it long before any report
  pdf::Pengukur().lebar("0", 8, false);
  bool dijawab = false;
  laporan::minta_data("select 1", "satu", [&dijawab](Reply) { run_later([&dijawab] { dijawab = true; }); });
  pump_until([&] { return dijawab; });
  for (auto _ : state) {
    const auto mulai = clock::now();
    laporan::Permintaan p = proses();
    std::optional<HasilPdf> pertama, hasil;
    p.halaman_pertama = [&](const HasilPdf& h) { pertama = h; };
    buat_laporan(p, [&](const HasilPdf& h) { hasil = h; });
    pump_until([&] { return pertama.has_value() || hasil.has_value(); });
    const HasilPdf& tampil = pertama ? *pertama : *hasil;
    if (!tampil.ok) {
      state.SkipWithError(tampil.error.c_str());
      break;
    }
    gambar_halaman_pertama(tampil.bytes);
    state.PauseTiming();
    pump_until([&] { return hasil.has_value(); });
    utuh += std::chrono::duration<double, std::milli>(clock::now() - mulai).count();
    pages = gambar_halaman_pertama(hasil->bytes);
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["whole_ms"] = utuh / double(state.iterations());
}

// MariaDB's own time for `sql` on a direct connection, every row fetched; the rows as a counter.
inline void waktu_mariadb(benchmark::State& state, const std::string& sql) {
  hangatkan(sql);
  MYSQL* h = sambung("toko_1_3");
  double rows = 0;
  for (auto _ : state) {
    if (mysql_real_query(h, sql.data(), sql.size())) {
      state.SkipWithError(mysql_error(h));
      break;
    }
    MYSQL_RES* r = mysql_store_result(h);
    rows = double(mysql_num_rows(r));
    mysql_free_result(r);
  }
  state.counters["rows"] = rows;
  mysql_close(h);
}

}  // namespace vrbench
