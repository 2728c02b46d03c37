// A hook that must be given. The shared pieces take their hooks as members of small structs
// (a grid's actions, a column's cell, a gateway command's check); a member of this type has no
// empty form, so a struct written without it does not compile, where a plain std::function left
// out would only fail the first time it is called.
//
//   struct Aksi {
//     Wajib<void(int baris)> hapus;           // must be written
//     std::function<void()> selesai = {};     // may be left out: the piece checks it
//   };
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template <class F>
class Wajib : public std::function<F> {
 public:
  // From anything callable as F; neither from nothing nor from nullptr.
  template <class G>
    requires(!std::is_same_v<std::remove_cvref_t<G>, std::nullptr_t> && std::is_constructible_v<std::function<F>, G>)
  Wajib(G&& g) : std::function<F>(std::forward<G>(g)) {}  // NOLINT: converting, as std::function
};
