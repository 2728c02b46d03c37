// Room for buffers of tens of megabytes (a long report's reply, its rows): asked of the system in
// huge pages where it gives them (transparent huge pages in "madvise" mode), so that writing them
// the first time costs a page fault every 2 MiB instead of every 4 KiB. Small buffers are left
// as they are.
#pragma once

#include <cstddef>
#include <string>

namespace ruang {

// Asks for huge pages behind [p, p + n), the whole 2 MiB pages that lie in it. Harmless where the
// system has none, or for memory already written (its pages stay as they are).
void halaman_besar(void* p, std::size_t n);

// Room in `s` for `tambah` more bytes. When the room must grow it at least doubles, and the new
// room is asked for in huge pages before the text is moved into it.
void sediakan(std::string& s, std::size_t tambah);

}  // namespace ruang
