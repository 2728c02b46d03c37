// Swapping what a container shows, the one way the screens rebuild a part of themselves.
//
//   ganti_isi(content_, *Gtk::make_managed<Gtk::Label>("Memuat..."));
//   kosongkan(list_);  // then append the new rows
//
// The old children leave the container at once and are freed on the next idle turn: one of them
// may be running the handler that asked for the swap (a button of the old view, say). The new
// child must be managed (Gtk::make_managed); the container owns it from then on, and it is shown.
//
// Only for managed children, or children that outlive the idle turn: a child owned elsewhere and
// deleted before it (a member in a unique_ptr reset right after) would be released twice.
#pragma once

#include <gtkmm/container.h>

// Takes every child out of `wadah`, each freed on the next idle turn.
void kosongkan(Gtk::Container& wadah);

// Puts `baru` in place of every child of `wadah`. A box packs it to fill the box.
void ganti_isi(Gtk::Container& wadah, Gtk::Widget& baru);
