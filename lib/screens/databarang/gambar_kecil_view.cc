#include "screens/databarang/gambar_kecil_view.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "global/async.h"

namespace {

struct Muat {
  int sisi = 0;
  bool terlalu_besar = false;
  int lebar = 0, tinggi = 0;

  // The size is known: too many pixels stop the decoding; otherwise decode straight to the size
  // shown. A size of 0 x 0 makes the loader give up before it allocates the picture's buffer
  // (which it would otherwise do at full size, and clear: 1.2 GB for 20,000 x 20,000 pixels).
  static void ukuran(GdkPixbufLoader* loader, gint w, gint h, gpointer data) {
    auto* m = static_cast<Muat*>(data);
    m->lebar = w, m->tinggi = h;
    if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kMaksPikselGambar) {
      m->terlalu_besar = true;
      gdk_pixbuf_loader_set_size(loader, 0, 0);
      return;
    }
    const double k = std::min({1.0, double(m->sisi) / w, double(m->sisi) / h});
    gdk_pixbuf_loader_set_size(loader, std::max(1, int(w * k)), std::max(1, int(h * k)));
  }
};

// On the worker: the pixbuf, or the reason in `alasan`.
GdkPixbuf* dekode(const std::string& bytes, int sisi, std::string& alasan) {
  Muat m;
  m.sisi = sisi;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  g_signal_connect(loader, "size-prepared", G_CALLBACK(&Muat::ukuran), &m);
  GError* error = nullptr;
  bool ok = true;
  // In pieces, so that a picture refused by its header is not decoded any further.
  for (std::size_t at = 0; ok && at < bytes.size() && !m.terlalu_besar; at += 64 * 1024) {
    const std::size_t n = std::min<std::size_t>(64 * 1024, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n, &error);
  }
  GdkPixbuf* out = nullptr;
  if (m.terlalu_besar) {
    alasan = "Gambar terlalu besar: " + std::to_string(m.lebar) + " x " + std::to_string(m.tinggi) +
             " piksel (paling banyak " + std::to_string(kMaksPikselGambar / 1'000'000) + " juta piksel)";
  } else if (ok && gdk_pixbuf_loader_close(loader, &error)) {
    if (GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader)) out = GDK_PIXBUF(g_object_ref(pb));
    else alasan = "Gambar tidak dapat dibaca";
  } else {
    alasan = std::string("Gambar tidak dapat dibaca") + (error ? std::string(": ") + error->message : "");
  }
  if (error) g_error_free(error);
  if (!out) gdk_pixbuf_loader_close(loader, nullptr);  // stops what is left; its error does not matter
  g_object_unref(loader);
  return out;
}

void di_worker(std::function<std::string(std::string&)> baca, int sisi, GambarSiap done) {
  std::thread([baca = std::move(baca), sisi, done = std::move(done)]() mutable {
    std::string alasan;
    std::string bytes = baca(alasan);
    GdkPixbuf* pb = alasan.empty() ? dekode(bytes, sisi, alasan) : nullptr;
    run_later([pb, alasan, done = std::move(done)] {
      done(pb ? Glib::wrap(pb) : Glib::RefPtr<Gdk::Pixbuf>(), alasan);  // wrap takes the reference
    });
  }).detach();
}

}  // namespace

void muat_gambar_kecil(std::string bytes, int sisi, GambarSiap done) {
  auto isi = std::make_shared<std::string>(std::move(bytes));
  di_worker([isi](std::string&) { return std::move(*isi); }, sisi, std::move(done));
}

void muat_gambar_kecil_file(const std::string& path, int sisi, GambarSiap done) {
  di_worker(
      [path](std::string& alasan) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
          alasan = "File gambar tidak dapat dibaca";
          return std::string();
        }
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
      },
      sisi, std::move(done));
}
