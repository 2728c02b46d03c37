#pragma once
// Small text helpers of the relay module: statement heads and diagnostic lines.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace vr::relay {

inline std::string_view trim_left(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  return b == std::string_view::npos ? std::string_view() : s.substr(b);
}

inline std::string_view trim(std::string_view s) {
  s = trim_left(s);
  return s.substr(0, s.find_last_not_of(" \t\r\n") + 1);
}

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// One diagnostic line on standard output, written whole (the worker and the main loop both log).
inline void print_line(const std::string& line) {
  std::string out = line + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace vr::relay
