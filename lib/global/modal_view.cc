#include "global/modal_view.h"

#include <utility>

#include <glibmm/main.h>

ModalDasar::ModalDasar(Gtk::Widget& opener) : opener_(&opener) {
  set_modal(true);
  set_decorated(false);
  set_skip_taskbar_hint(true);
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  if (auto* parent = dynamic_cast<Gtk::Window*>(opener.get_toplevel()); parent && parent->get_is_toplevel()) {
    induk_ = parent;
    set_transient_for(*parent);
    // tracked by this modal: the handler goes with it
    parent->signal_hide().connect(sigc::mem_fun(*this, &ModalDasar::tutup_tanpa_hasil));
    if (parent != opener_) parent->add_destroy_notify_callback(this, &ModalDasar::induk_dihancurkan);
  }
  opener.add_destroy_notify_callback(this, &ModalDasar::opener_dihancurkan);
}

ModalDasar::~ModalDasar() { lepas(); }

void ModalDasar::lepas() {
  if (induk_ && induk_ != opener_) induk_->remove_destroy_notify_callback(this);
  if (opener_) opener_->remove_destroy_notify_callback(this);
  induk_ = nullptr;
  opener_ = nullptr;
}

void* ModalDasar::opener_dihancurkan(void* self) {
  auto* modal = static_cast<ModalDasar*>(self);
  if (modal->opener_ == modal->induk_) modal->induk_ = nullptr;
  modal->opener_ = nullptr;
  modal->opener_hilang_ = true;
  modal->tutup_tanpa_hasil();
  return nullptr;
}

void* ModalDasar::induk_dihancurkan(void* self) {
  // the opener stands in that window and goes with it: nobody to call back either
  auto* modal = static_cast<ModalDasar*>(self);
  modal->induk_ = nullptr;
  modal->opener_hilang_ = true;
  modal->tutup_tanpa_hasil();
  return nullptr;
}

void ModalDasar::tampilkan() { show_all(); }

void ModalDasar::tutup_lalu(std::function<void()> kirim) {
  ditutup_ = true;
  sembunyikan([this, kirim = std::move(kirim)] {
    hide();
    // The window lets go of its focus and default widgets now: the derived modal's member widgets
    // go before the window itself, and the window's own teardown would otherwise touch them.
    unset_focus();
    unset_default();
    lepas();
    Glib::signal_idle().connect_once([this] { delete this; });
    kirim();
  });
}

bool ModalDasar::on_delete_event(GdkEventAny*) {
  tutup_tanpa_hasil();
  return true;
}

bool ModalDasar::on_key_press_event(GdkEventKey* event) {
  ditekan_ = event->keyval;
  return Gtk::Window::on_key_press_event(event);
}

bool ModalDasar::tombol_sendiri(const GdkEventKey* release) { return std::exchange(ditekan_, 0) == release->keyval; }
