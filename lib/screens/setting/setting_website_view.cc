/*
 * Builds the website settings screen, a stack that shows a loading spinner, the sub-domain request
 * or the editor of the site's texts. Notifications from the notifier and the global theme are
 * gathered into one idle redraw, segarkan, which derives the visible state from alamat_server and
 * the notifier's flags. Inputs are registered under the field names that loading and saving use,
 * so texts pass between widgets and notifier by name alone. The page bodies use a code editor that
 * lays its own tags over the PHP colouring, also from an idle callback and only around the changed
 * text.
 */
#include "screens/setting/setting_website_view.h"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtksourceview/gtksource.h>

#include "global/color_constants.h"
#include "global/globalchangenotifier.h"
#include "global/keluarkanpesan_view.h"
#include "global/service_channel.h"
#include "global/shared_controls_view.h"
#include "global/gaya_view.h"
#include "global/theme_view.h"
#include "screens/login/nilai_login.h"
#include "screens/setting/setting_look_view.h"

// ---- the page body editor -----------------------------------------------------------------------

namespace {

// The marks laid over the PHP colouring, lowest first: a later one wins where two meet.
struct Tanda {
  // Name of the tag in each buffer's tag table; tandai looks the tag up by it.
  const char* nama;
  const char* pola;
  // A function rather than a colour, so the table can be constexpr and the colour is asked for
  // when an editor is built.
  Argb (*warna)();
  bool tebal;
};
// In `print("a")` the word print matches both vr-panggil and vr-print; the later entry wins and
// makes it bold. The tag and quote patterns exclude newlines, so their matches stay within one
// line, which suits the line-wise marking in tandai.
constexpr Tanda kTanda[] = {
    {"vr-tag", "<[^<>\\n]*>", kode_tag, false},
    {"vr-panggil", "\\b[A-Za-z_][A-Za-z0-9_]*(?=\\s*\\()", kode_tag, false},
    {"vr-petik", "\"[^\"\\n]*\"", kode_petik, false},
    {"vr-void", "\\bvoid\\b", kode_void, true},
    {"vr-print", "\\bprint\\b", kode_print, true},
};

// Compiled on first use and kept for the life of the program, shared by all editors. `i` must be
// an index into kTanda.
GRegex* pola(std::size_t i) {
  static GRegex* compiled[std::size(kTanda)] = {};
  if (!compiled[i]) compiled[i] = g_regex_new(kTanda[i].pola, G_REGEX_OPTIMIZE, GRegexMatchFlags(0), nullptr);
  return compiled[i];
}

}  // namespace

CodeEditor::CodeEditor(const std::string& name) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  GtkSourceLanguage* php = gtk_source_language_manager_get_language(gtk_source_language_manager_get_default(), "php");
  buffer_ = gtk_source_buffer_new_with_language(php);
  gtk_source_buffer_set_highlight_syntax(buffer_, TRUE);
  // a dark scheme in every theme, so the marks' colours read the same everywhere
  if (auto* scheme = gtk_source_style_scheme_manager_get_scheme(gtk_source_style_scheme_manager_get_default(), "oblivion"))
    gtk_source_buffer_set_style_scheme(buffer_, scheme);
  // The tags are created once per buffer, and tandai only applies and removes them. Their
  // priorities are set there too, because the syntax colouring adds tags of its own later.
  for (const auto& t : kTanda)
    gtk_text_buffer_create_tag(GTK_TEXT_BUFFER(buffer_), t.nama, "foreground", t.warna().hexRgb().c_str(), "weight",
                               t.tebal ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, nullptr);
  GtkWidget* v = gtk_source_view_new_with_buffer(buffer_);
  g_object_unref(buffer_);  // the view keeps it as long as it lives
  gtk_widget_set_name(v, name.c_str());
  gtk_source_view_set_show_line_numbers(GTK_SOURCE_VIEW(v), TRUE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(v), GTK_WRAP_NONE);
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(v), TRUE);
  view_ = Glib::wrap(v);
  // the scheme's own text colour, not the theme's, which is meant for light or dark panels
  view_->get_style_context()->add_class("editor-kode");

  // Connected after the default handler, so the text is already in and `at` stands behind it.
  // `len` counts bytes while offsets count characters: inserting "é" at offset 5 gives len 2 and
  // end 6, so the range is 5 to 6.
  g_signal_connect_after(buffer_, "insert-text",
                         G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* at, char* text, int len, gpointer self) {
                           const int end = gtk_text_iter_get_offset(at);
                           static_cast<CodeEditor*>(self)->tandai_nanti(
                               end - static_cast<int>(g_utf8_strlen(text, len)), end);
                         }),
                         this);
  // After the deletion both iterators stand at the same place, so the range is empty; tandai
  // widens it to the whole line.
  g_signal_connect_after(buffer_, "delete-range",
                         G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* from, GtkTextIter*, gpointer self) {
                           const int at = gtk_text_iter_get_offset(from);
                           static_cast<CodeEditor*>(self)->tandai_nanti(at, at);
                         }),
                         this);

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  scroll->set_shadow_type(Gtk::SHADOW_IN);
  scroll->add(*view_);
  pack_start(*scroll, true, true);
}

std::string CodeEditor::text() const {
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(GTK_TEXT_BUFFER(buffer_), &a, &b);
  // TRUE includes hidden text. GTK hands over an allocated copy, which is freed once it is in the
  // string.
  char* t = gtk_text_buffer_get_text(GTK_TEXT_BUFFER(buffer_), &a, &b, TRUE);
  std::string s = t;
  g_free(t);
  return s;
}

void CodeEditor::set_text(const std::string& text) {
  // Keeps Undo from going back to what stood here before the text was set. The insert and delete
  // signals still fire, so the new text gets its marks the usual way.
  gtk_source_buffer_begin_not_undoable_action(buffer_);
  gtk_text_buffer_set_text(GTK_TEXT_BUFFER(buffer_), text.data(), static_cast<int>(text.size()));
  gtk_source_buffer_end_not_undoable_action(buffer_);
}

// Marks are laid on the changed lines only, once per burst of changes, so that typing in a large
// page stays quick.
void CodeEditor::tandai_nanti(int from, int to) {
  // A kotor_dari_ of 0 or more means a pass is already queued; the range is then only widened.
  // Changes at 10 to 12 and then at 40 to 41 lead to one pass over 10 to 41.
  const bool dijadwalkan = kotor_dari_ >= 0;
  kotor_dari_ = dijadwalkan ? std::min(kotor_dari_, from) : from;
  kotor_sampai_ = dijadwalkan ? std::max(kotor_sampai_, to) : to;
  if (!dijadwalkan) Glib::signal_idle().connect_once(lifetime_.guard([this] { tandai(); }));
}

void CodeEditor::tandai() {
  auto* buf = GTK_TEXT_BUFFER(buffer_);
  GtkTextIter a, b;
  // An offset beyond the end, possible when text was deleted since it was noted, yields the end
  // iterator.
  gtk_text_buffer_get_iter_at_offset(buf, &a, kotor_dari_);
  gtk_text_buffer_get_iter_at_offset(buf, &b, kotor_sampai_);
  // Back to "nothing queued", so the next change schedules a new pass. This must follow the two
  // lookups above, which still need the offsets.
  kotor_dari_ = kotor_sampai_ = -1;
  gtk_text_iter_set_line_offset(&a, 0);
  // At a line end, forward_to_line_end would run on to the end of the next line, hence the check.
  if (!gtk_text_iter_ends_line(&b)) gtk_text_iter_forward_to_line_end(&b);
  GtkTextTagTable* table = gtk_text_buffer_get_tag_table(buf);
  // The highest priority in the table. With 12 tags it is 11, and the five marks get 7, 8, 9, 10
  // and 11 in table order.
  const int atas = gtk_text_tag_table_get_size(table) - 1;
  char* text = gtk_text_buffer_get_text(buf, &a, &b, TRUE);
  const int awal = gtk_text_iter_get_offset(&a);
  for (std::size_t i = 0; i < std::size(kTanda); ++i) {
    GtkTextTag* tag = gtk_text_tag_table_lookup(table, kTanda[i].nama);
    // above the colouring's own tags, which it makes as it goes
    gtk_text_tag_set_priority(tag, atas - static_cast<int>(std::size(kTanda) - 1 - i));
    // Old marks go first, so text that no longer matches a pattern loses its mark.
    gtk_text_buffer_remove_tag(buf, tag, &a, &b);
    GMatchInfo* match = nullptr;
    // The match info is set even when nothing matches, so it is freed after the loop in either
    // case.
    g_regex_match(pola(i), text, GRegexMatchFlags(0), &match);
    const char* dari_ptr = text;
    int dari_off = awal;
    for (; g_match_info_matches(match); g_match_info_next(match, nullptr)) {
      int s = 0, e = 0;
      g_match_info_fetch_pos(match, 0, &s, &e);
      // GRegex reports bytes and the buffer wants characters. Counting on from the previous match
      // avoids starting at the top each time. For "é<b>" with awal 100, s is 2 and e is 5, which
      // gives offset 101 and a length of 3.
      dari_off += static_cast<int>(g_utf8_pointer_to_offset(dari_ptr, text + s));
      dari_ptr = text + s;
      GtkTextIter ms, me;
      gtk_text_buffer_get_iter_at_offset(buf, &ms, dari_off);
      me = ms;
      gtk_text_iter_forward_chars(&me, static_cast<int>(g_utf8_pointer_to_offset(text + s, text + e)));
      gtk_text_buffer_apply_tag(buf, tag, &ms, &me);
    }
    g_match_info_free(match);
  }
  g_free(text);
}

// ---- the screen ---------------------------------------------------------------------------------

namespace {

// `attrs` goes into the span tag as it stands, so it must be well-formed Pango attributes; only
// `s` passes through teks_markup.
Gtk::Label* teks(const std::string& s, const std::string& attrs = "") {
  auto* l = Gtk::make_managed<Gtk::Label>();
  // no colour of its own: the theme's text colour
  l->set_markup(attrs.empty() ? teks_markup(s) : "<span " + attrs + ">" + teks_markup(s) + "</span>");
  l->set_xalign(0);
  l->set_line_wrap(true);
  return l;
}

// The page bodies: page key, title field and caption, body field, instruction heading.
struct Halaman {
  // Must equal the key of the same page in halaman(), because it names the stack child that
  // page_selected picks.
  const char* key;
  const char* judul_field;
  const char* judul_caption;
  // Serves as the editor's widget name, its key in editor_ and the saved field. It has to be a
  // field that isi_halaman accepts, or its line breaks would not be converted.
  const char* isi_field;
  const char* petunjuk;
};
constexpr Halaman kHalaman[] = {
    {"carabelanja", "_judul_cara_belanja", "Judul Halaman Cara Belanja", "_cara_belanja", "Cara Belanja"},
    {"konfirmasi", "_judul_konfirmasi", "Judul Halaman Konfirmasi Order", "_konfirmasi", "Konfirmasi Order"},
    {"ketentuanreturn", "_judul_ketentuan_return", "Judul Halaman Return", "_ketentuan_return", "Return Barang"},
};

// The General page's rows of inputs: field and caption.
const std::vector<std::vector<std::pair<const char*, const char*>>> kBarisGeneral = {
    {{"_website", "Judul Website"}},
    {{"_email", "Email"}, {"_phone", "Telp"}},
    {{"_line", "Line / Whatsapp"}, {"_twitter", "Twitter"}, {"_facebook", "Facebook"}, {"_bbm", "Instagram"}},
    {{"_alamat1", "Alamat Baris 1"}, {"_alamat2", "Alamat Baris 2"}},
    {{"_rek1", "No. Rekening BCA"}, {"_rek2", "No. Rekening BRI"}, {"_rek3", "No. Rekening MANDIRI"}},
    {{"_nama_rek1", "BCA atas nama"}, {"_nama_rek2", "BRI atas nama"}, {"_nama_rek3", "MANDIRI atas nama"}},
};

std::string shop_web_host() { return vr::ServiceChannelSettings{}.shop_web_host; }

}  // namespace

// Caption and key of each page button. segarkan pairs this list with pil_ by index, so both must
// keep the same order.
const std::vector<std::pair<std::string, std::string>>& SettingWebsite::halaman() {
  static const std::vector<std::pair<std::string, std::string>> h = {{"General", "general"},
                                                                     {"Cara Belanja", "carabelanja"},
                                                                     {"Konfirmasi", "konfirmasi"},
                                                                     {"Ketentuan Return", "ketentuanreturn"},
                                                                     {"  Blog  ", "blog"}};
  return h;
}

// Starting text of a page editor. segarkan replaces it only when the loaded body is not empty.
std::string SettingWebsite::petunjuk(const std::string& halaman) {
  return "Edit Isi Halaman " + halaman +
         " menggunakan Script HTML\n\n<p>Contoh paragraf paragraf Contoh paragraf Contoh paragraf</p>\n\n"
         "<ul>\n<li>List Pertama</li>\n<li>List Kedua</li>\n<li>List Ketiga</li>\n</ul>";
}

SettingWebsite::SettingWebsite() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("setting_website");
  auto* judul = teks("Setting Website", "size=\"large\" weight=\"bold\"");
  judul->set_margin_start(20);
  judul->set_margin_top(12);
  judul->set_margin_bottom(8);
  pack_start(*judul, false, false);

  loading_.set_name("loading");
  loading_.set_size_request(48, 48);
  loading_.set_halign(Gtk::ALIGN_CENTER);
  loading_.set_valign(Gtk::ALIGN_CENTER);
  // These child names are the ones segarkan switches between.
  layar_.add(loading_, "loading");
  layar_.add(*bangun_daftar(), "daftar");
  layar_.add(*bangun_siap(), "siap");
  layar_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pack_start(layar_, true, true);
  // Has to come before segarkan: a stack only switches to a child that is visible, and a later
  // show_all would bring back the icon or spinner that segarkan hides.
  show_all();

  notifier_ = std::make_unique<SettingWebsiteChangeNotifier>();  // loads at once when registered
  // Notes that the notifier's constructor has already started a load, so segarkan does not start a
  // second one.
  dimuat_ = alamat_server == vr::kRegisterSukses;
  changed_ = notifier_->signal_changed().connect([this] { jadwalkan(); });
  global_ = globaltheme().signal_changed().connect([this] { jadwalkan(); });
  // The notification sent during the notifier's construction came before the connection, so the
  // first state is drawn by hand.
  segarkan();
}

SettingWebsite::~SettingWebsite() {
  changed_.disconnect();
  // The global notifier is not owned by the screen, so its connection must not stay behind and
  // call into a destroyed object.
  global_.disconnect();
}

Gtk::Widget* SettingWebsite::bangun_daftar() {
  auto* c = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  c->set_margin_start(20);
  c->set_margin_end(20);
  c->set_margin_top(12);
  c->pack_start(*teks("Posting data ke website, sehingga pelanggan anda bisa melihat data barang dan order melalui web"),
                false, false);
  nama_website_.set_xalign(0);
  c->pack_start(nama_website_, false, false);
  nama_domain_.set_name("Nama website");
  nama_domain_.set_max_width_chars(40);
  nama_domain_.set_halign(Gtk::ALIGN_START);
  useAlphaNumericTextFormatter(nama_domain_);
  // The address preview above the entry is composed in segarkan, so typing has to trigger a
  // redraw.
  nama_domain_.signal_changed().connect([this] { jadwalkan(); });
  nama_domain_.signal_activate().connect([this] { proses(); });
  c->pack_start(nama_domain_, false, false);
  auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // Icon and spinner both sit in the button; segarkan shows one of them at a time.
  proses_ikon_.set_text("\u2714");
  isi->pack_start(proses_ikon_, false, false);
  isi->pack_start(proses_spinner_, false, false);
  isi->pack_start(*Gtk::make_managed<Gtk::Label>("Proses"), false, false);
  proses_.add(*isi);
  proses_.set_name("Proses");
  proses_.set_halign(Gtk::ALIGN_START);
  proses_.signal_clicked().connect([this] { proses(); });
  c->pack_start(proses_, false, false);
  status_daftar_.set_name("status");
  status_daftar_.set_xalign(0);
  c->pack_start(status_daftar_, false, false);
  return c;
}

Gtk::Entry& SettingWebsite::isian(const std::string& field, const std::string& caption, Gtk::Box& ke) {
  auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  kotak->pack_start(*teks(caption, "size=\"small\""), false, false);
  auto* e = Gtk::make_managed<Gtk::Entry>();
  e->set_name(caption);
  e->set_width_chars(4);  // the row shares its width evenly, whatever the texts
  kotak->pack_start(*e, false, false);
  ke.pack_start(*kotak, true, true);
  // The map only points to the entry; the widget tree owns it. Each field may be registered once,
  // since a second entry would take over the slot and the first would no longer be filled or
  // saved.
  isian_[field] = e;
  return *e;
}

Gtk::Widget* SettingWebsite::bangun_siap() {
  auto* c = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  c->set_margin_start(20);
  c->set_margin_end(20);
  c->set_margin_top(12);
  c->set_margin_bottom(12);
  status_siap_.set_xalign(0);
  c->pack_start(status_siap_, false, false);
  c->pack_start(*teks("Domain Telah siap digunakan, buka link ini dari browser"), false, false);
  link_.set_name("link");
  link_.set_halign(Gtk::ALIGN_START);
  // Connected ahead of GTK's own handler, and returning true stops that one, so the link is not
  // opened twice.
  link_.signal_activate_link().connect([this] { openLinkInBrowser(link_.get_uri()); return true; }, false);
  c->pack_start(link_, false, false);

  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  for (const auto& [caption, key] : halaman()) {
    auto* b = Gtk::make_managed<Gtk::Button>(caption);
    b->set_name("halaman:" + key);
    // The handler keeps its own copy of the key. It changes only the notifier; the button look and
    // the visible page follow in the redraw.
    b->signal_clicked().connect([this, key = key] { notifier_->set_page_selected(key); });
    pil_.push_back(b);
    bar->pack_start(*b, false, false);
  }
  simpan_.set_label("Simpan");
  simpan_.set_name("Simpan");
  simpan_.signal_clicked().connect([this] { simpan(); });
  bar->pack_end(simpan_, false, false);
  c->pack_start(*bar, false, false);

  halaman_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  halaman_.add(*bangun_general(), "general");
  for (const auto& h : kHalaman) {
    auto* ed = Gtk::make_managed<CodeEditor>(h.isi_field);
    ed->set_text(petunjuk(h.petunjuk));
    editor_[h.isi_field] = ed;
    halaman_.add(*bangun_halaman(h.judul_field, h.judul_caption, *ed), h.key);
  }
  // An empty page, so that choosing "blog" has a stack child to show.
  halaman_.add(*Gtk::make_managed<Gtk::Box>(), "blog");
  c->pack_start(halaman_, true, true);
  return c;
}

Gtk::Widget* SettingWebsite::bangun_general() {
  auto* c = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  for (const auto& row : kBarisGeneral) {
    auto* r = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    r->set_homogeneous(true);
    // Called for its side effects: it packs the entry into the row and registers it in isian_.
    for (const auto& [field, caption] : row) isian(field, caption, *r);
    c->pack_start(*r, false, false);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling the content's minimum width limits how narrow the window can get;
  // the small width_chars set in isian keeps that limit low.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*c);
  return scroll;
}

// The editor takes the remaining height and scrolls by itself, so this page needs no scrolled
// window around it.
Gtk::Widget* SettingWebsite::bangun_halaman(const std::string& judul_field, const std::string& caption, CodeEditor& editor) {
  auto* c = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  auto* r = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  isian(judul_field, caption, *r);
  c->pack_start(*r, false, false);
  c->pack_start(editor, true, true);
  return c;
}

void SettingWebsite::jadwalkan() {
  if (dijadwalkan_) return;
  dijadwalkan_ = true;
  Glib::signal_idle().connect_once(lifetime_.guard([this] {
    // Cleared before the redraw, so a notification raised inside segarkan, such as by a load it
    // starts, queues another pass instead of being lost.
    dijadwalkan_ = false;
    segarkan();
  }));
}

void SettingWebsite::segarkan() {
  auto& n = *notifier_;
  const bool siap = alamat_server == vr::kRegisterSukses;
  // registered while the screen was open: its texts are fetched now, so that a save never
  // writes blanks over them
  if (siap && !dimuat_ && !n.isLoading) {
    // Set whatever the outcome, so a failed load is not repeated on each redraw.
    dimuat_ = true;
    n.generateEmployeeList();
  }
  if (n.data_baru) {
    // The texts are copied once per load; later redraws would otherwise overwrite what the user
    // has typed. A field without loaded text empties its entry, while an editor keeps its content.
    n.data_baru = false;
    for (auto& [field, entry] : isian_) entry->set_text(n.isi[field]);
    for (auto& [field, editor] : editor_)
      if (!n.isi[field].empty()) editor->set_text(n.isi[field]);
  }
  if (n.pesan_muat) {
    const PesanSetting p = *n.pesan_muat;
    // Taken out before it is shown, so a redraw that runs while the message is open does not show
    // it again.
    n.pesan_muat.reset();
    keluarkanpesan(*this, p.judul, p.teks);
  }

  // Loading takes precedence over the registration state. A save sets the same flag, so the inputs
  // are out of view until it ends, but they keep their texts.
  layar_.set_visible_child(n.isLoading ? "loading" : siap ? "siap" : "daftar");
  loading_.property_active() = n.isLoading;

  const bool menunggu = alamat_server == "LOADING";
  proses_spinner_.property_active() = menunggu;
  proses_spinner_.set_visible(menunggu);
  proses_ikon_.set_visible(!menunggu);
  nama_website_.set_text("Nama website : http://" + shop_web_host() + "/" + nama_domain_.get_text());
  // Apart from the waiting state, alamat_server holds the text to show as it is; the
  // unavailable-domain message is picked out in red.
  const std::string status = menunggu ? "" : alamat_server;
  if (status == vr::kDomainTidakTersedia) status_daftar_.set_markup(markup(status, Red()));
  else status_daftar_.set_text(status);

  status_siap_.set_text(alamat_server);
  link_.set_uri("http://" + urlserver);
  link_.set_label("http://" + urlserver);
  for (std::size_t i = 0; i < pil_.size(); ++i) pil(*pil_[i], halaman()[i].second == n.page_selected);
  // page_selected must name a child of this stack; its setter accepts any text.
  halaman_.set_visible_child(n.page_selected);
  // nothing loaded, nothing to save over
  simpan_.set_sensitive(n.sudah_dimuat);
}

void SettingWebsite::simpan() {
  std::map<std::string, std::string> input;
  // Collects the inputs of all pages, not just the one on show: 15 general entries, 3 titles and 3
  // bodies, matching the 21 texts that fields_simpan sends.
  for (const auto& [field, entry] : isian_) input[field] = entry->get_text();
  for (const auto& [field, editor] : editor_) input[field] = editor->text();
  // The answer may come at once, when the notifier refuses to save before a load, or after the
  // host has replied.
  notifier_->simpan(input, lifetime_.guard([this](std::optional<PesanSetting> p) {
    if (p) keluarkanpesan(*this, p->judul, p->teks);
  }));
}

void SettingWebsite::proses() {
  // Only a request that could not be sent is reported here. Progress and outcome reach the screen
  // through alamat_server and the global notifier, which trigger a redraw.
  if (auto why = SettingWebsiteChangeNotifier::minta_domain(nama_domain_.get_text()))
    keluarkanpesan(*this, "Error", *why);
}
