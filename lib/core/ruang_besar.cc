/*
 * Advises the kernel about whole 2 MiB pages, and grows a string by filling a new buffer and
 * swapping it in.
 */
#include "core/ruang_besar.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace ruang {
namespace {
constexpr std::uintptr_t kHalaman = std::uintptr_t(2) << 20;
}  // namespace

void halaman_besar(void* p, std::size_t n) {
#ifdef MADV_HUGEPAGE
  // The start rounds up and the end down: 4 MiB from address 1 MiB gives 2 to 4 MiB.
  const std::uintptr_t mulai = (reinterpret_cast<std::uintptr_t>(p) + kHalaman - 1) & ~(kHalaman - 1);
  const std::uintptr_t akhir = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kHalaman - 1);
  if (akhir > mulai) madvise(reinterpret_cast<void*>(mulai), akhir - mulai, MADV_HUGEPAGE);
#else
  (void)p, (void)n;
#endif
}

void sediakan(std::string& s, std::size_t tambah) {
  if (s.capacity() - s.size() >= tambah) return;
  std::string baru;
  baru.reserve(std::max(s.size() + tambah, s.capacity() * 2));
  halaman_besar(baru.data(), baru.capacity());
  baru.append(s);
  s.swap(baru);
}

}  // namespace ruang
