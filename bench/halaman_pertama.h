// What the report preview does with a finished document before page 1 is on screen: poppler
// reads the bytes and draws the first page at 80 % of a 1280-pixel window.
#pragma once

#include <cairo.h>
#include <poppler.h>

#include <string>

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

}  // namespace vrbench
