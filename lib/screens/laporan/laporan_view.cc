/*
 * Shows a report's PDF in a modal page and passes it on for printing or saving. The constructor
 * builds the widgets and starts the request; the results come to `tampilkan`, which may get a
 * provisional document with page 1 before the final one. Each is parsed into `dokumen_`, which
 * sizing and drawing read, while `cache_` holds page images of that document at one scale. Only
 * the final bytes go to a temporary file, and the buttons wake once that write has succeeded.
 */
#include "screens/laporan/laporan_view.h"

#include <glib/gstdio.h>
#include <gtkmm.h>
#include <poppler.h>

#include <algorithm>
#include <unistd.h>

#include "core/catat.h"
#include "embedding/plugin_registry.h"
#include "global/keluarkanpesan_view.h"
#include "main_view.h"
#include "printing/printing_plugin.h"
#include "screens/laporan/laporan.h"

namespace {

constexpr double kJarak = 12;      // between pages and around them
constexpr std::size_t kCache = 8;  // pages kept drawn

// The size of the document's pages (its first page's), in points.
double lebar_pt(PopplerDocument* doc) {
  // A4 in points stands in when the first page cannot be opened, so the scale never divides by
  // zero for want of a page.
  double w = 595.28, h = 841.89;
  if (PopplerPage* p = poppler_document_get_page(doc, 0)) {
    poppler_page_get_size(p, &w, &h);
    g_object_unref(p);
  }
  return w;
}
double tinggi_pt(PopplerDocument* doc) {
  double w = 595.28, h = 841.89;
  if (PopplerPage* p = poppler_document_get_page(doc, 0)) {
    poppler_page_get_size(p, &w, &h);
    g_object_unref(p);
  }
  return h;
}

}  // namespace

Laporan::Laporan(Gtk::Widget& context, sql::Select query, std::string title, std::string group_by, bool detail)
    : Modal<bool>(context, false),
      query_(std::move(query)),
      title_(std::move(title)),
      group_by_(std::move(group_by)),
      detail_(detail) {
  set_name("laporan");
  set_title(title_);
  if (auto* parent = induk()) {  // a full page over the opener
    int x = 0, y = 0, w = 0, h = 0;
    parent->get_position(x, y);
    parent->get_size(w, h);
    move(x, y);
    set_default_size(w, h);
  } else {
    set_default_size(1000, 800);
  }

  kembali_.set_name("kembali");
  kembali_.set_tooltip_text("Back");
  kembali_.set_relief(Gtk::RELIEF_NONE);
  kembali_.set_image_from_icon_name("go-previous-symbolic");
  kembali_.signal_clicked().connect([this] { close(false); });
  judul_.set_text(title_);
  judul_.set_xalign(0);
  judul_.set_name("judul");
  bar_judul_.set_spacing(8);
  bar_judul_.set_border_width(6);
  bar_judul_.pack_start(kembali_, false, false);
  bar_judul_.pack_start(judul_, true, true);
  kolom_.pack_start(bar_judul_, false, false);

  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  gagal_.set_name("gagal");
  gagal_.set_line_wrap(true);
  gagal_.set_max_width_chars(80);
  halaman_.set_name("halaman");
  halaman_.signal_draw().connect(sigc::mem_fun(*this, &Laporan::gambar));
  gulir_.add(halaman_);
  gulir_.get_style_context()->add_class("view");
  // The names are the keys by which `muat` and `tampilkan` switch between waiting, failure and
  // pages.
  isi_.add(spinner_, "memuat");
  isi_.add(gagal_, "gagal");
  isi_.add(gulir_, "halaman");
  kolom_.pack_start(isi_, true, true);

  print_.set_label("Print");
  print_.set_name("print");
  print_.set_image_from_icon_name("document-print-symbolic");
  print_.signal_clicked().connect([this] { print(); });
  share_.set_label("Save as");
  share_.set_name("share");
  share_.set_image_from_icon_name("document-save-as-symbolic");
  share_.signal_clicked().connect([this] { share(); });
  aksi_.set_spacing(8);
  aksi_.set_border_width(6);
  menyusun_.set_name("menyusun");
  menyusun_.set_xalign(0);
  // Keeps a `show_all` on the window from revealing the label; `tampilkan` shows it only while
  // page 1 is ahead of the rest.
  menyusun_.set_no_show_all(true);
  kemajuan_.set_name("kemajuan");
  kemajuan_.set_no_show_all(true);
  kemajuan_.set_valign(Gtk::ALIGN_CENTER);
  kemajuan_.set_size_request(240, -1);
  aksi_.pack_start(menyusun_, false, false);
  aksi_.pack_start(kemajuan_, false, false);
  // The empty box takes the spare width and so pushes both buttons to the right edge.
  aksi_.pack_start(*Gtk::manage(new Gtk::Box), true, true);
  aksi_.pack_start(print_, false, false);
  aksi_.pack_start(share_, false, false);
  kolom_.pack_start(aksi_, false, false);
  add(kolom_);
  // The scale follows the window's width, so each new allocation needs the page area sized again.
  signal_size_allocate().connect([this](Gtk::Allocation&) { atur_ukuran(); });
  // Comes last because loading already switches the stack and the buttons set up above.
  muat();
}

Laporan::~Laporan() {
  *ditutup_ = true;
  // Guarded callbacks end here. The file write is not among them: it reads the shared `ditutup_`
  // flag instead, because it still has a file to remove after closing.
  lifetime_.end();
  if (dokumen_) g_object_unref(dokumen_);
  if (!path_.empty()) g_unlink(path_.c_str());
}

void Laporan::muat() {
  isi_.set_visible_child("memuat");
  spinner_.start();
  print_.set_sensitive(false);
  share_.set_sensitive(false);
  laporan::Permintaan p{title_, query_, group_by_, detail_};
  p.halaman_pertama = lifetime_.guard([this](const HasilPdf& h) { tampilkan(h); });
  kemajuan_.set_fraction(0);
  p.kemajuan = lifetime_.guard([this](double x) {
    // The bar only moves forward: after 0.4 a late 0.3 is dropped. A step of 0 does not show it
    // either, since `muat` starts the bar there.
    if (x <= kemajuan_.get_fraction()) return;
    kemajuan_.set_fraction(x);
    kemajuan_.show();  // shown from the first step on, also before page 1 is on screen
  });
  buat_laporan(p, lifetime_.guard([this](const HasilPdf& h) { tampilkan(h); }));
}

// Replaces the current document. The old one and its images go first, as the cache is keyed by
// page number alone and would show old pages under the new document. On failure `dokumen_` stays
// null and `error` gets the reason. `diterima_` starts the clock that `gambar` stops at the first
// page.
bool Laporan::baca_dokumen(const std::string& isi, std::string& error) {
  if (dokumen_) g_object_unref(dokumen_);
  dokumen_ = nullptr;
  cache_.clear();
  diterima_ = std::chrono::steady_clock::now();
  // `g_bytes_new` copies the data, so the document does not depend on the reply's string.
  GBytes* bytes = g_bytes_new(isi.data(), isi.size());
  GError* gerror = nullptr;
  dokumen_ = poppler_document_new_from_bytes(bytes, nullptr, &gerror);
  g_bytes_unref(bytes);
  if (!dokumen_) error = gerror ? gerror->message : "Dokumen tidak dapat dibaca";
  g_clear_error(&gerror);
  return dokumen_ != nullptr;
}

void Laporan::tampilkan(const HasilPdf& hasil) {
  std::string error = hasil.error;
  if (hasil.sementara) {  // page 1 ahead of the whole document: shown, nothing to print yet
    if (!baca_dokumen(hasil.bytes, error)) return;  // the whole document follows all the same
    spinner_.stop();
    menyusun_.show();
    pertama_digambar_ = false;
    isi_.set_visible_child("halaman");
    atur_ukuran();
    halaman_.queue_draw();
    return;
  }
  spinner_.stop();
  menyusun_.hide();
  kemajuan_.hide();
  // A full bar also makes the progress handler drop any later step, which would otherwise show it
  // again.
  if (hasil.ok) kemajuan_.set_fraction(1);
  if (hasil.ok) {
    baca_dokumen(hasil.bytes, error);
  } else if (dokumen_) {
    // A failed report takes its provisional page 1 off the screen too, so part of a report is not
    // taken for the whole.
    g_object_unref(dokumen_);
    dokumen_ = nullptr;
  }
  if (!dokumen_) {
    // why, in a line of its own, then the server's own text: a line per failed statement
    gagal_.set_text(laporan::pesan_gagal(error));
    isi_.set_visible_child("gagal");
    return;
  }
  // a file of the document for the printer and "Save as", written off the main loop
  if (path_.empty()) {
    gchar* name = nullptr;
    const int fd = g_file_open_tmp("laporan-XXXXXX.pdf", &name, nullptr);
    // Only the name is needed: the call creates the file, and the write below opens it by path.
    if (fd >= 0) ::close(fd);
    path_ = name ? name : "";
    g_free(name);
  }
  auto file = Gio::File::create_for_path(path_);
  auto data = std::make_shared<std::string>(hasil.bytes);
  // GIO does not copy the contents, so the callback holds `data` until the write ends. It also
  // holds its own share of `ditutup`, which must be checked before anything is reached through
  // `this`.
  file->replace_contents_async(
      [this, file, data, ditutup = ditutup_](Glib::RefPtr<Gio::AsyncResult>& r) {
        try {
          file->replace_contents_finish(r);
        } catch (const Glib::Error& e) {
          if (!*ditutup) catat::gagal("report", e.what());
          return;
        }
        // written after the preview closed and removed its file: it goes now
        if (*ditutup) {
          g_unlink(file->get_path().c_str());
          return;
        }
        print_.set_sensitive(true);
        share_.set_sensitive(true);
      },
      data->data(), data->size(), "");
  pertama_digambar_ = false;
  isi_.set_visible_child("halaman");
  atur_ukuran();
  halaman_.queue_draw();
}

int Laporan::jumlah_halaman() const { return dokumen_ ? poppler_document_get_n_pages(dokumen_) : 0; }

// Pixels per point: a page takes 80% of the window's width, but at least 100 pixels. A window 1000
// wide gives 800 / 595.28, about 1.344, for A4.
double Laporan::skala() const {
  if (!dokumen_) return 1;
  const double lebar = std::max(100.0, 0.8 * get_width());
  return lebar / lebar_pt(dokumen_);
}

// Every page of a report is one A4 sheet: the pages stand one under the other at a fixed pitch,
// so a document of 10,000 pages is sized and scrolled without asking poppler for each page.
void Laporan::atur_ukuran() {
  if (!dokumen_) return;
  const double s = skala();
  // One gap above the first page and one below each. Three A4 pages at scale 1.344 come to 12 + 3
  // * (1131.4 + 12), about 3442 pixels.
  const double tinggi = kJarak + jumlah_halaman() * (tinggi_pt(dokumen_) * s + kJarak);
  halaman_.set_size_request(int(lebar_pt(dokumen_) * s + 2 * kJarak), int(tinggi));
}

bool Laporan::gambar(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!dokumen_) return false;
  const double s = skala();
  // The images are drawn at their final pixel size, so a new scale makes them all useless.
  if (s != skala_cache_) {
    cache_.clear();
    skala_cache_ = s;
  }
  double x1, y1, x2, y2;
  cr->get_clip_extents(x1, y1, x2, y2);
  const double pw = lebar_pt(dokumen_) * s, ph = tinggi_pt(dokumen_) * s, jarak = ph + kJarak;
  const double kiri = std::max(kJarak, (halaman_.get_allocated_width() - pw) / 2);
  const int n = jumlah_halaman();
  // Starts at the page the clip's top falls in, without walking those above: with a pitch of
  // 1143.4 and y1 = 2500, (2500 - 12) / 1143.4 gives index 2. A clip that starts in the gap below
  // a page gives that page's index, and the check below skips it.
  for (int i = std::max(0, int((y1 - kJarak) / jarak)); i < n; ++i) {
    const double y = kJarak + i * jarak;
    if (y >= y2) break;
    if (y + ph < y1) continue;  // only the pages in view are drawn
    auto it = cache_.find(i);
    if (it == cache_.end()) {
      PopplerPage* p = poppler_document_get_page(dokumen_, i);
      if (!p) break;
      // One image leaves before another enters, so memory stays at `kCache` pages however long the
      // report is.
      if (cache_.size() >= kCache) cache_.erase(cache_.begin());
      auto img = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, int(pw + 0.5), int(ph + 0.5));
      auto ic = Cairo::Context::create(img);
      // Poppler draws only what the page contains, so the paper's white has to be laid down first.
      ic->set_source_rgb(1, 1, 1);
      ic->paint();
      ic->scale(s, s);
      poppler_page_render(p, ic->cobj());
      g_object_unref(p);
      it = cache_.emplace(i, img).first;
    }
    cr->set_source_rgba(0, 0, 0, 0.25);
    // The shadow goes under the page: one pixel off and two larger, it shows three pixels at the
    // right and bottom.
    cr->rectangle(kiri + 1, y + 1, pw + 2, ph + 2);
    cr->fill();
    cr->set_source(it->second, kiri, y);
    cr->paint();
    // Taken once per document: the time from the bytes' arrival to page 1 being painted.
    if (i == 0 && !pertama_digambar_) {
      pertama_digambar_ = true;
      waktu_pertama_ = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - diterima_);
    }
  }
  return true;
}

// Does nothing without the printing plugin or a file. Only a failed outcome is reported; any other
// ends silently. The guard is needed because the message uses this window as its parent.
void Laporan::print() {
  auto printing = plugin_registry().get<vr::plugins::Printing>(vr::plugins::kPrintingName);
  if (!printing || path_.empty()) return;
  printing->print_pdf(path_, "Document", lifetime_.guard([this](const vr::plugins::PrintResult& r) {
    if (r.outcome == vr::plugins::PrintResult::Outcome::failed) keluarkanpesan(*this, "Print", r.error);
  }));
}

void Laporan::share() {
  auto printing = plugin_registry().get<vr::plugins::Printing>(vr::plugins::kPrintingName);
  if (!printing || path_.empty()) return;
  // Hands over the same temporary file as printing, with "document.pdf" as the name passed along.
  printing->share_pdf(path_, "document.pdf", lifetime_.guard([this](const vr::plugins::PrintResult& r) {
    if (r.outcome == vr::plugins::PrintResult::Outcome::failed) keluarkanpesan(*this, "Save as", r.error);
  }));
}
