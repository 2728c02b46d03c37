/*
 * Wraps a receipt text in a step that prints it later and reports a failure as a dialog over the
 * calling screen.
 */
#include "screens/transaksi/cetak_nota_view.h"

#include "global/keluarkanpesan_view.h"
#include "screens/transaksi/cetak_nota.h"

void pesan_cetak(Gtk::Widget& w, const std::string& error) {
  if (!error.empty()) keluarkanpesan(w, "Error", "Nota tidak tercetak: " + error);
}

std::function<void()> langkah_cetak(Gtk::Widget& w, const Lifetime& lifetime, std::string teks) {
  std::function<void(const std::string&)> lapor = lifetime.guard([&w](const std::string& e) { pesan_cetak(w, e); });
  // The printer is looked up when the step runs, not when it is built.
  return lifetime.guard([lapor, teks = std::move(teks)] { doPrint(Konteks::sekarang().printer, teks + kUmpanKertas, lapor); });
}
