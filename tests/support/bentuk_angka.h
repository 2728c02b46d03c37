// What a refused number text must tell the user: the form the number-format switch writes.
#pragma once
#include <string>

namespace vrtest {

// Whether `pesan` names the form expected with the Indonesian format (`indonesia`) or without it:
// its example "1.234.567,89" / "1,234,567.89", or the largest amount written that way.
inline bool menyebut_bentuk(const std::string& pesan, bool indonesia) {
  const char* contoh = indonesia ? "1.234.567,89)" : "1,234,567.89)";
  const char* maks = indonesia ? "9.999.999.999.999,99)" : "9,999,999,999,999.99)";
  return pesan.find(contoh) != std::string::npos || pesan.find(maks) != std::string::npos;
}

}  // namespace vrtest
