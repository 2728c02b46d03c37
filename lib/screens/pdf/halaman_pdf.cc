#include "screens/pdf/halaman_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <tuple>

#include "core/ruang_besar.h"

namespace pdf {

namespace {

constexpr Warna kLatarJudul = hex(0xFFA726);
constexpr Warna kLatarCaption = hex(0x009688);
constexpr Warna kLatarHalaman = hex(0x424242);
constexpr double kTinggiJudul = 22, kBawahJudul = 5;
constexpr double kPadKotak = 5, kJarakKotak = 5, kRadius = 2;

// Line breaks as LF, and text that is valid UTF-8 whatever came from the database.
std::string rapikan(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      out += s[i];
    } else {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    }
  }
  if (g_utf8_validate(out.data(), gssize(out.size()), nullptr)) return out;
  gchar* valid = g_utf8_make_valid(out.data(), gssize(out.size()));
  std::string fixed = valid;
  g_free(valid);
  return fixed;
}

void kotak_bulat(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

void isi_warna(cairo_t* cr, const Warna& w) { cairo_set_source_rgb(cr, w.r, w.g, w.b); }

struct Hapus {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(PangoLayout* p) const { g_object_unref(p); }
  void operator()(PangoContext* p) const { g_object_unref(p); }
  void operator()(PangoFontMap* p) const { g_object_unref(p); }
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
template <class T>
using Milik = std::unique_ptr<T, Hapus>;

// A font at one size and weight: Pango's description for the text it wraps, and for plain text the
// font's own glyphs of printable ASCII with their advances, and a line's height and baseline as
// Pango lays a line of that font.
struct Huruf {
  double ukuran = 0;
  bool tebal = false;
  Milik<PangoFontDescription> desc;
  PangoFont* font = nullptr;  // owned
  cairo_scaled_font_t* sf = nullptr;  // the font's
  unsigned long glyph[128] = {};
  double maju[128] = {};
  bool ada[128] = {};
  double tinggi = 0, baseline = 0;

  ~Huruf() {
    if (font) g_object_unref(font);
  }
};

// How one cell's text is laid: plain lines from the glyphs, or a Pango layout of the pool.
struct TeksSel {
  const Huruf* h = nullptr;
  bool cepat = false;
  PangoLayout* layout = nullptr;  // Pango's, from a pool
  double tinggi = 0;              // the text's height
};

using Pool = std::vector<std::unique_ptr<PangoLayout, void (*)(gpointer)>>;

// A measured line: where its cells' texts are in the block's list, and its height.
struct Ukur {
  const Baris* baris = nullptr;
  std::size_t awal = 0;  // its first cell in the list
  double tinggi = 0;     // the cells' height, without rule and space below
  double total = 0;      // with them
};

// The share of the work that counting the pages takes; writing them takes the rest.
constexpr double kBagianHitung = 0.25;

class Penata {
 public:
  Penata(const Dokumen& d, const HalamanPertama& pertama, const Kemajuan& kemajuan)
      : d_(d), pertama_(pertama), kemajuan_(kemajuan) {
    // A font map of its own: the layout may run on any thread.
    peta_.reset(pango_cairo_font_map_new());
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(peta_.get()), 72);  // sizes in points
    konteks_.reset(pango_font_map_create_context(peta_.get()));
    cairo_font_options_t* opsi = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opsi, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opsi, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(konteks_.get(), opsi);
    cairo_font_options_destroy(opsi);
  }

  std::string tulis() {
    if (d_.berikut && !d_.ulang) throw GagalPdf("Dokumen tanpa ulang");
    sementara_.reset(pango_layout_new(konteks_.get()));
    label_h_ = kPadKotak + tinggi_teks("Page", 10, false) + kPadKotak;
    akhir_ = kTinggiHalaman - kMargin - kJarakKotak - label_h_;
    susun_kaki();
    {  // the caption row's height
      std::vector<TeksSel> t;
      tinggi_caption_ = d_.caption.empty() ? 0 : ukur_baris(Baris{d_.caption}, t, pool_caption_).tinggi;
    }

    // First pass: where the pages break. Page 1 goes out alone as soon as it is full.
    gambar_ = false;
    halaman_ = 0;
    y_ = awal_isi(0);
    semua_blok([&](const Blok& b) {
      letakkan(b);
      if (halaman_ == 0 && pertama_) halaman_satu_.push_back(b);
    }, 0, kBagianHitung);
    if (y_ > kTinggiHalaman - kMargin - tinggi_kaki_ + 0.01) ++halaman_;  // the last footer stands higher
    jumlah_halaman_ = halaman_ + 1;
    halaman_satu_.clear();

    // Second pass: the pages into the PDF, each with its label.
    std::string bytes;
    Milik<cairo_surface_t> surface(cairo_pdf_surface_create_for_stream(tambah_byte, &bytes, kLebarHalaman, kTinggiHalaman));
    cr_.reset(cairo_create(surface.get()));
    gambar_ = true;
    halaman_ = 0;
    mulai_halaman();
    semua_blok([&](const Blok& b) { letakkan(b); }, kBagianHitung, 1);
    while (halaman_ + 1 < jumlah_halaman_) halaman_baru();
    akhir_halaman(true);
    cr_.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw GagalPdf(cairo_status_to_string(cairo_surface_status(surface.get())));
    lapor(1);
    return bytes;
  }

 private:
  // Every block of the body, in order, to `f`; the progress from `dari` to `sampai` as they go.
  void semua_blok(const std::function<void(const Blok&)>& f, double dari, double sampai) {
    std::size_t n = 0;
    const double isi = double(d_.isi.size()) + (d_.berikut ? 1 : 0);
    for (const Blok& b : d_.isi) {
      f(b);
      if (++n % 64 == 0 && !d_.berikut) lapor(dari + (sampai - dari) * double(n) / isi);
    }
    if (!d_.berikut) return;
    d_.ulang();
    Blok b;
    while (d_.berikut(b)) {
      f(b);
      b = Blok{};
      if (++n % 64 == 0 && d_.bagian_dibuat) lapor(dari + (sampai - dari) * d_.bagian_dibuat());
    }
  }

  void lapor(double bagian) {
    if (!kemajuan_ || bagian < dilapor_ + 0.005) return;
    dilapor_ = bagian;
    kemajuan_(bagian);
  }

  // ---- fonts and text -------------------------------------------------------------------------

  const Huruf& huruf(double ukuran, bool tebal) {
    for (const auto& h : huruf_)
      if (h->ukuran == ukuran && h->tebal == tebal) return *h;
    auto h = std::make_unique<Huruf>();
    h->ukuran = ukuran;
    h->tebal = tebal;
    h->desc.reset(pango_font_description_new());
    pango_font_description_set_family(h->desc.get(), "Ubuntu");
    pango_font_description_set_weight(h->desc.get(), tebal ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_size(h->desc.get(), int(ukuran * PANGO_SCALE));
    h->font = pango_context_load_font(konteks_.get(), h->desc.get());
    if (h->font && PANGO_IS_CAIRO_FONT(h->font)) h->sf = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(h->font));
    if (h->sf && cairo_scaled_font_status(h->sf) == CAIRO_STATUS_SUCCESS) {
      for (int c = 32; c < 127; ++c) {
        const char t[2] = {char(c), 0};
        cairo_glyph_t* g = nullptr;
        int n = 0;
        if (cairo_scaled_font_text_to_glyphs(h->sf, 0, 0, t, 1, &g, &n, nullptr, nullptr, nullptr) ==
                CAIRO_STATUS_SUCCESS &&
            n == 1 && (g[0].index != 0 || c == ' ')) {
          cairo_text_extents_t e;
          cairo_scaled_font_glyph_extents(h->sf, g, 1, &e);
          h->glyph[c] = g[0].index;
          h->maju[c] = e.x_advance;
          h->ada[c] = true;
        }
        cairo_glyph_free(g);
      }
    }
    // a line of that font as Pango lays it
    PangoLayout* l = sementara_.get();
    pango_layout_set_font_description(l, h->desc.get());
    pango_layout_set_width(l, -1);
    pango_layout_set_text(l, "Xg", 2);
    h->tinggi = tinggi_layout(l);
    h->baseline = double(pango_layout_get_baseline(l)) / PANGO_SCALE;
    huruf_.push_back(std::move(h));
    return *huruf_.back();
  }

  // The width of the plain line [a, b) of `t` in `h`; -1 when it is not plain.
  static double lebar_polos(const Huruf& h, const std::string& t, std::size_t a, std::size_t b) {
    double w = 0;
    for (std::size_t i = a; i < b; ++i) {
      const unsigned char c = static_cast<unsigned char>(t[i]);
      if (c >= 128 || !h.ada[c]) return -1;
      w += h.maju[c];
    }
    return w;
  }

  // Calls f(a, b) for each line of `t` (breaks at LF, CR LF or CR).
  template <class F>
  static void tiap_baris(const std::string& t, F f) {
    std::size_t a = 0;
    for (std::size_t i = 0; i <= t.size(); ++i) {
      if (i < t.size() && t[i] != '\n' && t[i] != '\r') continue;
      f(a, i);
      if (i + 1 < t.size() && t[i] == '\r' && t[i + 1] == '\n') ++i;
      a = i + 1;
    }
  }

  // Whether `t` is plain text whose every line fits `lebar` in `h`; its number of lines.
  static bool polos(const Huruf& h, const std::string& t, double lebar, int& baris) {
    bool ok = true;
    baris = 0;
    tiap_baris(t, [&](std::size_t a, std::size_t b) {
      ++baris;
      if (!ok) return;
      const double w = lebar_polos(h, t, a, b);
      ok = w >= 0 && w <= lebar - 0.5;  // a hair of room: Pango would not wrap it either
    });
    return ok;
  }

  PangoLayout* layout(Pool& pool, std::size_t i) {
    while (pool.size() <= i) pool.emplace_back(pango_layout_new(konteks_.get()), g_object_unref);
    return pool[i].get();
  }

  // Sets the text of a layout; -1 width: one line of natural width.
  PangoLayout* siapkan(PangoLayout* l, const std::string& teks, double ukuran, bool tebal, double lebar,
                       Rata rata) {
    pango_layout_set_font_description(l, huruf(ukuran, tebal).desc.get());
    pango_layout_set_width(l, lebar < 0 ? -1 : std::max(1, int(lebar * PANGO_SCALE)));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(l, rata == Rata::kanan ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
    const std::string t = rapikan(teks);
    pango_layout_set_text(l, t.data(), int(t.size()));
    return l;
  }

  static double tinggi_layout(PangoLayout* l) {
    int w = 0, h = 0;
    pango_layout_get_size(l, &w, &h);
    return double(h) / PANGO_SCALE;
  }
  static double lebar_layout(PangoLayout* l) {
    int w = 0, h = 0;
    pango_layout_get_size(l, &w, &h);
    return double(w) / PANGO_SCALE;
  }

  double tinggi_teks(const std::string& teks, double ukuran, bool tebal) {
    return tinggi_layout(siapkan(sementara_.get(), teks, ukuran, tebal, -1, Rata::kiri));
  }

  // Measures a cell's text into `t` (a wrapped text in the next layout of `pool`, counted by `n`);
  // returns the cell's height with its padding.
  double ukur_sel(const Sel& s, TeksSel& t, Pool& pool, std::size_t& n) {
    const Huruf& h = huruf(s.ukuran, s.tebal);
    const double lebar = s.lebar - s.kiri - s.kanan;
    int baris = 0;
    t.h = &h;
    t.cepat = polos(h, s.teks, lebar, baris);
    if (t.cepat) {
      t.tinggi = baris * h.tinggi;
    } else {
      t.layout = siapkan(layout(pool, n++), s.teks, s.ukuran, s.tebal, lebar, s.rata);
      t.tinggi = tinggi_layout(t.layout);
    }
    return s.atas + t.tinggi + s.bawah;
  }

  // Measures a line's cells into `teks`, their wrapped texts into the layouts of `pool` after those
  // that `teks` holds already.
  Ukur ukur_baris(const Baris& b, std::vector<TeksSel>& teks, Pool& pool) {
    Ukur u{&b, teks.size(), 0, 0};
    std::size_t n = 0;
    for (const TeksSel& t : teks) n += t.cepat ? 0 : 1;
    for (const Sel& s : b.sel) {
      teks.emplace_back();
      u.tinggi = std::max(u.tinggi, ukur_sel(s, teks.back(), pool, n));
    }
    u.total = u.tinggi + b.garis + b.spasi_bawah;
    return u;
  }

  // Draws a cell's text with its top left at (x, y).
  void gambar_teks(const Sel& s, const TeksSel& t, double x, double y) {
    cairo_t* cr = cr_.get();
    if (!t.cepat) {
      tulis_glyph();
      isi_warna(cr, s.warna);
      cairo_move_to(cr, x, y);
      pango_cairo_show_layout(cr, t.layout);
      lepas_keadaan();
      return;
    }
    const Huruf& h = *t.h;
    const double lebar = s.lebar - s.kiri - s.kanan;
    // colour and font set only where they change: most cells follow one like them, and their
    // glyphs go out together
    if (!warna_ || warna_->r != s.warna.r || warna_->g != s.warna.g || warna_->b != s.warna.b) {
      tulis_glyph();
      isi_warna(cr, s.warna);
      warna_ = s.warna;
    }
    if (font_ != h.sf) {
      tulis_glyph();
      cairo_set_scaled_font(cr, h.sf);
      font_ = h.sf;
    }
    int i = 0;
    tiap_baris(s.teks, [&](std::size_t a, std::size_t b) {
      const double dasar = y + i++ * h.tinggi + h.baseline;
      if (a == b) return;
      double gx = x + (s.rata == Rata::kanan ? lebar - lebar_polos(h, s.teks, a, b) : 0);
      for (std::size_t k = a; k < b; ++k) {
        const unsigned char c = static_cast<unsigned char>(s.teks[k]);
        glyph_.push_back(cairo_glyph_t{h.glyph[c], gx, dasar});
        gx += h.maju[c];
      }
      teks_glyph_.append(s.teks, a, b - a);
    });
  }

  // Draws the glyphs of the plain cells gathered since the colour or font last changed, in one
  // go: the PDF surface spends far longer on each drawing than on its glyphs. Every other drawing
  // calls this first, so that what is drawn keeps its order.
  void tulis_glyph() {
    if (glyph_.empty()) return;
    cluster_.assign(glyph_.size(), cairo_text_cluster_t{1, 1});  // plain text: one byte, one glyph
    cairo_show_text_glyphs(cr_.get(), teks_glyph_.data(), int(teks_glyph_.size()), glyph_.data(), int(glyph_.size()),
                           cluster_.data(), int(cluster_.size()), cairo_text_cluster_flags_t(0));
    glyph_.clear();
    teks_glyph_.clear();
  }

  // Forgets the colour and font the fast cells last set (another drawing changed them).
  void lepas_keadaan() {
    tulis_glyph();
    warna_.reset();
    font_ = nullptr;
  }

  void gambar_sel(const std::vector<Sel>& sel, const TeksSel* teks, double x, double y, double tinggi) {
    for (std::size_t i = 0; i < sel.size(); ++i) {
      const Sel& s = sel[i];
      const double h = s.atas + teks[i].tinggi + s.bawah;
      gambar_teks(s, teks[i], x + s.kiri, y + (tinggi - h) / 2 + s.atas);
      x += s.lebar;
    }
  }

  // ---- pages ----------------------------------------------------------------------------------

  void gambar_baris(const Ukur& u) {
    if (gambar_) {
      const Baris& b = *u.baris;
      const double x = kMargin + b.indent;
      gambar_sel(b.sel, teks_.data() + u.awal, x, y_, u.tinggi);
      if (b.garis > 0) {
        double lebar = 0;
        for (const Sel& s : b.sel) lebar += s.lebar;
        garis(b.warna_garis, x, y_ + u.tinggi, lebar, b.garis);
      }
    }
    y_ += u.total;
  }

  double awal_isi(std::size_t halaman) const {
    return kMargin + (halaman == 0 ? kTinggiJudul + kBawahJudul : 0) + tinggi_caption_;
  }

  // The title on page 1 and the caption row of the page being drawn.
  void mulai_halaman() {
    y_ = awal_isi(halaman_);
    if (!gambar_) return;
    lepas_keadaan();
    cairo_t* cr = cr_.get();
    double y = kMargin;
    if (halaman_ == 0) {
      PangoLayout* l = siapkan(sementara_.get(), d_.judul, 10, false, -1, Rata::kiri);
      const double w = lebar_layout(l) + 20;
      const double x = kMargin + kLebarIsi - w;
      isi_warna(cr, kLatarJudul);
      kotak_bulat(cr, x, y, w, kTinggiJudul, kRadius);
      cairo_fill(cr);
      isi_warna(cr, kPutih);
      cairo_move_to(cr, x + 10, y + (kTinggiJudul - tinggi_layout(l)) / 2);
      pango_cairo_show_layout(cr, l);
      y += kTinggiJudul + kBawahJudul;
    }
    if (!d_.caption.empty()) {
      isi_warna(cr, kLatarCaption);
      kotak_bulat(cr, kMargin, y, kLebarIsi, tinggi_caption_, kRadius);
      cairo_fill(cr);
      lepas_keadaan();
      std::vector<TeksSel> t;
      const Baris caption{d_.caption};
      ukur_baris(caption, t, pool_caption_);
      gambar_sel(d_.caption, t.data(), kMargin, y, tinggi_caption_);
    }
  }

  // A rule of the page being drawn. The rules are filled together when the page ends: the PDF
  // surface spends far longer on a fill than on all the rectangles of one.
  void garis(const Warna& w, double x, double y, double lebar, double tinggi) {
    auto it = std::find_if(garis_.begin(), garis_.end(), [&](const auto& g) {
      return g.first.r == w.r && g.first.g == w.g && g.first.b == w.b;
    });
    if (it == garis_.end()) it = garis_.insert(garis_.end(), {w, {}});
    it->second.push_back({x, y, lebar, tinggi});
  }

  void isi_garis() {
    lepas_keadaan();
    for (const auto& [w, kotak] : garis_) {
      if (kotak.empty()) continue;
      for (const cairo_rectangle_t& k : kotak) cairo_rectangle(cr_.get(), k.x, k.y, k.width, k.height);
      isi_warna(cr_.get(), w);
      cairo_fill(cr_.get());
    }
    for (auto& g : garis_) g.second.clear();
  }

  // The end of the page being drawn: its rules, its label, and on the last page the total boxes.
  void akhir_halaman(bool terakhir) {
    if (!gambar_) return;
    isi_garis();
    const std::size_t n = halaman_ + 1;
    kotak_kaki(cr_.get(), terakhir ? "Last Page" : "Page " + std::to_string(n) + "/" + std::to_string(jumlah_halaman_),
               kLatarHalaman, kMargin, kTinggiHalaman - kMargin, false);
    if (terakhir) kaki_terakhir(cr_.get());
    cairo_show_page(cr_.get());
  }

  void halaman_baru() {
    if (!gambar_ && halaman_ == 0 && pertama_) tulis_halaman_satu();
    akhir_halaman(false);
    ++halaman_;
    mulai_halaman();
  }

  // Page 1 alone, without its label, from the blocks the first pass placed on it.
  void tulis_halaman_satu() {
    std::vector<Blok> blok = std::move(halaman_satu_);
    halaman_satu_.clear();
    std::string bytes;
    {
      Milik<cairo_surface_t> surface(
          cairo_pdf_surface_create_for_stream(tambah_byte, &bytes, kLebarHalaman, kTinggiHalaman));
      cr_.reset(cairo_create(surface.get()));
      const double y = y_;
      gambar_ = true;
      mulai_halaman();
      for (const Blok& b : blok) letakkan(b);
      isi_garis();
      cairo_show_page(cr_.get());
      gambar_ = false;
      y_ = y;
      cr_.reset();
      cairo_surface_finish(surface.get());
      if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;
    }
    pertama_(std::move(bytes));
  }

  bool halaman_kosong() const { return y_ <= awal_isi(halaman_); }

  void letakkan(const Blok& b) {
    teks_.clear();
    std::vector<Ukur> baris, lanjutan;
    double total = b.garis, tinggi_lanjutan = 0;
    for (const Baris& l : b.baris) total += baris.emplace_back(ukur_baris(l, teks_, pool_)).total;
    for (const Baris& l : b.lanjutan) tinggi_lanjutan += lanjutan.emplace_back(ukur_baris(l, teks_, pool_)).total;

    const double sisa = akhir_ - y_;
    const double satu_halaman = akhir_ - awal_isi(1);
    if (total > sisa && total <= satu_halaman && !halaman_kosong()) halaman_baru();
    if (total <= akhir_ - y_) {
      for (const Ukur& u : baris) gambar_baris(u);
    } else {
      // Taller than a page: line by line, each new page opening with the block's short header.
      for (std::size_t i = 0; i < baris.size(); ++i) {
        const double perlu = baris[i].total + (i + 1 == baris.size() ? b.garis : 0);
        if (perlu > akhir_ - y_ && !halaman_kosong()) {
          halaman_baru();
          if (tinggi_lanjutan + perlu <= akhir_ - y_)
            for (const Ukur& u : lanjutan) gambar_baris(u);
        }
        if (perlu > akhir_ - y_ + 0.01) throw GagalPdf("Satu baris laporan lebih tinggi dari satu halaman");
        gambar_baris(baris[i]);
      }
    }
    if (b.garis > 0) {
      if (gambar_) garis(b.warna_garis, kMargin, y_, kLebarIsi, b.garis);
      y_ += b.garis;
    }
  }

  // ---- footer ---------------------------------------------------------------------------------

  // A footer box: its text laid out in `l`, at most the content width wide (a longer text wraps).
  double ukur_kotak(PangoLayout* l, const std::string& teks, double& tinggi) {
    siapkan(l, teks, 10, false, -1, Rata::kiri);
    if (lebar_layout(l) > kLebarIsi - 2 * kPadKotak) siapkan(l, teks, 10, false, kLebarIsi - 2 * kPadKotak, Rata::kiri);
    tinggi = kPadKotak + tinggi_layout(l) + kPadKotak;
    return lebar_layout(l) + 2 * kPadKotak;
  }

  // The rows of the last page's footer, bottom row first: the page label and, right of it, as
  // many of the last total boxes as fit; the boxes before them in rows above, each right-aligned
  // and in their order from left to right.
  void susun_kaki() {
    Milik<PangoLayout> l(pango_layout_new(konteks_.get()));
    double h = 0;
    const double label_w = ukur_kotak(l.get(), "Last Page", h);
    baris_kaki_.assign(1, BarisKaki{{}, label_h_});
    double sisa = kLebarIsi - label_w - kJarakKotak;
    for (std::size_t i = d_.total.size(); i-- > 0;) {
      const double w = ukur_kotak(l.get(), d_.total[i].teks, h);
      if (w > sisa && !(baris_kaki_.size() > 1 && baris_kaki_.back().kotak.empty())) {
        baris_kaki_.push_back(BarisKaki{{}, 0});
        sisa = kLebarIsi;
      }
      baris_kaki_.back().kotak.insert(baris_kaki_.back().kotak.begin(), i);
      baris_kaki_.back().tinggi = std::max(baris_kaki_.back().tinggi, h);
      sisa -= w + kJarakKotak;
    }
    tinggi_kaki_ = 0;
    for (const BarisKaki& b : baris_kaki_) tinggi_kaki_ += kJarakKotak + b.tinggi;
  }

  // One footer box: text in white 10 pt on `latar`, its foot at `bawah`; returns its width.
  double kotak_kaki(cairo_t* cr, const std::string& teks, const Warna& latar, double x, double bawah, bool dari_kanan) {
    double h = 0;
    const double w = ukur_kotak(sementara_.get(), teks, h);
    if (dari_kanan) x -= w;
    const double y = bawah - h;
    isi_warna(cr, latar);
    kotak_bulat(cr, x, y, w, h, kRadius);
    cairo_fill(cr);
    isi_warna(cr, kPutih);
    cairo_move_to(cr, x + kPadKotak, y + kPadKotak);
    pango_cairo_show_layout(cr, sementara_.get());
    return w;
  }

  // The last page's total boxes, row by row from the bottom.
  void kaki_terakhir(cairo_t* cr) {
    double bawah = kTinggiHalaman - kMargin;
    for (const BarisKaki& b : baris_kaki_) {
      double x = kMargin + kLebarIsi;
      for (auto it = b.kotak.rbegin(); it != b.kotak.rend(); ++it)
        x -= kotak_kaki(cr, d_.total[*it].teks, d_.total[*it].latar, x, bawah, true) + kJarakKotak;
      bawah -= b.tinggi + kJarakKotak;
    }
  }

  static cairo_status_t tambah_byte(void* tujuan, const unsigned char* data, unsigned int panjang) {
    auto* s = static_cast<std::string*>(tujuan);
    ruang::sediakan(*s, panjang);  // a long document is tens of megabytes
    s->append(reinterpret_cast<const char*>(data), panjang);
    return CAIRO_STATUS_SUCCESS;
  }

  // A row of the last page's footer: the total boxes in it, left to right, and its height.
  struct BarisKaki {
    std::vector<std::size_t> kotak;
    double tinggi = 0;
  };

  const Dokumen& d_;
  const HalamanPertama& pertama_;
  const Kemajuan& kemajuan_;
  double dilapor_ = -1;
  std::vector<BarisKaki> baris_kaki_;  // bottom row first
  double tinggi_kaki_ = 0;
  Milik<PangoFontMap> peta_;
  Milik<PangoContext> konteks_;
  std::vector<std::unique_ptr<Huruf>> huruf_;
  Pool pool_;                             // the wrapped texts of the block being placed
  Pool pool_caption_;                     // the caption row's
  std::vector<TeksSel> teks_;             // the cells' texts of the block being placed
  std::vector<std::pair<Warna, std::vector<cairo_rectangle_t>>> garis_;  // the page's rules by colour
  std::optional<Warna> warna_;             // the colour and font the fast cells last set
  cairo_scaled_font_t* font_ = nullptr;
  std::vector<cairo_glyph_t> glyph_;         // the plain cells' glyphs not drawn yet, and their text
  std::string teks_glyph_;
  std::vector<cairo_text_cluster_t> cluster_;
  Milik<PangoLayout> sementara_;          // title, page label and total boxes
  Milik<cairo_t> cr_;
  bool gambar_ = false;                   // the second pass: drawing
  std::size_t halaman_ = 0, jumlah_halaman_ = 0;
  std::vector<Blok> halaman_satu_;        // the first pass's blocks of page 1
  double tinggi_caption_ = 0, label_h_ = 0, akhir_ = 0, y_ = 0;
};

}  // namespace

std::string tulis_pdf(const Dokumen& d, const HalamanPertama& halaman_pertama, const Kemajuan& kemajuan) {
  return Penata(d, halaman_pertama, kemajuan).tulis();
}

struct Pengukur::Isi {
  Milik<PangoFontMap> peta;
  Milik<PangoContext> konteks;
  Milik<PangoLayout> layout;
  Milik<PangoFontDescription> font;
};

Pengukur::Pengukur() : isi_(new Isi) {
  isi_->peta.reset(pango_cairo_font_map_new());
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(isi_->peta.get()), 72);
  isi_->konteks.reset(pango_font_map_create_context(isi_->peta.get()));
  cairo_font_options_t* opsi = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opsi, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opsi, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(isi_->konteks.get(), opsi);
  cairo_font_options_destroy(opsi);
  isi_->layout.reset(pango_layout_new(isi_->konteks.get()));
  isi_->font.reset(pango_font_description_new());
  pango_font_description_set_family(isi_->font.get(), "Ubuntu");
}

Pengukur::~Pengukur() { delete isi_; }

double Pengukur::lebar(const std::string& teks, double ukuran, bool tebal) {
  PangoFontDescription* f = isi_->font.get();
  pango_font_description_set_weight(f, tebal ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_size(f, int(ukuran * PANGO_SCALE));
  PangoLayout* l = isi_->layout.get();
  pango_layout_set_font_description(l, f);
  const std::string t = rapikan(teks);
  pango_layout_set_text(l, t.data(), int(t.size()));
  int w = 0, h = 0;
  pango_layout_get_size(l, &w, &h);
  return double(w) / PANGO_SCALE;
}

double Pengukur::lebar_kata(const std::string& teks, double ukuran, bool tebal) {
  double out = 0;
  std::size_t awal = 0;
  for (std::size_t i = 0; i <= teks.size(); ++i)
    if (i == teks.size() || std::isspace(static_cast<unsigned char>(teks[i]))) {
      if (i > awal) out = std::max(out, lebar(teks.substr(awal, i - awal), ukuran, tebal));
      awal = i + 1;
    }
  return out;
}

double kiri_sel(std::size_t i, Rata rata) {
  if (i == 0) return 7;
  return rata == Rata::kanan ? kJarakAngka : kJarakTeks;
}

std::vector<Sel> sel_baris(const std::vector<Kolom>& kolom, const std::vector<std::string>& teks, bool tebal) {
  std::vector<Sel> out;
  out.reserve(kolom.size());
  for (std::size_t i = 0; i < kolom.size(); ++i) {
    Sel s;
    s.teks = i < teks.size() ? teks[i] : "";
    s.lebar = kolom[i].lebar;
    s.rata = kolom[i].rata;
    s.tebal = tebal;
    if (kolom[i].ukuran > 0) s.ukuran = kolom[i].ukuran;
    s.kiri = kiri_sel(i, kolom[i].rata);
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Sel> sel_caption(const std::vector<Kolom>& kolom, double ukuran) {
  std::vector<std::string> teks;
  for (const Kolom& k : kolom) teks.push_back(k.caption);
  std::vector<Sel> out = sel_baris(kolom, teks, true);
  for (Sel& s : out) {
    s.ukuran = ukuran;
    s.warna = kPutih;
  }
  return out;
}

Baris baris_kepala(const std::string& teks, double atas) {
  Sel s;
  s.teks = teks;
  s.lebar = kLebarIsi;
  s.tebal = true;
  s.kiri = 7;
  s.atas = atas;
  s.bawah = 4;
  return Baris{{s}};
}

Blok blok(std::vector<Baris> baris, double garis) {
  Blok b;
  b.baris = std::move(baris);
  b.garis = garis;
  return b;
}

bool Kelompok::ganti(const std::string& key) {
  if (key == kategori_aktif && kategori_aktif != kBelumSet) return false;
  reset_ = true;
  kategori_sebelumnya = kategori_aktif;
  kategori_aktif = key;
  return true;
}

void Kelompok::tambah(const std::vector<double>& nilai) {
  if (reset_) {
    std::fill(jumlah.begin(), jumlah.end(), 0.0);
    reset_ = false;
  }
  if (nilai.size() > jumlah.size()) jumlah.resize(nilai.size(), 0.0);
  for (std::size_t i = 0; i < nilai.size(); ++i) jumlah[i] += nilai[i];
  ++baris;
}

bool Kelompok::belum_set(const std::string& key) {
  std::string up = key;
  for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
  return up == kBelumSet;
}

}  // namespace pdf
