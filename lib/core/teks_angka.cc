/*
 * Reads a number only if it fills the text between its outer blanks, and uppercases a copy byte by
 * byte.
 */
#include "core/teks_angka.h"

#include <cctype>
#include <charconv>

namespace cells {

std::optional<double> desimal(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = s.find_last_not_of(" \t");
  const char* begin = s.data() + first;
  const char* end = s.data() + last + 1;
  // from_chars accepts no leading plus.
  if (*begin == '+') ++begin;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  // For "12x" `ptr` stops at "x", so nothing is returned.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace cells
