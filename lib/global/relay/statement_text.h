#pragma once
// Small text helpers of the relay module: statement heads and diagnostic lines.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/catat.h"

namespace vr::relay {

inline std::string_view trim_left(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  return b == std::string_view::npos ? std::string_view() : s.substr(b);
}

inline std::string_view trim(std::string_view s) {
  s = trim_left(s);
  return s.substr(0, s.find_last_not_of(" \t\r\n") + 1);
}

// ASCII letters upper-cased (the words the relay looks for are ASCII; other bytes stay as they are,
// whatever the program's locale).
inline char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper_ascii(c);
  return out;
}

// Whether `s` upper-cased holds `word` (upper-case ASCII), without copying `s`.
inline bool contains_upper(std::string_view s, std::string_view word) {
  if (word.empty()) return true;
  for (size_t i = 0; i + word.size() <= s.size(); ++i) {
    if (upper_ascii(s[i]) != word[0]) continue;
    size_t k = 1;
    while (k < word.size() && upper_ascii(s[i + k]) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// One diagnostic line on standard output, written whole (the worker and the main loop both log).
inline void print_line(const std::string& line) { catat::info(line); }

}  // namespace vr::relay
