/*
 * Lays out the about page as a centred panel over a tinted ground and keeps its two animations
 * running. The constructor builds the content, hooks the drawing handlers and starts one timer.
 * The timer only asks for redraws; each handler works out what to show from the time passed since
 * start_, so a late or skipped tick drops frames but does not slow the animation. Closing is left
 * to the opener, which is told through onClosed_.
 */
#include "screens/home/about_us_view.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <pangomm/layout.h>
#include <rlottie.h>

#include <cmath>
#include <filesystem>

#include "core/configuration_saving.h"
#include "global/aplikasi.h"
#include "global/color_constants.h"
#include "global/gaya_view.h"
#include "global/shared_controls_view.h"
#include "screens/home/about_us.h"
#include "screens/home/pembuat.h"

namespace {

Gtk::Label* teks(const std::string& text, double size, Argb color = white(), bool bold = false) {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup(markup(text, color, size, bold));
  return l;
}

// A blue text that opens something when clicked.
Gtk::Widget* tautan(const std::string& text, const std::string& name, std::function<void()> open,
                    bool underline = false) {
  // A label has no window of its own to receive button events, so the event box around it takes
  // the click; the handler does not look at which button was released.
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  auto* l = Gtk::make_managed<Gtk::Label>();
  std::string m = markup(text, Argb(0xFF2196F3), 11);
  l->set_markup(underline ? "<u>" + m + "</u>" : m);
  l->set_xalign(0);
  box->add(*l);
  box->set_name(name);
  box->signal_button_release_event().connect([open](GdkEventButton*) {
    open();  // a failure to open is not shown
    return true;
  });
  return box;
}

}  // namespace

AboutUs::AboutUs(std::function<void(const std::string&)> onClosed) : onClosed_(std::move(onClosed)) {
  set_name("about");
  const bool light = currentTheme() == "light";
  gaya(*this, light ? "background-color: rgba(0,0,0,0.45);" : "background-color: rgba(255,255,255,0.25);");
  gaya(panel_, "background-color: " + secondaryColor2().css() + "; border-radius: 16px; box-shadow: 0 0 12px white;");

  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->add(*ikon("Material Icons", 0xE5C4, 16, white()));
  back->set_relief(Gtk::RELIEF_NONE);
  back->set_tooltip_text("Back");
  back->signal_clicked().connect([this] {
    // The page does not remove itself. This handler still runs inside a button of the page, so the
    // opener must destroy the page later, as the home screen does on an idle turn.
    if (onClosed_) onClosed_("");
  });
  bar->pack_start(*back, false, false);
  bar->pack_start(*teks("Contact Support", 13, white(), true), false, false);
  bar->set_margin_start(6);
  bar->set_margin_top(6);
  col->pack_start(*bar, false, false);

  col->pack_start(*ikon("Material Icons", 0xE311, 34, white()), false, false);
  col->pack_start(*teks("Info lebih lanjut tentang aplikasi", 22), false, false);
  col->pack_start(*teks("Hubungi kami", 11, white70()), false, false);

  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_halign(Gtk::ALIGN_CENTER);
  grid->set_row_spacing(4);
  const char* labels[] = {"HOTLINE : ", "Email : ", "Whatsapp : ", "Instagram : "};
  for (int i = 0; i < 4; ++i) {
    auto* l = teks(labels[i], 11, white70());
    l->set_xalign(1);
    l->set_hexpand(true);
    grid->attach(*l, 0, i, 1, 1);
  }
  auto* hotline = teks(pembuat::kHotline, 11);
  hotline->set_xalign(0);
  grid->attach(*hotline, 1, 0, 1, 1);
  grid->attach(*tautan(pembuat::kEmail, "email", [] { launchEmail(pembuat::kEmail); }), 1, 1, 1, 1);
  grid->attach(*tautan(pembuat::kHotline, "whatsapp", [] { openLinkInBrowser(link_whatsapp()); }), 1, 2, 1, 1);
  grid->attach(*tautan("@" + std::string(pembuat::kInstagram), "instagram", [] { openLinkInBrowser(link_instagram()); }),
               1, 3, 1, 1);
  col->pack_start(*grid, false, false);

  auto* badge = Gtk::make_managed<Gtk::EventBox>();
  auto* product = teks("VarnoRetail NX", 34, Argb(0xFFFFFFFF));
  product->set_margin_start(24);
  product->set_margin_end(24);
  badge->add(*product);
  badge->set_halign(Gtk::ALIGN_CENTER);
  badge->get_style_context()->add_class("lencana-produk");
  col->pack_start(*badge, false, false);
  auto* by = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  by->set_halign(Gtk::ALIGN_CENTER);
  by->pack_start(*teks("by ", 11, white70()), false, false);
  by->pack_start(*tautan(pembuat::kHost, "web", [] { openLinkInBrowser(link_web()); }, true), false, false);
  col->pack_start(*by, false, false);

  slogan_.set_size_request(-1, 60);
  slogan_.set_margin_top(100);
  slogan_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    // Maps the running time to 0..1 over five seconds, starting again after each round: at 7500 ms
    // the remainder is 2500, which gives 0.5.
    SloganSaatIni s = slogan_pada(std::fmod(ms, 5000.0) / 5000.0);
    auto layout = Pango::Layout::create(cr);
    layout->set_font_description(Pango::FontDescription("Ubuntu 12"));
    layout->set_text(s.teks);
    int w, h;
    layout->get_pixel_size(w, h);
    // The origin moves to the middle of the area before scaling, and the text then starts half its
    // own size up and to the left, so it grows around its centre instead of drifting right and
    // down.
    cr->translate(slogan_.get_allocated_width() / 2.0, slogan_.get_allocated_height() / 2.0);
    cr->scale(s.scale, s.scale);
    cr->set_source_rgba(s.warna.red() / 255.0, s.warna.green() / 255.0, s.warna.blue() / 255.0, s.opacity);
    cr->move_to(-w / 2.0, -h / 2.0);
    layout->show_in_cairo_context(cr);
    return true;
  });
  col->pack_start(slogan_, false, false);
  // the vector animation, 200 x 200, 100 from the left and 170 from the top of the body, behind
  // the content; a missing asset leaves the page without it
  const std::string dir = assets_path().empty() ? config_assets_dir() : assets_path();
  // A file that cannot be loaded leaves anim_ null just as a missing one does, and the check below
  // then skips the frame buffer and the handler.
  if (std::filesystem::exists(dir + "/anim.json")) anim_ = rlottie::Animation::loadFromFile(dir + "/anim.json");
  if (anim_) {
    frame_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 200, 200);
    col->signal_draw().connect(
        [this, bar](const Cairo::RefPtr<Cairo::Context>& cr) {
          double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
          // Repeats the animation by its own frame rate: after 2 s at 30 frames per second, a
          // 50-frame file shows 60 % 50 = frame 10. The lower bound of 1 keeps an animation
          // without frames from dividing by zero.
          size_t frame = static_cast<size_t>(secs * anim_->frameRate()) % std::max<size_t>(anim_->totalFrame(), 1);
          // Cairo must finish its pending work on the surface before the pixels are written
          // directly, and mark_dirty afterwards tells it that they changed. The buffer is cleared
          // in between, stride times 200 rows, so that each frame starts out transparent.
          frame_->flush();
          std::fill_n(frame_->get_data(), frame_->get_stride() * 200, 0);
          rlottie::Surface surface(reinterpret_cast<uint32_t*>(frame_->get_data()), 200, 200, frame_->get_stride());
          anim_->renderSync(frame, surface);
          frame_->mark_dirty();
          // The bar's height is added because the 170 counts from below the bar, while this
          // context starts at the top of the column.
          cr->set_source(frame_, 100, 170 + bar->get_allocated_height());
          cr->paint();
          return false;  // the content is drawn over it
        },
        false);
  }
  // About 30 redraws a second. Redrawing the panel covers the slogan inside it too; without the
  // vector animation, redrawing the slogan alone is enough.
  ticker_ = Glib::signal_timeout().connect([this] {
    if (anim_) panel_.queue_draw();
    else slogan_.queue_draw();
    return true;
  }, 33);

  panel_.add(*col);
  add(panel_);
}

// The timer's lambda holds a plain pointer to the page and nothing else ends it, so it must stop
// here or its next tick would use a destroyed object.
AboutUs::~AboutUs() { ticker_.disconnect(); }

void AboutUs::on_size_allocate(Gtk::Allocation& a) {
  // a panel of at most 600 x 520 in the middle; a smaller window gives it everything
  int mx = std::max(0, (a.get_width() - 600) / 2), my = std::max(0, (a.get_height() - 520) / 2);
  // Set before the base call, which then places the panel within the new margins: a width of 1000
  // leaves 200 on each side, a width of 500 leaves 0.
  panel_.set_margin_start(mx);
  panel_.set_margin_end(mx);
  panel_.set_margin_top(my);
  panel_.set_margin_bottom(my);
  Gtk::EventBox::on_size_allocate(a);
}
