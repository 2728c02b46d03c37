/*
 * Draws the login screen and hands what the user enters to the notifier. build() replaces the
 * whole content with either the busy row or the form, and sedang_login decides which. Entries
 * write their edits straight into the variables the next build reads, so typed text survives a
 * rebuild. Rebuilds come from the notifier's signal, the theme's signal, the cards and the
 * buttons. The main button sets sedang_login before it builds, and a failed sign-in clears it
 * before the form is drawn again.
 */
#include "screens/login/login_view.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/spinner.h>
#include <gtkmm/switch.h>

#include "global/color_constants.h"
#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/globalchangenotifier.h"
#include "global/keluarkanpesan_view.h"
#include "screens/home/pembuat.h"
#include "screens/login/daftar_akun.h"

namespace {

Gtk::Label* teks(const std::string& text, double size, bool bold = false, Argb color = white()) {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup(markup(text, color, size, bold));
  l->set_xalign(0);
  return l;
}

// An `icon` of 0 leaves the icon out, and an empty `kind` leaves the tag with the plain "tag-mode"
// style alone.
Gtk::Widget* tag(const std::string& text, const char* kind, Argb color, unsigned icon = 0) {
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  if (icon) row->pack_start(*ikon("Material Icons", icon, 9, color), false, false);
  row->pack_start(*teks(text, 9, false, color), false, false);
  row->set_margin_start(6);
  row->set_margin_end(6);
  row->set_margin_top(2);
  row->set_margin_bottom(2);
  box->add(*row);
  box->get_style_context()->add_class("tag-mode");
  if (*kind) box->get_style_context()->add_class(kind);
  return box;
}

// A labelled field whose text lives in `store`; `changed` runs after every edit, `enter` on Enter.
Gtk::Widget* field(const std::string& label, std::string& store, bool secret, const std::string& name,
                   std::function<void()> changed = {}, std::function<void()> enter = {}) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  box->pack_start(*teks(label, 9, false, white70()), false, false);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  // Filled before the change handler is connected, so showing the stored text does not count as an
  // edit and `changed` does not run.
  entry->set_text(store);
  entry->set_name(name);
  if (secret) {
    entry->set_visibility(false);
    entry->set_invisible_char(U'•');
  }
  // `store` is held by reference and written on every edit, so it must outlive the entry. The
  // callers pass members of the screen or the global `server`, not locals.
  entry->signal_changed().connect([entry, &store, changed] {
    store = entry->get_text();
    if (changed) changed();
  });
  if (enter) entry->signal_activate().connect(enter);
  box->pack_start(*entry, false, false);
  return box;
}

}  // namespace

Login::Login() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("login");
  user_ = username_program;
  // The remembered password fills the field only while the remembered sign-in is running. After
  // a logout the next person types their own, so one click on Login never signs the previous
  // user back in.
  if (globaltheme().status_login == "sudah_login") pass_ = password_program;
  pack_start(content_, true, true);
  // The notifier's constructor may start the remembered sign-in and emit its signal before
  // notifier_ is assigned. build() reads notifier_, so the signal is connected only afterwards,
  // and the build() at the end of this constructor shows whatever state was reached by then.
  notifier_ = std::make_unique<LoginScreenChangeNotifier>(
      lifetime_.guard([this](const std::string& t, const std::string& m) { pesan(t, m); }));
  notifier_->signal_changed().connect([this] { build(); });
  // The theme object is shared and can outlive this screen; mem_fun on a widget ends the
  // connection when the widget is destroyed.
  globaltheme().signal_changed().connect(sigc::mem_fun(*this, &Login::tema_berubah));
  build();
}

// The theme's signal also reports changes that do not concern this view, such as a new main_menu.
// Comparing with what build() last drew avoids needless rebuilds, which would replace the entry
// the user is typing in.
void Login::tema_berubah() {
  // a logout clears sedang_login: a busy view left behind comes back as the form
  if (currentTheme() != tema_ || busy_shown_ != sedang_login) build();
}

// The pulse timer holds a bare pointer to the progress bar, so it must stop before the bar goes
// with the screen.
Login::~Login() { pulse_.disconnect(); }

void Login::pesan(const std::string& title, const std::string& text) { keluarkanpesan(*this, title, text); }

void Login::build() {
  // The timer of the old view points at a bar that is about to be replaced. form_view() starts a
  // new one if it still needs it.
  pulse_.disconnect();
  tema_ = currentTheme();
  busy_shown_ = sedang_login;
  // an entry or button of the old view may be running its handler now: it goes later
  ganti_isi(content_, sedang_login ? *busy_view() : *form_view());

  // build() can run again before the timer fires, so the flag keeps the change of screen to one.
  // The change is delayed because this build may be running inside the notifier's own signal, and
  // leaving the screen would destroy the notifier in the middle of it.
  if (notifier_->berhasil_login && !switch_scheduled_) {
    switch_scheduled_ = true;
    Glib::signal_timeout().connect_once(
        lifetime_.guard([] {
          // the completing login may already have chosen the sales screen
          if (globaltheme().main_menu == "penjualan") return;
          globaltheme().set_main_menu("dashboard");  // drops this screen: touch nothing after it
        }),
        1);
  }
}

Gtk::Widget* Login::busy_view() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_valign(Gtk::ALIGN_CENTER);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(20, 20);
  spinner->start();
  gaya(*spinner, "color: white;");
  row->pack_start(*spinner, false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  // isLoading turns true only in login_web(). During a sign-up the general waiting text therefore
  // shows until the new account's login starts, and the next rebuild changes it to "Login...".
  const bool loading = notifier_->isLoading;
  col->pack_start(*teks(loading ? "Login..." : "Silahkan tunggu...", 13, true), false, false);
  std::string line;
  if (!loading) line = "Sedang membuat database baru";
  else if (mode_web()) line = "Sedang LogIn ke server " + std::string(pembuat::kHost);
  else line = "Sedang login ke " + jenisserver;
  col->pack_start(*teks(line, 10, false, white70()), false, false);
  row->pack_start(*col, false, false);
  row->set_name("busy");
  return row;
}

Gtk::Widget* Login::card(const std::string& mode, const std::string& title, const std::string& subtitle, bool online,
                         bool multicabang_highlighted) {
  // The choice lives in the global jenisserver alone, so a rebuild is enough to move the highlight
  // from one card to another.
  const bool selected = jenisserver == mode;
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->set_name("card:" + mode);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  col->set_margin_start(14);
  col->set_margin_end(14);
  col->set_margin_top(12);
  col->set_margin_bottom(12);
  col->pack_start(*teks(title, 16, true), false, false);
  col->pack_start(*teks(subtitle, 14, false, white70()), false, false);
  auto* tags = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // where the database is, not whether it answers: over the internet, or on the shop's own
  // network ("Offline" read as a broken connection on the card of the one that works)
  tags->pack_start(*tag(online ? "Online" : "Lokal", online ? "online" : "lokal", Argb(0xFFFFFFFF),
                        online ? 0xE2BD : 0xE1DB),
                   false, false);
  tags->pack_start(*tag("Multicabang", multicabang_highlighted ? "online" : "",
                        multicabang_highlighted ? Argb(0xFFFFFFFF) : white54()),
                   false, false);
  tags->set_margin_top(6);
  col->pack_start(*tags, false, false);
  box->add(*col);
  box->get_style_context()->add_class("kartu-mode");
  if (selected) box->get_style_context()->add_class("terpilih");
  box->signal_button_release_event().connect([this, mode](GdkEventButton*) {
    jenisserver = mode;  // for this run only; a successful login writes it
    // Rebuilding replaces this very card, so it waits until the handler has returned. track_obj
    // drops the pending call if the screen is destroyed first.
    Glib::signal_idle().connect_once(sigc::track_obj([this] { build(); }, *this));
    return true;
  });
  return box;
}

Gtk::Widget* Login::form_view() {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 24);
  page->set_halign(Gtk::ALIGN_CENTER);
  page->set_valign(Gtk::ALIGN_CENTER);
  page->set_name("form");

  auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  cards->pack_start(*card("web", pembuat::kHost, "Database Online", true, true), false, false);
  cards->pack_start(*card("p2p", "Koneksi P2P", "Varno Zovlin Windows", true, false), false, false);
  cards->pack_start(*card("mysql4", "Koneksi MySQL4", "Varno Zovlin Windows", false, false), false, false);
  cards->pack_start(*card("mysql5", "Koneksi Local", "Database MySQL ver baru", false, false), false, false);
  page->pack_start(*cards, false, false);

  auto* lower = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  lower->set_halign(Gtk::ALIGN_CENTER);
  auto* panel = Gtk::make_managed<Gtk::EventBox>();
  // A minimum size: the sign-up form has two more fields, so it asks for 350 instead of 300.
  panel->set_size_request(500, mode_daftar ? 350 : 300);
  panel->get_style_context()->add_class("panel-login");
  auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  fields->set_margin_start(24);
  fields->set_margin_end(24);
  fields->set_margin_top(20);
  fields->set_margin_bottom(16);
  const bool web = mode_web();
  // The host is edited directly in the global `server`, so it needs no copying when the sign-in
  // starts. The other modes do not show it.
  if (jenisserver == "mysql4" || jenisserver == "mysql5")
    fields->pack_start(*field("Hostname (IP Server)", server, false, "server"), false, false);
  fields->pack_start(*field("Username", user_, false, "username"), false, false);
  // Enter in the password signs in, as the button does (a sign-up still goes through its button)
  fields->pack_start(*field("Password", pass_, true, "password", {},
                            [this] {
                              // Both flags are read when Enter is pressed, not when the form was
                              // built, so a second Enter while a sign-in is under way does
                              // nothing.
                              if (!mode_daftar && !sedang_login) tombol_utama();
                            }),
                     false, false);
  if (mode_daftar) {
    fields->pack_start(*field("Konfirmasi Password", konfirmasi_, true, "konfirmasi"), false, false);
    fields->pack_start(*field("No. Handphone", telp_, false, "telp"), false, false);
  }
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_halign(Gtk::ALIGN_END);
  if (web) {
    auto* toggle = Gtk::make_managed<Gtk::Button>(mode_daftar ? "Cancel" : "Daftar Baru");
    toggle->signal_clicked().connect([this] {
      mode_daftar = !mode_daftar;
      // The toggle is part of the form being replaced, so the rebuild waits for its click handler
      // to end, as with the cards.
      Glib::signal_idle().connect_once(sigc::track_obj([this] { build(); }, *this));
    });
    buttons->pack_start(*toggle, false, false);
  }
  auto* utama = Gtk::make_managed<Gtk::Button>(mode_daftar ? "Register" : "Login");
  utama->get_style_context()->add_class("primary");
  utama->set_size_request(110, -1);
  utama->signal_clicked().connect([this] { tombol_utama(); });
  buttons->pack_start(*utama, false, false);
  fields->pack_start(*buttons, false, false);

  if (web && !mode_daftar) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->pack_start(*teks("Lupa", 10, false, white70()), false, false);
    auto* lupa = Gtk::make_managed<Gtk::Button>("Forget Password");  // no action
    lupa->set_relief(Gtk::RELIEF_NONE);
    row->pack_start(*lupa, false, false);
    auto* ingat = Gtk::make_managed<Gtk::Switch>();
    // Set before the handler below is connected; otherwise each build would count as a change by
    // the user and ask for another build.
    ingat->set_active(user_remember);
    ingat->set_name("remember");
    ingat->property_active().signal_changed().connect([this, ingat] {
      user_remember = ingat->get_active();  // in memory only
      Glib::signal_idle().connect_once(sigc::track_obj([this] { build(); }, *this));
    });
    row->pack_end(*teks("Remember", 10, false, white70()), false, false);
    row->pack_end(*ingat, false, false);
    fields->pack_start(*row, false, false);
  }
  panel->add(*fields);
  lower->pack_start(*panel, false, false);

  auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  side->set_size_request(300, -1);
  side->set_valign(Gtk::ALIGN_CENTER);
  // A form with a login running is the remembered sign-in: it does not set sedang_login, so the
  // form stays usable and the bar beside it is the sign of progress. A sign-in by the button shows
  // the busy view instead.
  if (notifier_->isLoading) {
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    bar->set_size_request(300, 5);
    bar->pulse();
    // Returning true keeps the timer going every 120 ms until build() or the destructor
    // disconnects it.
    pulse_ = Glib::signal_timeout().connect([bar] {
      bar->pulse();
      return true;
    }, 120);
    side->pack_start(*bar, false, false);
    side->pack_start(*teks("Loading...", 10, false, white70()), false, false);
  }
  lower->pack_start(*side, false, false);
  page->pack_start(*lower, false, false);
  return page;
}

// The flag comes before build() so that the busy view is drawn at once; login_web() then sets
// isLoading and notifies, which draws it again with the login text. If the remembered sign-in is
// still running, login_web() ignores this call and the view follows the end of the running one.
void Login::tombol_utama() {
  sedang_login = true;
  if (!mode_daftar) {
    build();
    notifier_->login_web(user_, pass_);
    return;
  }
  // Clears the flag first, since build() would otherwise draw the busy view, and shows the message
  // once the form is back.
  auto batal = [this](const std::string& text) {
    sedang_login = false;
    build();
    pesan("Error", text);
  };
  // Both checks run before anything is sent, and the first failure wins: with an empty phone
  // number and passwords "abc" and "abd", only the phone message appears.
  if (telp_.empty()) return batal("Isi dulu nomor hp");
  if (pass_ != konfirmasi_) return batal("Password konfirmasi tidak sama");
  build();
  daftar();
}

// The guard drops the reply if the screen has gone meanwhile. On "OK" sedang_login stays set, so
// the busy view carries on into the login without the form showing in between.
void Login::daftar() {
  daftar_akun(user_, pass_, telp_, lifetime_.guard([this](const std::string& text, bool failed) {
    if (!failed && text == "OK") {
      notifier_->login_web(user_, pass_);  // the new account logs in like any other
      return;
    }
    // Reached by a failed request and by a reply other than exactly "OK"; in both cases the text
    // is the message. The form returns with the entered values still in place.
    sedang_login = false;
    build();
    pesan("Error", text);
  }));
}
