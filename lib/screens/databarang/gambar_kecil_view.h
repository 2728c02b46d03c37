// Pictures turned into the small pixbufs the item editor shows, decoded off the main loop.
//
// The picture's size is read from its header first: one of more than kMaksPikselGambar pixels is
// refused before any of it is decoded (a file of a few megabytes can hold 20,000 x 20,000 pixels).
// The rest is decoded on a worker thread straight to at most `sisi` x `sisi` pixels, and the result
// comes back later on the main loop.
#pragma once

#include <gdkmm/pixbuf.h>

#include <cstddef>
#include <functional>
#include <string>

inline constexpr std::size_t kMaksPikselGambar = 40'000'000;

// `gambar` null means the picture could not be shown; `alasan` then says why.
using GambarSiap = std::function<void(Glib::RefPtr<Gdk::Pixbuf> gambar, const std::string& alasan)>;

// The picture in `bytes`, fitted into `sisi` x `sisi`.
void muat_gambar_kecil(std::string bytes, int sisi, GambarSiap done);
// The picture in the file at `path` (read on the worker too).
void muat_gambar_kecil_file(const std::string& path, int sisi, GambarSiap done);
