// The message dialog every screen reports a failure ("Error") or a confirmation ("Sukses") with,
// and the two-answer question ("YES" / "NO") the screens ask before deleting or after saving.
//
// Both are modal over the window of `context` (global/modal_view.h) but never block: the call
// returns at once and the completion runs on the main loop when the dialog has closed. One button
// has the keyboard focus from the start (the first, or "No" of the leave question), so Enter
// answers with it; Escape and a click outside the dialog close it without an answer.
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

// The question before leaving a form or an editor whose typed work would be lost: "Confirm", the
// message, "Yes" and "No". "No" has the focus: a scanner sends Enter after every code, and an
// Escape followed by the next scan must keep the work. `onAnswer` gets true for "Yes" only;
// "No", Escape and a click outside keep the form.
void tanya_keluar(Gtk::Widget& context, const std::string& message, std::function<void(bool keluar)> onAnswer);
// Its message: "Keluar dari form <nama>? Data yang belum disimpan akan hilang." (no name: "form?").
std::string pesan_keluar(const std::string& nama = "");
