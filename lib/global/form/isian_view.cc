#include "global/form/isian_view.h"

#include <algorithm>

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/window.h>
#include <glibmm/main.h>
#include <pangomm/attrlist.h>

#include "global/color_constants.h"
#include "global/global.h"

namespace {

// Text attributes of a colour and a size in points.
Pango::AttrList huruf(Argb warna, double pt) {
  Pango::AttrList attrs;
  auto fg = Pango::Attribute::create_attr_foreground(static_cast<guint16>(warna.red() * 257),
                                                     static_cast<guint16>(warna.green() * 257),
                                                     static_cast<guint16>(warna.blue() * 257));
  attrs.insert(fg);
  if (warna.alpha() < 255) {
    auto alpha = Pango::Attribute::create_attr_foreground_alpha(static_cast<guint16>(warna.alpha() * 257));
    attrs.insert(alpha);
  }
  auto size = Pango::Attribute::create_attr_size(static_cast<int>(pt * PANGO_SCALE));
  attrs.insert(size);
  return attrs;
}

// The options of a lookup field: shown name and the code it stands for.
struct KolomOpsi : Gtk::TreeModelColumnRecord {
  Gtk::TreeModelColumn<Glib::ustring> nama, kode;
  KolomOpsi() {
    add(nama);
    add(kode);
  }
};
KolomOpsi& kolom_opsi() {
  static KolomOpsi k;
  return k;
}

constexpr Argb kBiru = Argb(0xFF2196F3);

}  // namespace

// ---- IsianForm ----------------------------------------------------------------------------------

IsianForm::IsianForm(const std::string& caption) : caption_(caption) {
  set_visible_window(false);  // only takes the clicks its input leaves
  label_.set_text(caption);
  // its colour comes from the theme ("isian-caption"), so that it follows a theme switch
  Pango::AttrList ukuran;
  auto size = Pango::Attribute::create_attr_size(9 * PANGO_SCALE);
  ukuran.insert(size);
  label_.set_attributes(ukuran);
  label_.get_style_context()->add_class("isian-caption");
  label_.set_xalign(0);
  pesan_label_.set_xalign(0);
  pesan_label_.set_line_wrap(true);
  pesan_label_.set_no_show_all(true);
  kotak_.pack_start(label_, false, false);
  add(kotak_);
}

void IsianForm::pasang(Gtk::Widget& input) {
  input_ = &input;
  input.set_name(caption_);
  input.set_hexpand(true);
  // Dense: a form of six rows fits a 700-pixel-high window. A field locked while editing shows it.
  static auto gaya = [] {
    auto p = Gtk::CssProvider::create();
    p->load_from_data("entry { padding-top: 1px; padding-bottom: 1px; } entry:disabled { opacity: 0.5; }");
    return p;
  }();
  input.get_style_context()->add_provider(gaya, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  kotak_.pack_start(input, false, false);
  kotak_.pack_start(pesan_label_, false, false);
}

void IsianForm::set_pesan(const std::string& teks) {
  pesan_ = teks;
  pesan_label_.set_text(teks);
  auto merah = huruf(Red(), 8);
  pesan_label_.set_attributes(merah);
  pesan_label_.set_visible(!teks.empty());
}

bool IsianForm::diklik() {
  input_->grab_focus();
  return false;
}

bool IsianForm::on_button_press_event(GdkEventButton* event) {
  if (event->type != GDK_BUTTON_PRESS || event->button != 1 || !input_ || !input_->is_sensitive())
    return Gtk::EventBox::on_button_press_event(event);
  return diklik();
}

// ---- IsianEntry ---------------------------------------------------------------------------------

IsianEntry::IsianEntry(const std::string& caption) : IsianForm(caption) {
  entry_.set_width_chars(4);  // the row's proportions decide the width, not the text
  pasang(entry_);
  entry_.signal_changed().connect([this] {
    warnai();
    if (diam_) return;
    if (!diketik_) {
      diketik_ = true;
      mulai_.emit();
    }
    berubah_.emit();
  });
  entry_.signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        diketik_ = false;
        return false;
      },
      false);
}

void IsianEntry::tandai(const std::string& pesan) {
  tanda_ = pesan;
  warnai();
}

std::string IsianEntry::salah() const {
  if (std::string e = periksa(); !e.empty()) return e;
  return tanda_.empty() ? "" : "Isian \"" + caption() + "\" ditolak: " + tanda_;
}

void IsianEntry::warnai() {
  const std::string e = salah();
  if (e == merah_) return;
  merah_ = e;
  auto ctx = entry_.get_style_context();
  if (e.empty())
    ctx->remove_class("error");
  else
    ctx->add_class("error");
  entry_.set_tooltip_text(e);
}

std::string isian_ditolak(const Gtk::Widget& akar) {
  if (!akar.get_visible()) return "";
  if (auto* f = dynamic_cast<const IsianEntry*>(&akar)) return f->salah();
  auto* c = dynamic_cast<const Gtk::Container*>(&akar);
  if (!c) return "";
  for (const Gtk::Widget* w : c->get_children())
    if (std::string e = isian_ditolak(*w); !e.empty()) return e;
  return "";
}

// ---- KetikAngka ---------------------------------------------------------------------------------

KetikAngka::KetikAngka(Gtk::Entry& entry, std::function<void(const std::string&)> tulis)
    : entry_(entry), tulis_(std::move(tulis)) {
  entry.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  // Every other character is dropped as it is typed or pasted; the allowed ones of the same
  // insertion stay.
  entry.signal_insert_text().connect(
      [this](const Glib::ustring& text, int*) {
        Glib::ustring kept;
        for (gunichar c : text)
          if (karakter_angka(c)) kept += c;
        if (tanpa_ribuan(kept) != kept) tanda_sendiri_ = false;  // a thousands mark typed
        if (kept.size() == text.size()) return;
        entry_.signal_insert_text().emission_stop();
        if (kept.empty()) return;
        int pos = entry_.get_position();
        entry_.insert_text(kept, static_cast<int>(kept.bytes()), pos);
        entry_.set_position(pos);
      },
      false);
}

std::string KetikAngka::teks() const {
  const std::string t = entry_.get_text();
  return ribuan_ && tanda_sendiri_ ? tanpa_ribuan(t) : t;
}

void KetikAngka::kelompokkan() {
  if (!ribuan_) return;
  const std::string f = kelompokkan_ribuan(teks());
  if (f != entry_.get_text()) {
    tulis_(f);
    // after the keystroke has placed its cursor
    Glib::signal_idle().connect_once(sigc::track_obj([&e = entry_] { e.set_position(-1); }, entry_));
  }
  tanda_sendiri_ = true;
}

bool IsianEntry::diklik() {
  entry_.grab_focus_without_selecting();
  entry_.set_position(-1);
  return false;
}

void IsianEntry::tampilkan(const std::string& teks) {
  diketik_ = false;
  tulis_ulang(teks);
}

void IsianEntry::tulis_ulang(const std::string& teks) {
  diam_ = true;
  entry_.set_text(teks);
  diam_ = false;
  warnai();
}

void IsianEntry::ke_berikut() {
  if (berikut_) berikut_->grab_focus();
}

// ---- IsianTeks ----------------------------------------------------------------------------------

IsianTeks::IsianTeks(const std::string& caption) : IsianEntry(caption) {}

// ---- IsianAngka ---------------------------------------------------------------------------------

IsianAngka::IsianAngka(const std::string& caption)
    : IsianEntry(caption), ketik_(entry(), [this](const std::string& t) { tulis_ulang(t); }) {
  entry().signal_changed().connect([this] {
    if (!diam() && bacaan().nilai) ketik_.kelompokkan();
  });
}

void IsianAngka::set_nilai(double x) {
  tampilkan(double_to_string_formatted(x));
  ketik_.ditulis();
}

std::string IsianAngka::periksa() const { return bacaan().salah; }

// ---- IsianTanggal -------------------------------------------------------------------------------

IsianTanggal::IsianTanggal(const std::string& caption) : IsianEntry(caption) {
  entry().signal_activate().connect([this] { ke_berikut(); });
  entry().add_events(Gdk::BUTTON_PRESS_MASK);
  entry().signal_button_press_event().connect(
      [this](GdkEventButton* e) {
        return e->button == 1 && diklik();
      },
      false);
}

IsianTanggal::~IsianTanggal() = default;

bool IsianTanggal::diklik() {
  // The picker takes the keyboard: no field of the form keeps it meanwhile.
  if (auto* w = dynamic_cast<Gtk::Window*>(get_toplevel())) w->unset_focus();
  picker_ = std::make_unique<Gtk::Popover>(entry());
  auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* cal = kalender_ = Gtk::make_managed<Gtk::Calendar>();
  if (const auto awal = tanggal_awal_picker(teks())) {
    cal->select_month(static_cast<guint>(awal->bulan - 1), static_cast<guint>(awal->tahun));
    cal->select_day(static_cast<guint>(awal->hari));
  }
  auto* ok = Gtk::make_managed<Gtk::Button>("OK");
  cal->signal_day_selected_double_click().connect([this] { pilih(); });
  ok->signal_clicked().connect([this] { pilih(); });
  kotak->pack_start(*cal, false, false);
  kotak->pack_start(*ok, false, false);
  kotak->set_border_width(6);
  picker_->add(*kotak);
  // A closed picker goes at once: one kept until the field is torn down would outlive the window
  // it hangs on.
  Gtk::Popover* ini = picker_.get();
  picker_->signal_closed().connect([this, ini] {
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this, ini] {
          if (picker_.get() == ini) picker_.reset();
        },
        *this));
  });
  picker_->show_all();
  picker_->popup();
  return true;
}

void IsianTanggal::pilih() {
  guint y = 0, m = 0, d = 0;
  kalender_->get_date(y, m, d);
  entry().set_text(tanggal_dipilih(y, m + 1, d));  // the user's choice: signal_berubah
  picker_->popdown();
  ke_berikut();
}

// ---- suggestion lists ------------------------------------------------------------------------

namespace {

// A press outside the popup while it holds the pointer: the popup closes (the entry of the list
// loses the focus to the widget clicked) and the press is handed to that widget as it came.
gboolean klik_di_luar_saran(GtkWidget* popup, GdkEvent* event, gpointer) {
  if (event->type != GDK_BUTTON_PRESS || !gtk_widget_get_mapped(popup)) return FALSE;
  GtkWidget* target = gtk_get_event_widget(event);
  if (!target || target == popup || gtk_widget_is_ancestor(target, popup)) return FALSE;  // a choice in the list
  GtkWidget* entry = gtk_window_get_attached_to(GTK_WINDOW(popup));
  if (!entry || gtk_widget_get_toplevel(target) != gtk_widget_get_toplevel(entry)) return FALSE;
  // the focusable widget clicked, or the nearest one around it; a click on a field's caption or
  // margin lands on the field's own box, which hands the focus to its input
  GtkWidget* fokus = target;
  while (fokus && !gtk_widget_get_can_focus(fokus)) {
    auto* isian = dynamic_cast<IsianForm*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(fokus)));
    if (isian && isian->input().is_sensitive() && isian->input().get_can_focus()) {
      fokus = isian->input().gobj();
      break;
    }
    fokus = gtk_widget_get_parent(fokus);
  }
  if (!fokus || fokus == entry) return FALSE;
  gtk_widget_grab_focus(fokus);  // the entry's focus-out closes its list and lets go of the pointer
  if (gtk_widget_get_mapped(popup)) return FALSE;
  GdkEvent* lagi = gdk_event_copy(event);
  gtk_main_do_event(lagi);
  gdk_event_free(lagi);
  return TRUE;
}

}  // namespace

void klik_lewat_saran(Gtk::Entry& entry) {
  // the completion's popup is a window of its own, attached to the entry
  GList* semua = gtk_window_list_toplevels();
  for (GList* it = semua; it; it = it->next) {
    GtkWindow* w = GTK_WINDOW(it->data);
    if (gtk_window_get_attached_to(w) != GTK_WIDGET(entry.gobj()) || g_object_get_data(G_OBJECT(w), "klik-lewat"))
      continue;
    g_object_set_data(G_OBJECT(w), "klik-lewat", GINT_TO_POINTER(1));
    g_signal_connect(w, "event", G_CALLBACK(klik_di_luar_saran), nullptr);
  }
  g_list_free(semua);
}

// ---- IsianLookup --------------------------------------------------------------------------------

IsianLookup::IsianLookup(const std::string& caption, DaftarLookup daftar)
    : IsianEntry(caption), daftar_(std::move(daftar)) {
  auto& k = kolom_opsi();
  auto& e = entry();
  opsi_ = Gtk::ListStore::create(k);
  auto completion = Gtk::EntryCompletion::create();
  completion->set_model(opsi_);
  completion->set_text_column(k.nama);
  completion->set_minimum_key_length(0);
  // the options are already the matches of the typed text
  completion->set_match_func([](const Glib::ustring&, const Gtk::TreeModel::const_iterator&) { return true; });
  completion->signal_match_selected().connect(
      [this, &k](const Gtk::TreeModel::iterator& it) {
        tampilkan(Glib::ustring((*it)[k.nama]));
        entry().set_position(-1);
        nilai_ = Glib::ustring((*it)[k.kode]);
        berubah_.emit();
        return true;
      },
      false);
  e.set_completion(completion);
  klik_lewat_saran(e);
  e.signal_changed().connect([this] {
    if (diam()) return;
    nilai_ = teks();  // typing sets the value to the text
    isi_opsi();
  });
  e.signal_focus_in_event().connect([this](GdkEventFocus*) {
    isi_opsi();
    return false;
  });
  e.signal_focus_out_event().connect([this](GdkEventFocus*) {
    lepas_fokus();
    return false;
  });
  e.signal_activate().connect([this] {
    nilai_ = teks();
    ke_berikut();
  });
}

void IsianLookup::isi_opsi() {
  // Filled while detached and then handed over in one piece: the completion and its list then
  // see one change instead of one per option, which keeps a key quick with thousands of options.
  const auto& k = kolom_opsi();
  auto baru = Gtk::ListStore::create(k);
  for (const auto& e : opsi_lookup(daftar_, teks())) {
    auto row = *baru->append();
    row[k.nama] = e.nama;
    row[k.kode] = e.kode;
  }
  opsi_ = baru;
  entry().get_completion()->set_model(opsi_);
}

void IsianLookup::lepas_fokus() {
  const auto hit = cocokkan_lookup(daftar_.semua ? daftar_.semua() : std::vector<EntriLookup>{}, teks());
  const std::string sebelum = nilai();
  if (hit) {
    tampilkan(hit->nama);  // the list's own spelling
    entry().select_region(0, 0);
    nilai_ = hit->kode;
  }
  if (tidak_ada_ != !hit) {
    tidak_ada_ = !hit;
    warnai();
  }
  if (nilai() != sebelum) berubah_.emit();
}

void IsianLookup::set_nilai(const std::string& kode) {
  nilai_ = kode;
  std::string shown = kode;
  if (!daftar_.nilai_teks) {
    const auto all = daftar_.semua ? daftar_.semua() : std::vector<EntriLookup>{};
    auto it = std::find_if(all.begin(), all.end(), [&](const EntriLookup& e) { return e.kode == kode; });
    tidak_ada_ = it == all.end();
    if (!tidak_ada_) shown = it->nama;
  }
  tampilkan(shown);
  warnai();
}

void IsianLookup::warnai() {
  if (tidak_ada_) {
    const Argb c = daftar_.baru_boleh ? kBiru : Red();
    entry().override_color(Gdk::RGBA(c.css()));
  } else {
    entry().unset_color();
  }
}

// ---- IsianPilihan -------------------------------------------------------------------------------

IsianPilihan::IsianPilihan(const std::string& caption) : IsianForm(caption) {
  pasang(combo_);
  combo_.signal_changed().connect([this] {
    if (!diam_) berubah_.emit();
  });
}

void IsianPilihan::set_nilai(const std::string& id) {
  diam_ = true;
  if (!combo_.set_active_id(id)) combo_.set_active(-1);
  diam_ = false;
}

bool IsianPilihan::diklik() {
  combo_.popup();
  return true;
}
