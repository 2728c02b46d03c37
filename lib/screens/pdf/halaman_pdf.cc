#include "screens/pdf/halaman_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <tuple>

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

// A measured line: where its cells' layouts are in the pool, and its height.
struct Ukur {
  const Baris* baris = nullptr;
  std::size_t awal = 0;  // first layout in the pool
  double tinggi = 0;     // the cells' height, without rule and space below
  double total = 0;      // with them
};

class Penata {
 public:
  Penata(const Dokumen& d, const HalamanPertama& pertama) : d_(d), pertama_(pertama) {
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
    sementara_.reset(pango_layout_new(konteks_.get()));
    tinggi_caption_ = 0;
    for (const Sel& s : d_.caption) {
      caption_.emplace_back(pango_layout_new(konteks_.get()));
      tinggi_caption_ = std::max(tinggi_caption_, ukur_sel(s, caption_.back().get()));
    }
    label_h_ = kPadKotak + tinggi_teks("Page", 10, false) + kPadKotak;
    akhir_ = kTinggiHalaman - kMargin - kJarakKotak - label_h_;
    halaman_baru();
    for (const Blok& b : d_.isi) letakkan(b);
    if (d_.berikut) {
      Blok b;
      while (d_.berikut(b)) {
        letakkan(b);
        b = Blok{};
      }
    }
    return simpan();
  }

 private:
  PangoLayout* layout(std::size_t i) {
    while (pool_.size() <= i) pool_.emplace_back(pango_layout_new(konteks_.get()));
    return pool_[i].get();
  }

  const PangoFontDescription* font(double ukuran, bool tebal) {
    for (auto& [u, t, f] : font_)
      if (u == ukuran && t == tebal) return f.get();
    PangoFontDescription* f = pango_font_description_new();
    pango_font_description_set_family(f, "Ubuntu");
    pango_font_description_set_weight(f, tebal ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_size(f, int(ukuran * PANGO_SCALE));
    font_.emplace_back(ukuran, tebal, Milik<PangoFontDescription>(f));
    return f;
  }

  // Sets the text of a layout; -1 width: one line of natural width.
  PangoLayout* siapkan(PangoLayout* l, const std::string& teks, double ukuran, bool tebal, double lebar,
                       Rata rata) {
    pango_layout_set_font_description(l, font(ukuran, tebal));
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

  // Height of a cell with its padding, measured in layout l.
  double ukur_sel(const Sel& s, PangoLayout* l) {
    siapkan(l, s.teks, s.ukuran, s.tebal, s.lebar - s.kiri - s.kanan, s.rata);
    return s.atas + tinggi_layout(l) + s.bawah;
  }

  Ukur ukur_baris(const Baris& b, std::size_t& pos) {
    Ukur u{&b, pos, 0, 0};
    for (const Sel& s : b.sel) u.tinggi = std::max(u.tinggi, ukur_sel(s, layout(pos++)));
    u.total = u.tinggi + b.garis + b.spasi_bawah;
    return u;
  }

  void gambar_sel(cairo_t* cr, const std::vector<Sel>& sel, const Milik<PangoLayout>* layouts, double x,
                  double y, double tinggi) {
    for (std::size_t i = 0; i < sel.size(); ++i) {
      const Sel& s = sel[i];
      PangoLayout* l = layouts[i].get();
      const double h = s.atas + tinggi_layout(l) + s.bawah;
      isi_warna(cr, s.warna);
      cairo_move_to(cr, x + s.kiri, y + (tinggi - h) / 2 + s.atas);
      pango_cairo_show_layout(cr, l);
      x += s.lebar;
    }
  }

  void gambar_baris(const Ukur& u) {
    const Baris& b = *u.baris;
    const double x = kMargin + b.indent;
    gambar_sel(cr_.get(), b.sel, pool_.data() + u.awal, x, y_, u.tinggi);
    if (b.garis > 0) {
      double lebar = 0;
      for (const Sel& s : b.sel) lebar += s.lebar;
      isi_warna(cr_.get(), b.warna_garis);
      cairo_rectangle(cr_.get(), x, y_ + u.tinggi, lebar, b.garis);
      cairo_fill(cr_.get());
    }
    y_ += u.total;
  }

  double awal_isi(std::size_t halaman) const {
    return kMargin + (halaman == 0 ? kTinggiJudul + kBawahJudul : 0) + tinggi_caption_;
  }

  void halaman_baru() {
    const std::size_t n = halaman_.size();
    if (n == 1 && pertama_) {
      cr_.reset();
      pertama_(ke_pdf(1, false));
    }
    cairo_rectangle_t batas{0, 0, kLebarHalaman, kTinggiHalaman};
    halaman_.emplace_back(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &batas));
    cr_.reset(cairo_create(halaman_.back().get()));
    double y = kMargin;
    if (n == 0) {
      PangoLayout* l = siapkan(sementara_.get(), d_.judul, 10, false, -1, Rata::kiri);
      const double w = lebar_layout(l) + 20;
      const double x = kMargin + kLebarIsi - w;
      isi_warna(cr_.get(), kLatarJudul);
      kotak_bulat(cr_.get(), x, y, w, kTinggiJudul, kRadius);
      cairo_fill(cr_.get());
      isi_warna(cr_.get(), kPutih);
      cairo_move_to(cr_.get(), x + 10, y + (kTinggiJudul - tinggi_layout(l)) / 2);
      pango_cairo_show_layout(cr_.get(), l);
      y += kTinggiJudul + kBawahJudul;
    }
    if (!d_.caption.empty()) {
      isi_warna(cr_.get(), kLatarCaption);
      kotak_bulat(cr_.get(), kMargin, y, kLebarIsi, tinggi_caption_, kRadius);
      cairo_fill(cr_.get());
      gambar_sel(cr_.get(), d_.caption, caption_.data(), kMargin, y, tinggi_caption_);
    }
    y_ = awal_isi(n);
  }

  bool halaman_kosong() const { return y_ <= awal_isi(halaman_.size() - 1); }

  void letakkan(const Blok& b) {
    std::size_t pos = 0;
    std::vector<Ukur> baris, lanjutan;
    double total = b.garis, tinggi_lanjutan = 0;
    for (const Baris& l : b.baris) total += baris.emplace_back(ukur_baris(l, pos)).total;
    for (const Baris& l : b.lanjutan) tinggi_lanjutan += lanjutan.emplace_back(ukur_baris(l, pos)).total;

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
      isi_warna(cr_.get(), b.warna_garis);
      cairo_rectangle(cr_.get(), kMargin, y_, kLebarIsi, b.garis);
      cairo_fill(cr_.get());
      y_ += b.garis;
    }
  }

  // One footer box: text in white 10 pt on `latar`; returns its width.
  double kotak_kaki(cairo_t* cr, const std::string& teks, const Warna& latar, double x, bool dari_kanan) {
    PangoLayout* l = siapkan(sementara_.get(), teks, 10, false, -1, Rata::kiri);
    const double w = lebar_layout(l) + 2 * kPadKotak;
    if (dari_kanan) x -= w;
    const double y = kTinggiHalaman - kMargin - label_h_;
    isi_warna(cr, latar);
    kotak_bulat(cr, x, y, w, label_h_, kRadius);
    cairo_fill(cr);
    isi_warna(cr, kPutih);
    cairo_move_to(cr, x + kPadKotak, y + kPadKotak);
    pango_cairo_show_layout(cr, l);
    return w;
  }

  static cairo_status_t tambah_byte(void* tujuan, const unsigned char* data, unsigned int panjang) {
    static_cast<std::string*>(tujuan)->append(reinterpret_cast<const char*>(data), panjang);
    return CAIRO_STATUS_SUCCESS;
  }

  std::string simpan() {
    cr_.reset();
    return ke_pdf(halaman_.size(), true);
  }

  // The first `jumlah` pages as a PDF; `lengkap`: with their page labels and the last page's total
  // boxes, each page's recording let go once written.
  std::string ke_pdf(std::size_t jumlah, bool lengkap) {
    std::string bytes;
    Milik<cairo_surface_t> surface(
        cairo_pdf_surface_create_for_stream(tambah_byte, &bytes, kLebarHalaman, kTinggiHalaman));
    Milik<cairo_t> cr(cairo_create(surface.get()));
    for (std::size_t i = 0; i < jumlah; ++i) {
      cairo_set_source_surface(cr.get(), halaman_[i].get(), 0, 0);
      cairo_paint(cr.get());
      if (lengkap) {
        halaman_[i].reset();
        const bool terakhir = i + 1 == jumlah;
        kotak_kaki(cr.get(), terakhir ? "Last Page" : "Page " + std::to_string(i + 1) + "/" + std::to_string(jumlah),
                   kLatarHalaman, kMargin, false);
        if (terakhir) {
          double x = kMargin + kLebarIsi;
          for (auto it = d_.total.rbegin(); it != d_.total.rend(); ++it)
            x -= kotak_kaki(cr.get(), it->teks, it->latar, x, true) + kJarakKotak;
        }
      }
      cairo_show_page(cr.get());
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw GagalPdf(cairo_status_to_string(cairo_surface_status(surface.get())));
    return bytes;
  }

  const Dokumen& d_;
  const HalamanPertama& pertama_;
  Milik<PangoFontMap> peta_;
  Milik<PangoContext> konteks_;
  std::vector<Milik<PangoLayout>> pool_;     // the cells of the block being placed
  std::vector<Milik<PangoLayout>> caption_;  // the caption row's cells
  Milik<PangoLayout> sementara_;             // title, page label and total boxes
  std::vector<std::tuple<double, bool, Milik<PangoFontDescription>>> font_;
  std::vector<Milik<cairo_surface_t>> halaman_;
  Milik<cairo_t> cr_;
  double tinggi_caption_ = 0, label_h_ = 0, akhir_ = 0, y_ = 0;
};

}  // namespace

std::string tulis_pdf(const Dokumen& d, const HalamanPertama& halaman_pertama) {
  return Penata(d, halaman_pertama).tulis();
}

std::vector<Sel> sel_baris(const std::vector<Kolom>& kolom, const std::vector<std::string>& teks, bool tebal) {
  std::vector<Sel> out;
  for (std::size_t i = 0; i < kolom.size(); ++i) {
    Sel s;
    s.teks = i < teks.size() ? teks[i] : "";
    s.lebar = kolom[i].lebar;
    s.rata = kolom[i].rata;
    s.tebal = tebal;
    s.kiri = i == 0 ? 7 : 0;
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
