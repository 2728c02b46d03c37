/*
 * Builds the floating editor panel, lays it over the opener's window and carries keys, drags and
 * saves between the user and the derived editor. A drag writes the position into the notifier,
 * whose signal brings control back here to refresh the save button and place the window again.
 * Both save paths share one in-progress flag, and their callbacks go through the editor's lifetime
 * so that they do nothing once it has ended. To decide whether leaving needs a question, the
 * fields are flattened into a string before the user's first input and compared with a fresh one
 * later.
 */
#include "global/floating_editor_view.h"
#include "core/catat.h"
#include "core/extensions.h"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/settings.h>

#include <gtk/gtk.h>

#include <cmath>

#include "global/color_constants.h"
#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"

namespace {

// Private-use code points: they show the intended picture only in the icon font, or in the symbol
// font set as its fallback.
constexpr unsigned kArrowBack = 0xE5C4;
constexpr unsigned kCheckCircle = 0xE86C;
constexpr unsigned kFullscreen = 0xE5D0;
constexpr unsigned kFullscreenExit = 0xE5D1;

}  // namespace

// The notifier must not be null, since notifier_ is bound to what notifier_owned_ holds. That
// works because notifier_owned_ is declared, and so initialised, first.
FloatingEditor::FloatingEditor(Gtk::Widget& opener, std::unique_ptr<EditorChangeNotifier> notifier, Opsi opsi)
    : Modal<bool>(opener, false), notifier_owned_(std::move(notifier)), notifier_(*notifier_owned_), opsi_(opsi) {
  // The opener's window can outlive this editor, so track_obj ties the handler to the editor and
  // drops it on destruction. Without that, a later resize would call into a deleted object.
  if (auto* parent = induk())
    parent->signal_size_allocate().connect(sigc::track_obj([this](Gtk::Allocation&) { tata_letak(); }, *this));

  const bool light = currentTheme() == "light";
  gaya(*this, "background-color: " + secondaryColor2().css() + ";");
  panel_.set_border_width(light ? 0 : 10);

  // Title bar: back arrow (never takes the focus), title, maximise, "Simpan".
  kembali_.set_relief(Gtk::RELIEF_NONE);
  kembali_.set_can_focus(false);
  kembali_.set_name("kembali");
  kembali_.add(*ikon("Material Icons", kArrowBack, 16, white()));  // black 54 % on the light theme's white
  kembali_.signal_clicked().connect([this] { keluar_tanya(); });
  judulbar_.pack_start(kembali_, false, false);
  judul_.set_xalign(0);
  judul_.get_style_context()->add_class("dialog-title");
  judulbar_.pack_start(judul_, true, true);
  if (opsi_.bisa_maksimal) {
    maksimal_.set_relief(Gtk::RELIEF_NONE);
    maksimal_.set_can_focus(false);
    maksimal_.set_name("maksimal");
    maksimal_.add(*ikon("Material Icons", kFullscreen, 16, white()));
    maksimal_.set_tooltip_text("Maximize");
    maksimal_.signal_clicked().connect([this] {
      maksimal_aktif_ = !maksimal_aktif_;
      maksimal_.set_tooltip_text(maksimal_aktif_ ? "Restore" : "Maximize");
      ganti_isi(maksimal_, *ikon("Material Icons", maksimal_aktif_ ? kFullscreenExit : kFullscreen, 16, white()));
      tata_letak();
    });
    judulbar_.pack_start(maksimal_, false, false);
  }
  simpan_.set_name("simpan");
  simpan_.get_style_context()->add_class("primary");
  gaya(simpan_, "border-radius: 16px; padding: 2px 14px;");
  simpan_ikon_ = themedIcon(kCheckCircle, 13, "");  // in the button's text colour
  simpan_spinner_.set_size_request(15, 15);
  simpan_isi_.pack_start(*simpan_ikon_, false, false);
  simpan_isi_.pack_start(simpan_spinner_, false, false);
  auto* caption = Gtk::make_managed<Gtk::Label>("Simpan");
  simpan_isi_.pack_start(*caption, false, false);
  simpan_.add(simpan_isi_);
  simpan_.signal_clicked().connect([this] { simpan(); });
  judulbar_.pack_start(simpan_, false, false);
  judulbar_.set_margin_bottom(6);

  panel_.pack_start(judulbar_, false, false);
  panel_.pack_start(body_, true, true);
  seret_.add(panel_);
  // A Gtk::Box has no window of its own to receive button events, hence the event box around the
  // panel. The motion mask asks for movement only while the primary button is held.
  seret_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);

  // A vertical drag anywhere on the panel (not on a control that takes the press) moves it.
  seret_.signal_button_press_event().connect([this](GdkEventButton* e) {
    // While maximised, tata_letak ignores the notifier's position, so a drag is not started at
    // all.
    if (e->button != 1 || maksimal_aktif_) return false;
    ditekan_ = true;
    diseret_ = false;
    x0_ = e->x_root;
    y0_ = e->y_root;
    return true;
  });
  seret_.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    if (!ditekan_) return false;
    int px0 = 0, py0 = 0;
    if (induk()) induk()->get_position(px0, py0);
    if (!diseret_) {
      int threshold = 8;
      if (auto s = Gtk::Settings::get_default()) threshold = s->property_gtk_dnd_drag_threshold();
      // Only vertical travel counts. With a threshold of 8, a press at y 300 is still a click at
      // 308 and becomes a drag at 309.
      if (std::fabs(e->y_root - y0_) <= threshold) return true;
      diseret_ = true;
      // The drag starts from the press point, not from where the threshold was crossed, so the
      // offset belongs to the spot the user took hold of. Subtracting the opener's position turns
      // screen coordinates into the window coordinates the notifier works in.
      notifier_.drag_mulai(x0_ - px0, y0_ - py0, margin());
    }
    notifier_.drag_geser(e->x_root - px0, e->y_root - py0);
    return true;
  });
  seret_.signal_button_release_event().connect([this](GdkEventButton*) {
    ditekan_ = diseret_ = false;
    return false;
  });
  add(seret_);

  // The fields' state is taken before the first click acts on them.
  klik_ = Gtk::GestureMultiPress::create(*this);
  // Button 0 means any button, so a right or middle click also takes the state.
  klik_->set_button(0);
  // In the capture phase the gesture sees the press before the child widgets do. In a later phase,
  // a control that takes the press could keep it from getting here.
  klik_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  klik_->signal_pressed().connect([this](int, double, double) { catat_awal(); });

  notifier_.signal_changed().connect(sigc::track_obj(
      [this] {
        perbarui_tombol();
        tata_letak();
      },
      *this));
}

FloatingEditor::~FloatingEditor() = default;

void FloatingEditor::set_judul(const std::string& judul) {
  set_title(judul);
  judul_.set_markup(markup(judul, white(), 14, true));
}

void FloatingEditor::set_judul_widget(Gtk::Widget& w) {
  // tampilkan calls show_all, which would bring the hidden title back without this.
  judul_.set_no_show_all(true);
  judul_.hide();
  judulbar_.pack_start(w, true, true);
  // Position 0 is the back arrow and 1 the hidden title, so 2 puts the widget ahead of the
  // maximise and save buttons.
  judulbar_.reorder_child(w, 2);
}

// Worked out from the opener's current height on each call, so it follows a resize; the same value
// serves all four sides. Without an opener window the height counts as 0.
double FloatingEditor::margin() const {
  const double h = induk() ? induk()->get_height() : 0;
  return opsi_.margin_lebar ? jumlah_border(h) : jumlah_border_supplier(h);
}

void FloatingEditor::tampilkan() {
  show_all();
  // show_all has just shown both the icon and the spinner; this hides the one that does not apply.
  perbarui_tombol();
  tata_letak();
  present();
}

void FloatingEditor::perbarui_tombol() {
  simpan_ikon_->set_visible(!notifier_.isloading);
  simpan_spinner_.set_visible(notifier_.isloading);
  if (notifier_.isloading)
    simpan_spinner_.start();
  else
    simpan_spinner_.stop();
}

void FloatingEditor::tata_letak() {
  if (!induk()) return;
  int px0 = 0, py0 = 0, w = 0, h = 0;
  induk()->get_position(px0, py0);
  induk()->get_size(w, h);
  double x = 0, y = 0, lebar = w, tinggi = h;
  // The margin shrinks the panel but a drag only shifts it: in a 1000 by 700 window with margin 20
  // the panel is 960 by 660 at (20, 20), and with left at 50 it keeps that size at x 50.
  // Maximising leaves the stored position alone, so restoring returns to it.
  if (!maksimal_aktif_) {
    const double m = margin();
    x = notifier_.shown_left(m);
    y = notifier_.shown_top(m);
    lebar = w - 2 * m;
    tinggi = h - 2 * m;
  }
  // In a very small window the margins can exceed the space, for example 30 - 2 * 20 = -10, and
  // GTK accepts only positive sizes for a resize.
  const int iw = std::max(1, static_cast<int>(std::lround(lebar)));
  const int ih = std::max(1, static_cast<int>(std::lround(tinggi)));
  // The size request is also the window's minimum, so it has to change together with the resize.
  // One left from a larger layout would keep the window from shrinking.
  set_size_request(iw, ih);
  resize(iw, ih);
  move(px0 + static_cast<int>(std::lround(x)), py0 + static_cast<int>(std::lround(y)));
}

void FloatingEditor::dialog_sukses(bool baru, std::function<void()> lagi) {
  // dismissed without a button, the dialog leaves the editor open (the save stays done)
  if (!baru) {
    keluarkanpesan_ok(*this, "Sukses", "Edit data sukses", lifetime_.guard([this] { keluar_form(); }));
    return;
  }
  keluarkanpertanyaan(*this, "Sukses", "Penyimpanan data sukses, Tambah data lagi??",
                      lifetime_.guard([this, lagi = std::move(lagi)](Jawaban j) {
                        if (j == Jawaban::no) keluar_form();
                        if (j == Jawaban::yes) lagi();
                      }));
}

void FloatingEditor::kirim_simpan(const EditorSender& sender, const std::string& batch, bool sibuk,
                                  std::function<void()> berhasil) {
  // Both overloads share this flag. A call that comes while it is set is dropped: neither its
  // batch nor its callbacks are kept for later.
  if (menyimpan_) return;
  menyimpan_ = true;
  if (sibuk) notifier_.set_isloading(true);
  sender(batch, true, lifetime_.guard([this, sibuk, berhasil = std::move(berhasil)](const Reply& reply) {
    // The flags are cleared before the outcome is handled, so a callback may start another save at
    // once. The success callback runs last, as it may close the editor.
    menyimpan_ = false;
    if (sibuk) notifier_.set_isloading(false);
    if (!reply.ok) {
      keluarkanpesan(*this, "Error", reply.text);
      return;
    }
    berhasil();
  }));
}

void FloatingEditor::kirim_simpan(const EditorSender& sender, sql::Batch batch, bool sibuk,
                                  std::function<void()> berhasil, std::function<void(const std::string&)> gagal) {
  if (menyimpan_) return;
  menyimpan_ = true;
  if (sibuk) notifier_.set_isloading(true);
  // the reads that tell a refusal answer nothing once the editor is gone; the save's own answer
  // tells whether its outcome is unknown
  EditorSender kirim = [this, sender](const std::string& q, bool execute, ServerReply done) {
    sender(q, execute, lifetime_.guard([this, execute, done = std::move(done)](const Reply& r) {
      // Set before done runs, so whatever done leads to already sees the new value.
      if (execute) jawaban_hilang_ = r.hilang;
      done(r);
    }));
  };
  sidik::kirim_batch(kirim, std::move(batch),
                          lifetime_.guard([this, sibuk, berhasil = std::move(berhasil),
                                           gagal = std::move(gagal)](const std::string& pesan) {
                            menyimpan_ = false;
                            if (sibuk) notifier_.set_isloading(false);
                            // An empty message means success. On a refusal the flags are already
                            // cleared and the fields untouched, so the user can correct them and
                            // save again.
                            if (!pesan.empty() && gagal) return gagal(pesan);
                            if (!pesan.empty()) return keluarkanpesan(*this, "Error", pesan);
                            berhasil();
                          }));
}

// The returned box belongs to the scroller, which belongs to the body. Each call packs another
// scroller, so a form calls it once.
Gtk::Box& FloatingEditor::badan_form(int gap) {
  const bool light = currentTheme() == "light";
  auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  isi->set_margin_start(15);
  isi->set_margin_end(15);
  isi->set_margin_top(light ? 0 : 15);
  isi->set_margin_bottom(light ? 0 : 15);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without horizontal scrolling, the form's minimum width becomes a minimum for the panel too.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*isi);
  body_.pack_start(*scroll, true, true);
  return *isi;
}

// Returns true when the key was acted on. Modifiers are not looked at, so Shift+F8 saves as well;
// a key without a name gives an empty label and matches nothing.
bool FloatingEditor::tombol(GdkEventKey* event) {
  const char* name = gdk_keyval_name(event->keyval);
  std::string label = name ? name : "";
  if (opsi_.cetak_tombol) catat::jejak(label);
  label = huruf_kecil(label);
  if (label == "escape") {
    keluar_tanya();
    return true;
  }
  if (label == "f8") {
    simpan();
    return true;
  }
  return false;
}

namespace {

// Appends one tagged, terminated piece per input widget, depth first: an entry "A1" followed by a
// ticked check button gives e:A1, the separator, b:1, the separator. Check and radio buttons count
// as toggle buttons. Other widgets add nothing themselves, but their children are still visited.
void sidik_dari(GtkWidget* w, std::string& out) {
  if (GTK_IS_ENTRY(w)) {
    out += "e:";
    out += gtk_entry_get_text(GTK_ENTRY(w));
    out += '\x1f';
  } else if (GTK_IS_TEXT_VIEW(w)) {
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w));
    GtkTextIter a, z;
    gtk_text_buffer_get_bounds(b, &a, &z);
    gchar* t = gtk_text_buffer_get_text(b, &a, &z, FALSE);
    out += "t:";
    out += t ? t : "";
    out += '\x1f';
    // The buffer hands out a newly allocated string, which is ours to free once copied.
    g_free(t);
  } else if (GTK_IS_TOGGLE_BUTTON(w)) {
    out += gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w)) ? "b:1\x1f" : "b:0\x1f";
  } else if (GTK_IS_SWITCH(w)) {
    out += gtk_switch_get_active(GTK_SWITCH(w)) ? "s:1\x1f" : "s:0\x1f";
  } else if (GTK_IS_COMBO_BOX(w)) {
    out += "c:" + std::to_string(gtk_combo_box_get_active(GTK_COMBO_BOX(w)));
    const gchar* id = gtk_combo_box_get_active_id(GTK_COMBO_BOX(w));
    out += id ? id : "";
    out += '\x1f';
  }
  // a combo box's own entry is reached through the container walk below
  if (GTK_IS_CONTAINER(w))
    gtk_container_forall(
        GTK_CONTAINER(w), [](GtkWidget* anak, gpointer data) { sidik_dari(anak, *static_cast<std::string*>(data)); },
        &out);
}

}  // namespace

// The string is only compared, so the order of the walk matters but the format does not. Adding or
// removing an input widget after the baseline counts as a change, while a widget placed in the
// title bar is outside the body and is not covered.
std::string FloatingEditor::sidik() {
  std::string out = sidik_lain();
  sidik_dari(GTK_WIDGET(body_.gobj()), out);
  return out;
}

void FloatingEditor::catat_awal() {
  // The first state stays the baseline through later input until it is reset or replaced; input
  // while the leave question is open does not set one.
  if (sidik_awal_ || bertanya_) return;
  sidik_awal_ = sidik();
}

void FloatingEditor::isian_dimuat() { sidik_awal_ = sidik(); }

bool FloatingEditor::isian_utuh() { return !sidik_awal_ || *sidik_awal_ == sidik(); }

void FloatingEditor::keluar_tanya() {
  if (bertanya_) return;
  // With a save or load under way there is no question and keluar_form runs directly. The costly
  // walk over the widgets comes last, so it is skipped when an earlier condition already decides.
  const bool berubah = !menyimpan_ && !notifier_.isloading && !sedang_menyimpan() && sidik_awal_ &&
                       *sidik_awal_ != sidik();
  if (!berubah) return keluar_form();
  // Keeps a second Escape from opening a second question. The answer clears it, so after choosing
  // to stay the user can be asked again.
  bertanya_ = true;
  tanya_keluar(*this, pesan_keluar(), lifetime_.guard([this](bool keluar) {
                 bertanya_ = false;
                 if (keluar) keluar_form();
               }));
}

bool FloatingEditor::on_key_press_event(GdkEventKey* event) {
  // Must come before any handling of the key, or the first typed character would already be part
  // of the baseline.
  catat_awal();
  if (!opsi_.tombol_dilepas) {
    if (tombol(event)) return true;
    return Gtk::Window::on_key_press_event(event);
  }
  // A release acts only for a press this form received and no control in it took: the Escape
  // that closes a message dialog, the date picker or a list of options is not the form's.
  const bool diambil = Gtk::Window::on_key_press_event(event);
  // An F8 press that no control takes is remembered, and its release then saves. Another press
  // before that release replaces it, and the F8 release then does nothing.
  tombol_ditekan_ = diambil ? 0 : event->keyval;
  return diambil;
}

bool FloatingEditor::on_key_release_event(GdkEventKey* event) {
  if (opsi_.tombol_dilepas) {
    const bool milik_form = event->keyval == tombol_ditekan_;
    // Any release clears the remembered key, and it happens before tombol, which may leave the
    // editor.
    tombol_ditekan_ = 0;
    if (milik_form && tombol(event)) return true;
  }
  return Gtk::Window::on_key_release_event(event);
}

// Each proportion becomes a span of equal columns. For proportions 2 and 1 with gap 10 in a width
// of 320, three columns of 100 result: the first widget gets 210, as its span includes a gap, and
// the second 100. Proportions must be at least 1, and the caller has to put the managed grid in a
// container.
Gtk::Grid* baris_proporsi(const std::vector<std::pair<Gtk::Widget*, int>>& isi, int gap) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(gap);
  int kolom = 0;
  for (const auto& [w, n] : isi) {
    w->set_valign(Gtk::ALIGN_START);
    grid->attach(*w, kolom, 0, n, 1);
    kolom += n;
  }
  return grid;
}

void enter_berurutan(const std::vector<Gtk::Entry*>& urutan) {
  // Written as i + 1 so that an empty list does not wrap the unsigned size. The last field gets no
  // handler.
  for (size_t i = 0; i + 1 < urutan.size(); ++i) {
    urutan[i]->signal_activate().connect([urutan, i] {
      for (size_t j = i + 1; j < urutan.size(); ++j) {
        // Checked when Enter is pressed, so fields locked later are skipped too: with the second
        // of three locked, the first leads to the third. If none is left, the focus stays. The
        // handlers hold plain pointers, so the listed entries must live as long as the earlier
        // ones can be activated.
        if (!urutan[j]->is_sensitive()) continue;  // a field locked while editing
        urutan[j]->grab_focus();
        return;
      }
    });
  }
}
