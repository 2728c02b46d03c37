// What the shipping dialogs share: a centred panel of a fixed size (smaller on a smaller screen)
// and a title bar with a back arrow that never takes the keyboard focus.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>

// Sizes `dialog` to `lebar` x `tinggi` (at most the screen) and centres it over its parent.
void atur_panel_pengiriman(Gtk::Window& dialog, int lebar, int tinggi);

// The title bar: the back arrow (named "kembali") running `kembali`, then the title. The caller
// packs what stands on the right with pack_end.
Gtk::Box& bar_judul_pengiriman(const std::string& judul, std::function<void()> kembali);
