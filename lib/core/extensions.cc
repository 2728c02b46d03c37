#include "core/extensions.h"

#include <glib.h>

#include <algorithm>
#include <string>

namespace {

// Upper- or lower-cases a UTF-8 text; bytes that are not UTF-8 stay as they are.
std::string utf8_case(const std::string& s, bool upper) {
  if (s.empty() || !g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return s;
  gchar* out = upper ? g_utf8_strup(s.data(), static_cast<gssize>(s.size()))
                     : g_utf8_strdown(s.data(), static_cast<gssize>(s.size()));
  std::string r(out);
  g_free(out);
  return r;
}

// The first character of a UTF-8 text in upper case, the rest in lower case.
std::string capitalize(const std::string& s) {
  if (s.empty()) return s;
  size_t first = 1;
  if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr))
    first = static_cast<size_t>(g_utf8_next_char(s.data()) - s.data());
  return utf8_case(s.substr(0, first), true) + utf8_case(s.substr(first), false);
}

}  // namespace

std::string toTitleCase(const std::string& s) {
  std::string squeezed;
  for (char c : s)
    if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t blank = squeezed.find(' ', pos);
    out += capitalize(squeezed.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos));
    if (blank == std::string::npos) break;
    out += ' ';
    pos = blank + 1;
  }
  return out;
}

std::string toCapitalized(const std::string& s) { return capitalize(s); }

std::string huruf_kecil(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string teks_pendek(const std::string& s, std::size_t maks) {
  std::size_t potong = s.size();
  if (!g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr))
    potong = std::min(s.size(), maks);
  else if (g_utf8_strlen(s.data(), static_cast<gssize>(s.size())) > static_cast<glong>(maks))
    potong = static_cast<std::size_t>(g_utf8_offset_to_pointer(s.data(), static_cast<glong>(maks)) - s.data());
  return potong < s.size() ? s.substr(0, potong) + "…" : s;
}

std::string addLeadingZeros(long long n, int width) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return digits;
}

Glib::DateTime copyWith(const Glib::DateTime& d, int month) {
  // Carry the month into the year (floor division, so month 0 is December of the year before).
  long long months = static_cast<long long>(d.get_year()) * 12 + (month - 1);
  long long year = months >= 0 ? months / 12 : -((-months + 11) / 12);
  const int m = static_cast<int>(months - year * 12) + 1;
  const double seconds = d.get_seconds();  // with the fraction
  Glib::DateTime first = Glib::DateTime::create_local(static_cast<int>(year), m, 1, d.get_hour(),
                                                      d.get_minute(), seconds);
  // Days past the end of the month run on into the next.
  return first.add_days(d.get_day_of_month() - 1);
}

Glib::DateTime KurangiMonths(const Glib::DateTime& d) { return copyWith(d, d.get_month() - 23); }

bool tanggal_nyata(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  const int y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
  static const int hari[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1000 || m < 1 || m > 12 || d < 1) return false;
  const bool kabisat = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= hari[m - 1] + (m == 2 && kabisat ? 1 : 0);
}
