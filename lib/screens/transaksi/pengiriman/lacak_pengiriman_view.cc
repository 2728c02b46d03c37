/*
 * Draws the tracking dialog from the state of its model. The model sends the request while the
 * dialog is being constructed, and each of its signals makes refresh() empty the page and rebuild
 * it as a spinner, a failure page or the result. The result page stacks a summary card over a
 * scrolling list, one langkah() row per step, whose markers are joined by DottedVerticalLine. The
 * failure page lays the error text over an AnimasiLottie, which redraws itself from a timer.
 */
#include "screens/transaksi/pengiriman/lacak_pengiriman_view.h"

#include <gtkmm.h>

#include <cctype>
#include <rlottie.h>

#include <filesystem>

#include "core/configuration_saving.h"
#include "core/extensions.h"
#include "global/aplikasi.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/shared_controls_view.h"
#include "screens/transaksi/pengiriman/panel_pengiriman_view.h"
#include "vr_source_dir.h"

namespace {

constexpr Argb kOranyeTua = 0xFFFF5722;
constexpr Argb kHijauTerang = 0xFF00E676;
constexpr Argb kHijau = 0xFF43A047;
constexpr Argb kOranye = 0xFFFF9800;

bool tema_terang() { return paletteTheme(currentTheme()) == PaletteTheme::light; }
Argb warna_garis() { return tema_terang() ? Argb(0xFF9E9E9E) : Argb(0xFFFFFFFF); }

std::string huruf_besar(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string file_aset(const std::string& nama) {
  // The first directory holding the file wins. An empty directory is skipped, because "" + "/" +
  // nama would look in the root of the file system.
  for (const std::string& dir : {assets_path(), config_assets_dir(), std::string(VR_SOURCE_DIR "/assets")})
    if (!dir.empty() && std::filesystem::exists(dir + "/" + nama)) return dir + "/" + nama;
  return "";
}

Gtk::Label& label_markup(const std::string& m) {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup(m);
  l->set_xalign(0);
  l->set_line_wrap(true);
  return *l;
}

// One step: the marker column (the dotted line behind a filled circle) and the step's texts.
Gtk::Widget& langkah(const Manifest& m) {
  auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* penanda = Gtk::make_managed<Gtk::Fixed>();
  penanda->set_size_request(50, 70);
  // Put in first so that the circle is drawn over it. The circle is 20 wide at x 15, so its centre
  // is at 25, beside the line's 24. The line is as high as the column's minimum of 70 and the rows
  // are packed without spacing, so rows of that height show one continuous line.
  penanda->put(*Gtk::make_managed<DottedVerticalLine>(70), 24, 0);
  Gtk::Label* bulat = ikon("Material Icons", 0xE061, 20, m.terakhir ? kHijau : warna_garis());  // circle
  bulat->set_name(m.terakhir ? "langkah_terakhir" : "langkah");
  bulat->set_size_request(20, 20);
  penanda->put(*bulat, 15, 0);
  baris->pack_start(*penanda, false, false);

  auto* teks = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // Only the plain text is escaped here; markup() already returns markup, and escaping that would
  // show its tags on screen.
  teks->pack_start(label_markup(teks_markup(stringtodate(m.manifest_date) + " " + toCapitalized(m.manifest_time) + " ") +
                                markup(huruf_besar(m.city_name), kHijau, 0, true)),
                   false, false);
  teks->pack_start(label_markup(teks_markup(toCapitalized(m.manifest_description))), false, false);
  baris->pack_start(*teks, true, true);
  return *baris;
}

}  // namespace

// ---- DottedVerticalLine -----------------------------------------------------------------------

DottedVerticalLine::DottedVerticalLine(int tinggi) { set_size_request(1, tinggi); }

bool DottedVerticalLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // With a width of 1 this gives 0.5, the middle of the pixel column, so the 1 wide stroke fills
  // one column instead of blurring over two.
  const double x = get_allocated_width() / 2.0;
  const double tinggi = get_allocated_height();
  const Argb c = warna_garis();
  cr->set_source_rgba(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
  cr->set_line_width(1);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  // A height of 70 gives dashes starting at 0, 10 and so on up to 60; the last ends at 65, and the
  // closing gap of 5 lets the line of the next row carry on the pattern.
  for (double y = 0; y < tinggi; y += 10) {
    cr->move_to(x, y);
    cr->line_to(x, y + 5);
  }
  cr->stroke();
  return true;
}

// ---- AnimasiLottie ----------------------------------------------------------------------------

AnimasiLottie::AnimasiLottie(const std::string& nama_file, int sisi) {
  set_size_request(sisi, sisi);
  if (const std::string file = file_aset(nama_file); !file.empty()) anim_ = rlottie::Animation::loadFromFile(file);
  // The timer runs only when the file was loaded. It asks for a redraw every 33 ms, about 30 a
  // second, and returning true keeps it going.
  if (anim_)
    ticker_ = Glib::signal_timeout().connect(
        [this] {
          queue_draw();
          return true;
        },
        33);
}

// The timer's callback holds this widget's address, so it has to end before the widget is gone.
AnimasiLottie::~AnimasiLottie() { ticker_.disconnect(); }

bool AnimasiLottie::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!anim_) return false;
  const int sisi = std::max(1, std::min(get_allocated_width(), get_allocated_height()));
  // The image is kept between redraws and made anew only for the first one or when the square's
  // side changes.
  if (!frame_ || frame_->get_width() != sisi) frame_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, sisi, sisi);
  const double detik = std::chrono::duration<double>(std::chrono::steady_clock::now() - mulai_).count();
  // The frame follows the clock, not the number of redraws, so a late redraw skips frames instead
  // of slowing the animation. At 30 frames a second and 60 frames in all, 2.5 seconds gives 75 %
  // 60 = frame 15. The lower bound of 1 avoids a modulo by zero.
  const std::size_t frame = std::size_t(detik * anim_->frameRate()) % std::max<std::size_t>(anim_->totalFrame(), 1);
  // Cairo requires flush() before its pixels are written directly and mark_dirty() afterwards;
  // without them it may draw outdated contents.
  frame_->flush();
  std::fill_n(frame_->get_data(), frame_->get_stride() * sisi, 0);
  // rlottie renders straight into the cairo image: both use 32-bit premultiplied ARGB, and the
  // stride is passed in bytes because a row may be padded.
  rlottie::Surface surface(reinterpret_cast<uint32_t*>(frame_->get_data()), std::size_t(sisi), std::size_t(sisi),
                           std::size_t(frame_->get_stride()));
  anim_->renderSync(frame, surface);
  frame_->mark_dirty();
  cr->set_source(frame_, 0, 0);
  cr->paint();
  return true;
}

// ---- LacakPengiriman --------------------------------------------------------------------------

LacakPengiriman::LacakPengiriman(Gtk::Widget& opener, const Penjualan& p, KirimKurir kirim)
    : Modal<std::string>(opener, "<status>batal</status>"), model_(p.courier, p.no_resi, f_penjualan_toko, std::move(kirim)) {
  set_title("Lacak Pengiriman");
  atur_panel_pengiriman(*this, 600, 600);
  isi_.set_border_width(16);
  add(isi_);
  Gtk::Box& bar = bar_judul_pengiriman("Lacak Pengiriman", [this] { close("<status>batal</status>"); });
  // Has to exist before the first refresh(), which empties and fills it.
  status_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  bar.pack_end(*status_, false, false);
  isi_.pack_start(bar, false, false);
  isi_.pack_start(halaman_, true, true);
  model_.signal_berubah().connect([this] { refresh(); });
  // The request went out, or was refused for lack of the right, before the signal was connected,
  // so the present state is drawn by hand.
  refresh();
  show_all_children();
}

void LacakPengiriman::refresh() {
  // Both containers are emptied first, because every state builds its widgets afresh; the title
  // bar's status stays empty while loading and on failure.
  kosongkan(*status_);
  kosongkan(halaman_);
  const auto& m = model_;
  if (m.isLoading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(40, 40);
    spinner->start();
    halaman_.pack_start(*spinner, true, false);
  } else if (!m.error.empty()) {
    halaman_.pack_start(halaman_gagal(), true, true);
  } else {
    // The comparison ignores case, so "On Process" gets the orange truck style; every other
    // status, an empty one included, gets the green one.
    const bool proses = huruf_besar(m.status) == "ON PROCESS";
    const Argb warna = proses ? kOranyeTua : kHijauTerang;
    status_->pack_start(*ikon("Material Icons", proses ? 0xE558 : 0xE86C, 18, warna), false, false);
    auto* status = Gtk::make_managed<Gtk::Label>();
    status->set_name("status");
    status->set_markup(markup(m.status, warna, 0, true));
    status_->pack_start(*status, false, false);
    halaman_.pack_start(halaman_hasil(), true, true);
  }
  // Newly made GTK 3 widgets are hidden, and the constructor's show_all_children() does not cover
  // those built by a later refresh().
  status_->show_all();
  halaman_.show_all();
}

Gtk::Widget& LacakPengiriman::halaman_gagal() {
  auto* tumpuk = Gtk::make_managed<Gtk::Overlay>();
  auto* dasar = Gtk::make_managed<Gtk::Fixed>();
  // The Fixed is the overlay's main child and sets its size, while the message floats centred
  // above it. When the animation file is missing its area stays blank and the message still shows.
  dasar->put(*Gtk::make_managed<AnimasiLottie>("tidak_ditemukan.json", 200), 85, 50);
  tumpuk->add(*dasar);
  // Given to the label as plain text, so characters such as < or & in the reason appear as they
  // are.
  auto* pesan = Gtk::make_managed<Gtk::Label>(model_.error);
  pesan->set_name("pesan_error");
  pesan->set_line_wrap(true);
  pesan->set_max_width_chars(50);
  pesan->set_justify(Gtk::JUSTIFY_CENTER);
  pesan->set_halign(Gtk::ALIGN_CENTER);
  pesan->set_valign(Gtk::ALIGN_CENTER);
  gaya(*pesan, "background-color: " + Argb(0xFFE53935).css() + "; color: white; border-radius: 20px; padding: 8px 16px;");
  tumpuk->add_overlay(*pesan);
  return *tumpuk;
}

Gtk::Widget& LacakPengiriman::halaman_hasil() {
  const auto& m = model_;
  auto* kolom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);

  auto* ringkasan = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  ringkasan->get_style_context()->add_class("card");
  gaya(*ringkasan, "border-radius: 10px; padding: 12px;");
  auto* baris1 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  Gtk::Label& judul = label_markup("<span size='12pt'>" +
                                   teks_markup(stringtodate(m.waybill_date) + ", By " + m.courier_name + ", Resi ") +
                                   "</span>" + markup(m.no_resi, kOranye, 12, true));
  judul.set_name("ringkasan");
  baris1->pack_start(judul, false, false);
  auto* salin = Gtk::make_managed<Gtk::Button>();
  salin->add(*ikon("Material Icons", 0xE14D, 16, kOranye));  // content_copy
  salin->set_relief(Gtk::RELIEF_NONE);
  salin->set_name("salin");
  salin->set_tooltip_text("Copy to Clipboard");
  // Copies the bare number held by the model, not the label's formatted text.
  salin->signal_clicked().connect([this] { copyToClipboard(*this, model_.no_resi); });
  baris1->pack_start(*salin, false, false);
  ringkasan->pack_start(*baris1, false, false);
  Gtk::Label& pihak = label_markup(teks_markup("Pengirim : " + toTitleCase(m.shipper_name) + " - " +
                                               toTitleCase(m.origin) + "\nPenerima : " +
                                               toTitleCase(m.receiver_name) + " - " + toTitleCase(m.destination)));
  pihak.set_opacity(0.7);
  ringkasan->pack_start(pihak, false, false);
  kolom->pack_start(*ringkasan, false, false);

  auto* daftar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const Manifest& step : m.list_manifest) daftar->pack_start(langkah(step), false, false);
  auto* gulir = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the list is held to the panel's width, so long step texts wrap;
  // only the height scrolls.
  gulir->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  gulir->add(*daftar);
  kolom->pack_start(*gulir, true, true);
  return *kolom;
}

bool LacakPengiriman::on_key_release_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    // Gives the same result as the back arrow; returning true ends the handling of the key here.
    close("<status>batal</status>");
    return true;
  }
  return Modal::on_key_release_event(event);
}
