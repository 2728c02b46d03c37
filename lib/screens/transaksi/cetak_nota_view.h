// The print step of the forms' "Penyimpanan data sukses, Cetak Nota??" and of the sales list's
// reprint: a receipt or slip goes to the receipt printer with its paper feed, and a print that
// did not happen (no printer chosen, the spooler refused) is told over the screen that asked.
#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <string>

#include "global/async.h"

// Shows why a print did not happen ("" shows nothing) in the "Error" dialog over `w`.
void pesan_cetak(Gtk::Widget& w, const std::string& error);

// The step that prints `teks` when run: the message comes over `w` unless `lifetime`'s owner is
// gone by then.
std::function<void()> langkah_cetak(Gtk::Widget& w, const Lifetime& lifetime, std::string teks);
