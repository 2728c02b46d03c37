/*
 * Builds one modal dialog class and wraps it in functions that differ in captions, focused button
 * and how the answer is passed on. Each wrapper allocates the dialog with new and opens it at
 * once; the base class deletes it after closing, so no caller keeps a pointer. Buttons, Escape and
 * outside clicks all end in close(), which lets only the first answer through. If the context
 * widget is destroyed first, the dialog closes and no completion runs.
 */
#include "global/keluarkanpesan_view.h"

#include <gtkmm.h>

#include <vector>

#include "global/modal_view.h"

namespace {

// A modal box over the context's window (see global/modal_view.h).
class PesanDialog : public Modal<Jawaban> {
 public:
  // `buttons` must hold at least one entry, because tampilkan() uses the focus button without a
  // null check. Captions are laid out in the order given.
  PesanDialog(Gtk::Widget& context, const std::string& title, const std::string& message,
              const std::vector<std::pair<std::string, Jawaban>>& buttons, bool closeOnOutsideClick,
              Jawaban fokus = Jawaban::yes)
      : Modal<Jawaban>(context, Jawaban::none), closeOnOutsideClick_(closeOnOutsideClick) {
    set_resizable(false);
    set_title(title);
    set_position(induk() ? Gtk::WIN_POS_CENTER_ON_PARENT : Gtk::WIN_POS_CENTER);

    get_style_context()->add_class("dialog-box");
    body_.set_border_width(24);
    body_.set_size_request(320, -1);
    titleLabel_.set_text(title);
    titleLabel_.get_style_context()->add_class("dialog-title");
    titleLabel_.set_xalign(0);
    titleLabel_.set_line_wrap(true);
    titleLabel_.set_max_width_chars(50);
    body_.pack_start(titleLabel_, false, false);
    if (!message.empty()) {
      messageLabel_.set_text(message);
      messageLabel_.set_xalign(0);
      messageLabel_.set_line_wrap(true);
      messageLabel_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);  // long gateway replies too
      messageLabel_.set_max_width_chars(60);
      body_.pack_start(messageLabel_, false, false);
    }
    actions_.set_halign(Gtk::ALIGN_END);
    actions_.set_margin_top(8);
    for (const auto& [caption, answer] : buttons) {
      auto* b = Gtk::make_managed<Gtk::Button>(caption);
      b->signal_clicked().connect([this, a = answer] { close(a); });
      actions_.pack_start(*b, false, false);
      // The first button is taken as a fallback, then replaced by one whose answer equals `fokus`.
      // With Yes, No and `fokus` no, the pointer is set to Yes and then moves to No.
      if (!focusButton_ || answer == fokus) focusButton_ = b;
    }
    body_.pack_start(actions_, false, false);
    add(body_);
    add_events(Gdk::BUTTON_PRESS_MASK);
  }

 protected:
  // Called by open(), once the buttons are packed into the window. A widget must be able to be the
  // default before grab_default() accepts it, so the order of these calls matters.
  void tampilkan() override {
    show_all();
    focusButton_->set_can_default(true);
    focusButton_->grab_default();
    focusButton_->grab_focus();
  }

  bool on_key_press_event(GdkEventKey* event) override {
    if (event->keyval == GDK_KEY_Escape) {
      close(Jawaban::none);
      return true;
    }
    return Gtk::Window::on_key_press_event(event);
  }

  // While the dialog holds the modal grab, presses on the other windows of the program are
  // handed to it; those that did not happen in one of its own windows are clicks outside.
  bool on_button_press_event(GdkEventButton* event) override {
    // The event may come from a child window such as a button's, so its toplevel is compared. A
    // press inside the dialog thus resolves to the dialog itself and goes on to the normal
    // handling.
    if (closeOnOutsideClick_ && event->window && get_window() &&
        gdk_window_get_toplevel(event->window) != get_window()->gobj()) {
      close(Jawaban::none);
      return true;
    }
    return Gtk::Window::on_button_press_event(event);
  }

 private:
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label titleLabel_, messageLabel_;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  // Not owned: it points at one of the managed buttons held by `actions_`.
  Gtk::Button* focusButton_ = nullptr;
  bool closeOnOutsideClick_;
};

}  // namespace

void keluarkanpesan(Gtk::Widget& context, const std::string& title, const std::string& message,
                    std::function<void()> onClosed) {
  (new PesanDialog(context, title, message, {{"OK", Jawaban::yes}}, true))
      ->open([onClosed = std::move(onClosed)](Jawaban) {
        if (onClosed) onClosed();
      });
}

void keluarkanpesan_ok(Gtk::Widget& context, const std::string& title, const std::string& message,
                       std::function<void()> onOk) {
  (new PesanDialog(context, title, message, {{"OK", Jawaban::yes}}, true))
      ->open([onOk = std::move(onOk)](Jawaban j) {
        // The answer is also none when the window below hides, so `onOk` does not run then either.
        if (j == Jawaban::yes && onOk) onOk();
      });
}

void keluarkanpertanyaan(Gtk::Widget& context, const std::string& title,
                         const std::string& message, std::function<void(Jawaban)> onAnswer,
                         bool closeOnOutsideClick, const std::pair<std::string, std::string>& tombol) {
  (new PesanDialog(context, title, message, {{tombol.first, Jawaban::yes}, {tombol.second, Jawaban::no}},
                   closeOnOutsideClick))
      ->open(std::move(onAnswer));
}

// `onAnswer` must be callable, since the wrapper invokes it unchecked.
void tanya_keluar(Gtk::Widget& context, const std::string& message, std::function<void(bool keluar)> onAnswer) {
  (new PesanDialog(context, "Confirm", message, {{"Yes", Jawaban::yes}, {"No", Jawaban::no}}, true, Jawaban::no))
      ->open([onAnswer = std::move(onAnswer)](Jawaban j) { onAnswer(j == Jawaban::yes); });
}

std::string pesan_keluar(const std::string& nama) {
  // With "Supplier" the text starts "Keluar dari form Supplier?"; the space belongs to the name,
  // so without one the question mark follows "form" directly.
  return "Keluar dari form" + (nama.empty() ? "" : " " + nama) + "? Data yang belum disimpan akan hilang.";
}
