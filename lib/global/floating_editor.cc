/*
 * Keeps a floating editor's position and busy state, and asks the server for new record numbers on
 * its behalf. Changes reach the screen through the notifier's listeners. A number request marks
 * the notifier busy, sends the query, then clears the mark and hands the result to the caller's
 * callback.
 */
#include "global/floating_editor.h"

#include <glib.h>

#include <nlohmann/json.hpp>

#include "core/catat.h"
#include "global/balasan_query.h"
#include "global/global.h"

void EditorChangeNotifier::set_left(double v) {
  left = v;
  notifyListeners();
}

void EditorChangeNotifier::set_isloading(bool v) {
  isloading = v;
  notifyListeners();
}

// Measures the grab offset from the shown position, not from `left` and `top`: grabbed at x 150
// with the editor shown at 100, `drag_dx` is 50, and moving to 170 gives left 120.
void EditorChangeNotifier::drag_mulai(double x, double y, double margin) {
  drag_dx = x - shown_left(margin);
  drag_dy = y - shown_top(margin);
}

// `top` is stored first because `set_left` notifies, so listeners see both coordinates in one
// update.
void EditorChangeNotifier::drag_geser(double x, double y) {
  top = y - drag_dy;
  set_left(x - drag_dx);
}

// `notifier` is captured by reference and must still exist when the reply is handled.
void minta_nomor(const std::string& perintah, EditorChangeNotifier& notifier, const Lifetime& lifetime,
                 const EditorSender& sender, std::function<void(const std::string& kode, const std::string& salah)> done) {
  notifier.set_isloading(true);
  sender(query_envelope(perintah, "kode_baru"), false,
         lifetime.guard([&notifier, perintah, done = std::move(done)](const Reply& reply) {
           std::string kode;
           const BalasanQuery b(reply);
           try {
             if (b.ok()) kode = b.sel_pertama("kode_baru");
           } catch (const std::runtime_error&) {
             // no "kode_baru" in the reply: no number, said below
           }
           // An empty `kode` alone decides failure, even when the reply itself is ok.
           std::string salah;
           if (kode.empty()) {
             salah = reply.ok ? "Server tidak memberi nomor baru" : reply.teks_gagal();
             catat::gagal("Nomor baru tidak diberikan", perintah + ": " + reply.text);
           }
           // Cleared before `done`, so the callback can start another request without its busy
           // mark being wiped.
           notifier.set_isloading(false);
           done(kode, salah);
         }));
}

// Drops the error text; the caller sees failure only as an empty `kode`.
void minta_kode_baru(const std::string& tabel, EditorChangeNotifier& notifier, const Lifetime& lifetime,
                     const EditorSender& sender, std::function<void(const std::string& kode)> done) {
  minta_nomor("SELECT KODE_BARU#" + tabel, notifier, lifetime, sender,
              [done = std::move(done)](const std::string& kode, const std::string&) { done(kode); });
}
