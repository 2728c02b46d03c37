// The message dialog every screen reports a failure ("Error") or a confirmation ("Sukses") with,
// and the two-answer question ("YES" / "NO") the screens ask before deleting or after saving.
//
// Both are modal over the window of `context` (global/modal_view.h) but never block: the call
// returns at once and the completion runs on the main loop when the dialog has closed. The first button has the keyboard
// focus from the start, so Enter confirms it; Escape and a click outside the dialog close it
// without an answer.
//
//   keluarkanpesan(*this, "Error", reply);
//   keluarkanpertanyaan(*this, "Hapus Data", "Hapus Supplier : S001??", [this](Jawaban j) {
//     if (j == Jawaban::yes) hapusdata();
//   });
#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <string>
#include <utility>

// Title on top, the message below (left out when empty) and one "OK" button. `onClosed` runs
// when the dialog has closed, by "OK" or otherwise.
void keluarkanpesan(Gtk::Widget& context, const std::string& title, const std::string& message,
                    std::function<void()> onClosed = {});

// The same dialog as a screen's own confirmation: `onOk` runs only when "OK" closed it (the
// button, or Enter on it). Escape or a click outside close it and leave the screen as it is.
void keluarkanpesan_ok(Gtk::Widget& context, const std::string& title, const std::string& message,
                       std::function<void()> onOk);

enum class Jawaban { yes, no, none };  // none: closed without choosing

// Title, message and the buttons "YES" (focused) and "NO", or the captions given in `tombol`.
// With `closeOnOutsideClick` false a click outside leaves the question open (Escape still closes
// it without an answer).
void keluarkanpertanyaan(Gtk::Widget& context, const std::string& title,
                         const std::string& message, std::function<void(Jawaban)> onAnswer,
                         bool closeOnOutsideClick = true,
                         const std::pair<std::string, std::string>& tombol = {"YES", "NO"});
