#include "screens/home/home_screen_view.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <vector>

#include "core/catat.h"
#include "global/color_constants.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/globalchangenotifier.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"
#include "screens/home/about_us_view.h"
#include "screens/home/layar_view.h"
#include "screens/home/menu.h"
#include "screens/setting/setting_view.h"

namespace {

constexpr const char* kVersi = "1.0.9";

// The screen in the main pane and its key. Kept outside the home screen, so that a root view that
// builds a new home screen on every notification does not drop the screen with its state.
struct LayarAktif {
  std::string key;
  std::unique_ptr<Gtk::Widget> widget;
  int homes = 0;
};
LayarAktif& layar() {
  static LayarAktif l;
  return l;
}

// A screen that leaves the pane is destroyed on the next idle turn, after the handler that made
// it leave (often one of its own) has returned.
void buang_nanti(std::unique_ptr<Gtk::Widget> w) {
  if (!w) return;
  auto* raw = w.release();
  Glib::signal_idle().connect_once([raw] { delete raw; });
}

// The main pane for a key that no screen is registered under: the key on an empty pane.
Gtk::Widget* layar_kosong(const std::string& key) {
  auto* box = new Gtk::Box(Gtk::ORIENTATION_VERTICAL);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_markup(markup(key, white(), 18, true));
  title->set_margin_top(24);
  title->set_margin_start(24);
  title->set_halign(Gtk::ALIGN_START);
  box->pack_start(*title, false, false);
  box->set_name("layar-kosong:" + key);
  return box;
}

// The hint of a side menu button, shown to the right of the button while the pointer rests on it.
// The toolkit's own tooltip goes below the middle of a widget, and beside the menu at the window's
// left edge that puts half of it off the screen. The text stays the button's tooltip text (for
// accessibility), with the toolkit's tooltip off.
void petunjuk_kanan(Gtk::Button& b, const std::string& teks) {
  b.set_tooltip_text(teks);
  b.set_has_tooltip(false);
  auto tip = std::make_shared<Gtk::Window>(Gtk::WINDOW_POPUP);
  tip->set_name("petunjuk:" + teks);
  tip->get_style_context()->add_class("petunjuk-menu");
  auto* label = Gtk::make_managed<Gtk::Label>(teks);
  label->set_margin_start(8);
  label->set_margin_end(8);
  label->set_margin_top(4);
  label->set_margin_bottom(4);
  tip->add(*label);
  label->show();
  auto timer = std::make_shared<sigc::connection>();
  auto tutup = [tip, timer] {
    timer->disconnect();
    tip->hide();
  };
  b.signal_enter_notify_event().connect(
      [&b, tip, timer](GdkEventCrossing*) {
        timer->disconnect();
        *timer = Glib::signal_timeout().connect(
            sigc::track_obj(
                [&b, tip] {
                  auto w = b.get_window();
                  if (!w || !b.get_mapped()) return false;
                  int x = 0, y = 0;
                  w->get_origin(x, y);
                  const Gtk::Allocation a = b.get_allocation();
                  int tw = 0, th = 0;
                  tip->get_preferred_width(tw, tw);
                  tip->get_preferred_height(th, th);
                  if (auto* top = dynamic_cast<Gtk::Window*>(b.get_toplevel())) tip->set_transient_for(*top);
                  tip->move(x + a.get_x() + a.get_width() + 4, y + a.get_y() + (a.get_height() - th) / 2);
                  tip->show();
                  return false;
                },
                b),
            500);
        return false;
      },
      false);
  b.signal_leave_notify_event().connect([tutup](GdkEventCrossing*) { tutup(); return false; }, false);
  b.signal_clicked().connect(tutup, false);
  b.signal_unmap().connect(tutup, false);
}

Gtk::Button* tombol_ikon(unsigned code, const std::string& tooltip, std::function<void()> action) {
  auto* b = Gtk::make_managed<Gtk::Button>();
  b->add(*ikon("Material Icons", code, 15, color_text_menu()));
  b->set_relief(Gtk::RELIEF_NONE);
  petunjuk_kanan(*b, tooltip);
  b->set_can_focus(false);
  b->signal_clicked().connect(std::move(action));
  return b;
}

}  // namespace

DrawerListTile::DrawerListTile(bool selected, bool top_level, const std::string& title, IkonMenu ik,
                               std::function<void()> onTap)
    : onTap_(std::move(onTap)) {
  const Argb warna = selected ? Argb(0xFFFFFFFF) : white54();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  if (ik.family)
    row->pack_start(*ikon(ik.family, ik.code, 15, warna, ik.weight), false, false);
  else  // a tile without its own icon: the default one, faded, at the default size
    row->pack_start(*ikon("Feather", 0xE925, 18, white54()), false, false);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup(title, warna, 11));  // right after the icon, no gap
  label->set_xalign(0);
  row->pack_start(*label, true, true);
  row->set_margin_start(top_level ? 12 : 24);
  row->set_margin_top(9);
  row->set_margin_bottom(9);
  add(*row);
  set_name("tile:" + title);
  if (selected) get_style_context()->add_class("menu-terpilih");
  else if (!top_level) get_style_context()->add_class("menu-anak");
  signal_button_release_event().connect([this](GdkEventButton* e) {
    if (e->button == 1 && onTap_) onTap_();
    return true;
  });
}

HomeScreen::HomeScreen() {
  ++layar().homes;
  add(row_);
  menu_scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  menu_scroll_.set_can_focus(false);
  menu_ground_.add(menu_);
  menu_scroll_.add(menu_ground_);
  row_.pack_start(menu_scroll_, false, false);
  row_.pack_start(pane_, true, true);
  pane_.set_hexpand(true);
  globaltheme().signal_changed().connect(sigc::track_obj([this] { build(); }, *this));
  build();
  show_all();
}

HomeScreen::~HomeScreen() {
  LayarAktif& l = layar();
  if (l.widget && l.widget->get_parent() == &pane_) pane_.remove(*l.widget);
  // the last home screen gone and none built in its place: drop the screen too
  if (--l.homes == 0)
    Glib::signal_idle().connect_once([] {
      if (layar().homes == 0) {
        layar().widget.reset();
        layar().key.clear();
      }
    });
}

void HomeScreen::build() {
  build_menu();
  update_pane();
}

void HomeScreen::build_menu() {
  auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  TextStyle style;
  style.size = 16;
  menu_scroll_.set_size_request(static_cast<int>(calculateTextSize(*this, style).width + 120), -1);
  gaya(menu_ground_, "background-color: " + secondaryColor().css() + ";");

  auto* name = Gtk::make_managed<Gtk::Label>();
  name->set_markup("<i>" + markup("VarnoRetail NX", white(), 14, true) + "</i>");
  name->set_margin_top(18);
  isi->pack_start(*name, false, false);
  auto* versi = Gtk::make_managed<Gtk::Label>();
  versi->set_name("versi");
  versi->set_markup(markup(kVersi, warna_versi(), 10));
  isi->pack_start(*versi, false, false);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  buttons->set_halign(Gtk::ALIGN_CENTER);
  buttons->set_margin_top(8);
  buttons->set_margin_bottom(12);
  buttons->pack_start(*tombol_ikon(0xE40A, "Change Theme", [] { ganti_tema(); }), false, false);
  buttons->pack_start(*tombol_ikon(0xE897, "Change Password", [this] {
    pilih_menu("setting");
    if (auto* s = dynamic_cast<Setting*>(layar().widget.get())) {  // straight to the password page
      s->notifier().set_menu_akun("GANTI_PASSWORD");
      s->pilih_tab(2);
    }
  }), false, false);
  buttons->pack_start(*tombol_ikon(0xE311, "Contact Support", [this] { tampilkan_about(); }), false, false);
  buttons->pack_start(*tombol_ikon(0xE8AC, "Logout", [] { logout(); }), false, false);
  isi->pack_start(*buttons, false, false);

  if (globaltheme().status_login != "belum_login") {
    const std::string& key = globaltheme().main_menu;
    auto tile = [this, &key](const Layar& l, bool top) {
      std::string k = l.kunci;
      return Gtk::make_managed<DrawerListTile>(key == l.kunci, top, l.caption, l.ikon, [this, k] { pilih_menu(k); });
    };
    // the tiles above the groups, then each group's in the registration's order
    for (const Layar& l : daftar_layar())
      if (l.grup && !*l.grup) isi->pack_start(*tile(l, true), false, false);
    for (const auto& group : menu_groups()) {
      auto* ex = Gtk::make_managed<Gtk::Expander>();
      auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
      head->pack_start(*ikon("Material Icons", 0xE2C7, 14, color_text_menu()), false, false);
      auto* caption = Gtk::make_managed<Gtk::Label>();
      caption->set_markup(markup("  " + group, color_text_menu(), 11));
      head->pack_start(*caption, false, false);
      head->show_all();
      ex->set_label_widget(*head);
      ex->set_expanded(open_groups_[group]);
      ex->set_margin_start(8);
      ex->set_margin_top(4);
      ex->set_can_focus(false);
      ex->set_name("group:" + group);
      ex->property_expanded().signal_changed().connect([this, ex, group] { open_groups_[group] = ex->get_expanded(); });
      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      for (const Layar& l : daftar_layar())
        if (l.grup && group == l.grup) list->pack_start(*tile(l, false), false, false);
      ex->add(*list);
      isi->pack_start(*ex, false, false);
    }
  }
  // the tile that was tapped may still be running its handler: the old menu goes later
  ganti_isi(menu_, *isi);
}

void HomeScreen::update_pane() {
  const std::string key = globaltheme().main_menu;
  LayarAktif& l = layar();
  if (l.key != key || !l.widget) {
    if (l.widget && l.widget->get_parent()) l.widget->get_parent()->remove(*l.widget);
    buang_nanti(std::move(l.widget));
    l.widget = buat_layar(key);
    if (!l.widget) l.widget.reset(layar_kosong(key));
    l.key = key;
  }
  if (key == "penerimaan_piutang") catat::jejak("TransaksiPenerimaanPiutang");
  if (l.widget->get_parent() != &pane_) {
    if (l.widget->get_parent()) l.widget->get_parent()->remove(*l.widget);
    pane_.pack_start(*l.widget, true, true);
  }
  l.widget->show_all();
}

void HomeScreen::pilih_menu(const std::string& key) {
  if (buka_menu(key) == HasilBukaMenu::tidak_ada_akses) keluarkanpesan(*this, "Error", "Tidak Ada Akses");
}

void HomeScreen::tampilkan_about() {
  about_ = std::make_unique<AboutUs>([this](const std::string&) {
    // closed with an empty result, which nobody reads
    Glib::signal_idle().connect_once(sigc::track_obj([this] { about_.reset(); }, *this));
  });
  add_overlay(*about_);
  about_->show_all();
}

void HomeScreen::on_size_allocate(Gtk::Allocation& allocation) {
  // the side menu only on tablet and desktop widths (850 and more)
  const double w = allocation.get_width();
  const bool wide = Responsive::isDesktop(w) || Responsive::isTablet(w);
  if (menu_scroll_.get_visible() != wide) menu_scroll_.set_visible(wide);
  Gtk::Overlay::on_size_allocate(allocation);
}
