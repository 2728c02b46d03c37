// A hook that must be given. The shared pieces take their hooks as members of small structs
// (a grid's actions, a column's cell, a gateway command's check); a member of this type has no
// empty form, so a struct written without it does not compile, where a plain std::function left
// out would only fail the first time it is called. A function that is empty all the same (an
// empty std::function, a null function pointer) is refused where the struct is made: the
// constructor throws std::invalid_argument naming the hook.
//
//   struct Aksi {
//     Wajib<void(int baris), "hapus"> hapus;  // must be written
//     std::function<void()> selesai = {};     // may be left out: the piece checks it
//   };
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

// The name of a hook, written as a template argument: Wajib<void(), "keluar">.
template <std::size_t N>
struct NamaKait {
  constexpr NamaKait(const char (&s)[N]) { std::copy_n(s, N, teks); }  // NOLINT: from the literal
  char teks[N];
};

template <class F, NamaKait nama>
class Wajib : public std::function<F> {
 public:
  // From anything callable as F that holds a function; neither from nothing nor from nullptr.
  template <class G>
    requires(!std::is_same_v<std::remove_cvref_t<G>, std::nullptr_t> && std::is_constructible_v<std::function<F>, G>)
  Wajib(G&& g) : std::function<F>(std::forward<G>(g)) {  // NOLINT: converting, as std::function
    if (!static_cast<const std::function<F>&>(*this))
      throw std::invalid_argument(std::string("the hook \"") + nama.teks +
                                  "\" must be given a function, and was handed an empty one");
  }
};
