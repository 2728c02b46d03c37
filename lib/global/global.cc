/*
 * Converts numbers, text and dates between what the screens show, what users type and what goes
 * into SQL. The overloads for numbers, flags and SQL dates reduce their argument to a `const
 * std::string*`, nullptr meaning missing, and pass it to one `_of` worker, so each rule is written
 * once. Shown numbers leave through format_two_decimals and come back through angka_of, with
 * separators chosen by format_angka_indonesia(). Typed numbers take the stricter baca_ketikan,
 * which refuses a text instead of guessing. The current-date helpers work on a std::tm, and their
 * short forms pass local_now().
 */
#include "global/global.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>

#include <glib.h>
#include <nlohmann/json.hpp>

#include "core/catat.h"
#include "global/sql.h"

std::atomic<bool> indonesian_number_format = false;

namespace {

// The format a FormatAngkaTetap holds on this thread, if any.
thread_local std::optional<bool> format_tetap;

}  // namespace

// The optional keeps "held as false" apart from "not held", so a thread pinned to the English
// format keeps it even while the switch is set.
bool format_angka_indonesia() { return format_tetap.value_or(indonesian_number_format.load()); }

// Saves what the thread held before, possibly nothing, so an inner guard can hand back the outer
// one's format.
FormatAngkaTetap::FormatAngkaTetap(bool indonesia) : sebelumnya_(format_tetap) { format_tetap = indonesia; }

// Puts the saved value back instead of clearing it. Guards therefore have to end in reverse order
// of creation, as scoped locals do; after the outermost one the switch decides again.
FormatAngkaTetap::~FormatAngkaTetap() { format_tetap = sebelumnya_; }

namespace {

// ---- numbers ---------------------------------------------------------------

// The whole part's digits grouped by three with `ribu`.
std::string kelompok_tiga(const std::string& digits, char ribu) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A mark goes before digit i when the count of digits from i to the end is a multiple of
    // three: "1234567" gets one at i = 1 (6 left) and i = 4 (3 left), giving 1.234.567. The i > 0
    // test keeps "123456" from starting with a mark.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ribu;
    out += digits[i];
  }
  return out;
}

// x rounded to two decimals, trailing decimal zeros dropped, the integer part
// grouped by three with `thousands` when that is not 0. A value that rounds
// to zero reads "0" without a sign.
std::string format_two_decimals(double x, char thousands, char decimal) {
  // The largest double has 309 digits before the point, so with the point and two decimals it
  // still fits.
  char buf[512];  // as printf's "%.2f" writes it, without its cost (a year's report writes millions)
  // Formats the absolute value so that the grouping sees digits only; the sign is put back at the
  // end. Callers keep NaN and infinities out, so the text has a point to split at.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 2);
  std::string digits(buf, ec == std::errc() ? end : buf);
  std::string whole = digits.substr(0, digits.find('.'));
  std::string frac = digits.substr(digits.find('.') + 1);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();

  std::string out = thousands ? kelompok_tiga(whole, thousands) : whole;
  // 12.50 has "5" left here and keeps its mark, while 12.00 has nothing left and reads "12".
  if (!frac.empty()) out += decimal + frac;
  // Tested on the finished text: -0.004 has become "0" and gets no sign, while -1234.5 becomes
  // "-1.234,5" with the Indonesian marks.
  if (out != "0" && std::signbit(x)) out.insert(out.begin(), '-');
  return out;
}

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  const size_t b = s.find_first_not_of(ws);
  // A text of blanks only has no first character to keep; without this return substr would throw
  // on npos.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Reads a decimal number from a text that isNumeric accepted.
double read_double(const std::string& s) {
  std::string t = trim(s);
  // std::from_chars takes a leading "-" but not a "+", which isNumeric allows.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double d = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), d);
  // The whole text has to be consumed and in range. "1e999" passes isNumeric but is too large for
  // a double, so it is reported here and read as 0.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
    catat::gagal("Error invalid number", t);
    return 0;
  }
  return d;
}

// Missing value handling shared by the overloads: nullptr stands for missing.
const std::string* text_of(const std::optional<std::string>& v) { return v ? &*v : nullptr; }

// A JSON value seen as text: its string, or nullptr for null and for values
// that are not text; `is_text` tells the two apart.
const std::string* text_of(const nlohmann::json& v) {
  return v.is_string() ? v.get_ptr<const std::string*>() : nullptr;
}

// Works character by character without checking the result: with the switch set "1.234,5" loses
// its point and its comma becomes one, giving "1234.5". Other characters pass through, so "abc"
// stays "abc" and callers that need a number test it with isNumeric.
std::string angka_of(const std::string* v) {
  if (!v || v->empty()) return "0";
  std::string out;
  out.reserve(v->size());
  // Read once per text, so a change of the switch halfway cannot mix the two formats in one
  // number.
  const bool indonesia = format_angka_indonesia();
  for (char c : *v) {
    if (indonesia) {
      if (c == '.') continue;
      out += c == ',' ? '.' : c;
    } else if (c != ',') {
      out += c;
    }
  }
  return out;
}

// The text has to be in the format now shown: with the switch set, "12.5" reads as 125. The
// isNumeric test comes first, so ordinary non-numbers give 0 without a report.
double to_double_of(const std::string* v) {
  if (!v) return 0;
  const std::string a = angka_of(v);
  if (!isNumeric(a) || v->empty()) return 0;
  return read_double(a);
}

// Reads a whole number from plain number text; a fraction gives 0 and says so.
long long read_whole(const std::string& plain) {
  std::string t = trim(plain);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  long long n = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), n);
  // Integer parsing stops at the first character that is no digit, so "12.5", "12.0" and "1e3" all
  // leave a rest and end here, as does a number too large for long long.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
    catat::gagal("Error invalid whole number", t);
    return 0;
  }
  return n;
}

long long to_int_of(const std::string* v) {
  if (!v) return 0;
  const std::string a = angka_of(v);
  if (!isNumeric(a) || v->empty()) return 0;
  return read_whole(a);
}

// Compares the whole text without trimming it: "TRUE" is true, " true" and "1" are false.
bool strtobool_of(const std::string* v) {
  if (!v) return false;
  return g_ascii_strcasecmp(v->c_str(), "true") == 0;
}

// Answers only the missing value itself; a text, empty or not, is left to sql::tanggal.
std::string safe_date_of(const std::string* v) {
  return v ? sql::tanggal(*v) : "null";
}

// ---- dates -----------------------------------------------------------------

std::tm local_now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // Fills the caller's struct, unlike localtime, whose shared buffer another thread could
  // overwrite.
  localtime_r(&t, &tm);
  return tm;
}

// Pads but never cuts: a number above 99 keeps all its digits, so a caller wanting two has to
// reduce it first, as the invoice date does with year % 100.
std::string two(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string four(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", n);
  return buf;
}

// Months count from 1 here, while std::tm counts them from 0. The year matters for February: 2024
// gives 29, 2023 gives 28.
int days_in_month(int year, int month) {
  return g_date_get_days_in_month(static_cast<GDateMonth>(month), static_cast<GDateYear>(year));
}

const char* const kBulan[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                              "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};

// Built once on first use and kept for the whole run; callers borrow the pointer and must not
// unref it.
GTimeZone* jakarta_zone() {
  static GTimeZone* zone = [] {
    GTimeZone* tz = g_time_zone_new("Asia/Jakarta");
    // Without the zone database GLib falls back to UTC; Jakarta keeps +07:00.
    if (std::strcmp(g_time_zone_get_identifier(tz), "Asia/Jakarta") != 0) {
      g_time_zone_unref(tz);
      tz = g_time_zone_new("+07:00");
    }
    return tz;
  }();
  return zone;
}

}  // namespace

// ---- numbers ---------------------------------------------------------------

std::string double_to_string_formatted(double x) {
  // NaN and the infinities have to leave before format_two_decimals, which expects digits and a
  // point. NaN shows as blank, just as zero does.
  if (std::isnan(x)) return "";
  if (std::isinf(x)) return x < 0 ? "-∞" : "∞";
  std::string s = format_angka_indonesia() ? format_two_decimals(x, '.', ',')
                                           : format_two_decimals(x, ',', '.');
  // Tests the rounded text, so 0.004 is blank as well as an exact 0.
  return s == "0" ? "" : s;
}

// NaN arrives as "" too and so reads as zero. Only zero gets two fixed decimals: 1.5 still shows
// as "1,5" or "1.5".
std::string double_to_string_formatted_with_nol(double x) {
  std::string s = double_to_string_formatted(x);
  if (s.empty()) return format_angka_indonesia() ? "0,00" : "0.00";
  return s;
}

std::string double_to_string_formatted_nol(double x) {
  std::string s = double_to_string_formatted(x);
  return s.empty() ? "0" : s;
}

std::string double_to_string_english(double x) {
  // Also "0" for infinities: this text goes into SQL.
  if (!std::isfinite(x)) return "0";
  // A thousands mark of 0 turns grouping off, so 1234.5 gives "1234.5" whatever the switch says.
  return format_two_decimals(x, 0, '.');
}

std::string angka(const std::string& v) { return angka_of(&v); }
std::string angka(const char* v) {
  if (!v) return angka_of(nullptr);
  const std::string s(v);
  return angka_of(&s);
}
std::string angka(const std::optional<std::string>& v) { return angka_of(text_of(v)); }
std::string angka(const nlohmann::json& v) {
  // dump() already writes a point as the decimal mark; sent through angka_of with the switch set,
  // 12.5 would become "125".
  if (v.is_number()) return v.dump();
  return angka_of(text_of(v));
}

// Also keeps out "inf" and "nan", which std::from_chars would accept as doubles.
bool isNumeric(const std::string& s) {
  // [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent
  const std::string t = trim(s);
  size_t i = 0;
  const size_t n = t.size();
  auto digits = [&] {
    const size_t from = i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    return i - from;
  };
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  // Digits on both sides of the point are added up, so "5." and ".5" pass while "." alone fails.
  size_t mantissa = digits();
  if (i < n && t[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Anything left unread, such as a second point or a blank between digits, leaves i short of n.
  return i == n;
}

namespace {

struct TandaAngka {
  char ribu, desimal;
};
// Both marks come from a single reading of the format, so they always belong together and differ.
TandaAngka tanda_angka() { return format_angka_indonesia() ? TandaAngka{'.', ','} : TandaAngka{',', '.'}; }

bool digit(char c) { return c >= '0' && c <= '9'; }

// A whole part written with thousands marks: a first group of one to three digits that is no
// lone 0, then groups of exactly three.
bool kelompok_benar(const std::string& whole, char ribu) {
  std::size_t awal = 0;
  for (bool pertama = true;; pertama = false) {
    // With no further mark the end of the text closes the group, so the last group is measured
    // like the others. "1.234.567" passes with groups 1, 234 and 567; "12.34" fails on its second
    // group and "1234.567" on its first.
    const std::size_t akhir = std::min(whole.find(ribu, awal), whole.size());
    const std::size_t n = akhir - awal;
    if (pertama ? (n == 0 || n > 3 || whole[awal] == '0') : n != 3) return false;
    if (akhir == whole.size()) return true;
    awal = akhir + 1;
  }
}

}  // namespace

// Checks the marks before dropping them, which is what keeps "7,5" with the switch clear from
// turning into 75: its second group has one digit, so it is refused. Each refusal names the first
// rule broken, in the order characters, decimal mark, grouping, decimals, size.
AngkaKetikan baca_ketikan(const std::string& teks) {
  constexpr std::size_t kDesimal = 2;
  const auto [ribu, koma] = tanda_angka();
  const std::string contoh = format_two_decimals(1234567.89, ribu, koma);
  auto tolak = [&](const std::string& alasan) { return AngkaKetikan{std::nullopt, alasan + " (tulis seperti " + contoh + ")"}; };
  const std::string t = trim(teks);
  if (t.empty()) return {0.0, ""};
  const bool minus = t[0] == '-';
  // Skips one leading sign. A sign further on, as in "1-2", is caught by the loop below as a
  // foreign character.
  const std::size_t mulai = minus || t[0] == '+' ? 1 : 0;
  std::size_t digits = 0;
  for (std::size_t i = mulai; i < t.size(); ++i) {
    if (digit(t[i]))
      ++digits;
    else if (t[i] != ribu && t[i] != koma)
      return tolak("bukan angka");
  }
  // Catches texts made of permitted characters but no digit, such as "-" or a lone mark.
  if (digits == 0) return tolak("bukan angka");
  const std::size_t titik = t.find(koma, mulai);
  const std::string whole = t.substr(mulai, titik == std::string::npos ? std::string::npos : titik - mulai);
  const std::string frac = titik == std::string::npos ? "" : t.substr(titik + 1);
  const std::string s_ribu(1, ribu), s_koma(1, koma);
  // The split is at the first decimal mark, so frac holds whatever follows it: a second decimal
  // mark or a thousands mark placed too late both show up here.
  if (frac.find_first_not_of("0123456789") != std::string::npos)
    return tolak("salah tulis: \"" + s_koma + "\" hanya sekali, sebagai tanda desimal");
  // Grouping is optional: "1500" has no mark and skips the check.
  if (whole.find(ribu) != std::string::npos && !kelompok_benar(whole, ribu))
    return tolak("salah tulis: \"" + s_ribu + "\" hanya memisahkan kelompok tiga angka");
  if (frac.size() > kDesimal)
    return tolak("salah tulis: paling banyak " + std::to_string(kDesimal) + " angka di belakang \"" + s_koma + "\"");
  // Leading zeros are dropped so that the length counts only digits that matter: "0001500" becomes
  // "1500" and "000" becomes "".
  std::string polos;
  for (char c : whole)
    if (digit(c) && !(polos.empty() && c == '0')) polos += c;
  const std::string maks = format_two_decimals(kAngkaMaks, ribu, koma);
  // kAngkaMaks has 13 digits before the point. Refusing longer texts by length keeps the parse
  // below well within a double's range.
  if (polos.size() > 13) return {std::nullopt, "terlalu besar (paling banyak " + maks + ")"};
  double d = 0;
  // Rebuilt with a point, as std::from_chars needs. A missing whole part becomes 0, so a typed
  // ",5" is read as "0.5"; an empty fraction leaves "5.", which reads as 5.
  const std::string bacaan = (polos.empty() ? "0" : polos) + "." + frac;
  std::from_chars(bacaan.data(), bacaan.data() + bacaan.size(), d);
  if (d > kAngkaMaks) return {std::nullopt, "terlalu besar (paling banyak " + maks + ")"};
  // "-0" gives a negative zero, which equals 0 and which format_two_decimals shows without a sign.
  return {minus ? -d : d, ""};
}

AngkaKetikan baca_ketikan(const std::string& nama, const std::string& teks) {
  AngkaKetikan a = baca_ketikan(teks);
  if (!a.nilai) a.salah = nama + " " + a.salah;
  return a;
}

// Removes marks wherever they stand and checks no grouping: with the switch set "1.50" becomes
// "150", where baca_ketikan would refuse it.
std::string tanpa_ribuan(const std::string& teks) {
  const char ribu = tanda_angka().ribu;
  std::string out;
  for (char c : teks)
    if (c != ribu) out += c;
  return out;
}

std::string kelompokkan_ribuan(const std::string& teks) {
  const auto [ribu, koma] = tanda_angka();
  const std::string t = trim(teks);
  std::size_t mulai = 0;
  while (mulai < t.size() && !digit(t[mulai]) && t[mulai] != koma) ++mulai;  // the sign
  // Without a decimal mark titik is the text's length, and the tail added at the end is empty.
  const std::size_t titik = std::min(t.find(koma, mulai), t.size());
  // Old marks are dropped and set anew, so grouping made stale by an edit is repaired: "-1.2345,6"
  // splits into "-", "12345" and ",6" and returns as "-12.345,6".
  std::string digits;
  for (std::size_t i = mulai; i < titik; ++i)
    if (digit(t[i])) digits += t[i];
  return t.substr(0, mulai) + kelompok_tiga(digits, ribu) + t.substr(titik);
}

double string_formatted_to_double(const std::string& v) { return to_double_of(&v); }
double string_formatted_to_double(const char* v) {
  if (!v) return 0;
  const std::string s(v);
  return to_double_of(&s);
}
double string_formatted_to_double(const std::optional<std::string>& v) {
  return to_double_of(text_of(v));
}
double string_formatted_to_double(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  return to_double_of(text_of(v));
}

long long string_formatted_to_int(const std::string& v) { return to_int_of(&v); }
long long string_formatted_to_int(const char* v) {
  if (!v) return 0;
  const std::string s(v);
  return to_int_of(&s);
}
long long string_formatted_to_int(const std::optional<std::string>& v) {
  return to_int_of(text_of(v));
}
long long string_formatted_to_int(const nlohmann::json& v) {
  if (v.is_number_integer()) return v.get<long long>();
  // a JSON number is plain number text already: the shown-number switch must not touch its point
  if (v.is_number()) return read_whole(v.dump());
  return to_int_of(text_of(v));
}

// Only swaps the decimal mark, so it suits texts without thousands marks. With the switch clear
// the text returns as it came, commas included.
std::string english(const std::string& s) {
  if (s.empty()) return "0";
  if (!format_angka_indonesia()) return s;
  std::string out = s;
  for (char& c : out)
    if (c == ',') c = '.';
  return out;
}

double if_null_then_zero(const std::optional<double>& x) { return x.value_or(0.0); }

// ---- text ------------------------------------------------------------------

std::string blank_jika_null(const std::string& v) { return v; }
std::string blank_jika_null(const char* v) { return v ? v : ""; }
std::string blank_jika_null(const std::optional<std::string>& v) { return v.value_or(""); }
std::string blank_jika_null(const nlohmann::json& v) {
  const std::string* t = text_of(v);
  return t ? *t : "";
}

bool strtobool(const std::string& v) { return strtobool_of(&v); }
bool strtobool(const char* v) {
  if (!v) return false;
  const std::string s(v);
  return strtobool_of(&s);
}
bool strtobool(const std::optional<std::string>& v) { return strtobool_of(text_of(v)); }
bool strtobool(const nlohmann::json& v) { return strtobool_of(text_of(v)); }

std::string booltostr(bool b) { return b ? "True" : "False"; }

// Goes byte by byte, which suits UTF-8: the bytes of a multi-byte character are all 0x80 or above
// and never equal a quote or backslash. The surrounding quotes are the caller's to add.
std::string mysql_save(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    if (c == '\\' || c == '\'' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string safe_date(const std::string& v) { return safe_date_of(&v); }
std::string safe_date(const char* v) {
  if (!v) return safe_date_of(nullptr);
  const std::string s(v);
  return safe_date_of(&s);
}
std::string safe_date(const std::optional<std::string>& v) { return safe_date_of(text_of(v)); }

std::string copy_kata(const std::string& s, const std::string& start, const std::string& end) {
  size_t b = 0;
  if (!start.empty()) {
    b = s.find(start);
    if (b == std::string::npos) return "";
    b += start.size();
  }
  size_t e = s.size();
  if (!end.empty()) {
    // Searched from the start of s, not from b: with "(" and ")", the text "a)b(c)" finds the
    // first ")" and gives "". Equal start and end markers therefore give "" as well.
    e = s.find(end);
    if (e == std::string::npos) return "";
  }
  // Both are unsigned, so e - b would wrap to a huge length without this test.
  if (e < b) return "";
  return s.substr(b, e - b);
}

std::string panjang(int width, const std::string& s) {
  if (width <= 0) return "";
  std::string out;
  long have = 0;
  // In valid UTF-8 the width counts characters, so "é" is one and a cut never splits it.
  // Otherwise, and also when the text holds a NUL byte, bytes are counted instead.
  if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) {
    const long len = g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size()));
    have = std::min<long>(len, width);
    const char* cut = g_utf8_offset_to_pointer(s.c_str(), have);
    out.assign(s.c_str(), cut);
  } else {
    have = std::min<long>(static_cast<long>(s.size()), width);
    out = s.substr(0, static_cast<size_t>(have));
  }
  // `have` was capped at width above, so the count of blanks cannot go below zero.
  out.append(static_cast<size_t>(width - have), ' ');
  return out;
}

// ---- dates -----------------------------------------------------------------

std::string tanggal_sekarang() { return tanggal_sekarang(local_now()); }
std::string tanggal_sekarang(const std::tm& now) {
  // std::tm counts years from 1900 and months from 0, hence the additions here and in the helpers
  // below.
  return four(now.tm_year + 1900) + "-" + two(now.tm_mon + 1) + "-" + two(now.tm_mday);
}

std::string tanggal_sekarang_format_faktur() { return tanggal_sekarang_format_faktur(local_now()); }
std::string tanggal_sekarang_format_faktur(const std::tm& now) {
  return two(now.tm_mday) + two(now.tm_mon + 1) + two((now.tm_year + 1900) % 100);
}

std::string jam_sekarang() { return jam_sekarang(local_now()); }
std::string jam_sekarang(const std::tm& now) {
  return two(now.tm_hour) + ":" + two(now.tm_min) + ":" + two(now.tm_sec);
}

std::string tahun_sekarang() { return tahun_sekarang(local_now()); }
std::string tahun_sekarang(const std::tm& now) { return four(now.tm_year + 1900); }

std::string bulan_sekarang() { return bulan_sekarang(local_now()); }
std::string bulan_sekarang(const std::tm& now) { return two(now.tm_mon + 1); }

std::string bulan_lalu() { return bulan_lalu(local_now()); }
// The zero-based tm_mon is already the number of the month before: March holds 2 and gives "2".
// There is no leading zero, unlike bulan_sekarang.
std::string bulan_lalu(const std::tm& now) { return double_to_string_english(now.tm_mon); }

std::string begin_day() { return begin_day(local_now()); }
std::string begin_day(const std::tm& now) {
  return tahun_sekarang(now) + "-" + bulan_sekarang(now) + "-01";
}

std::string last_day() { return last_day(local_now()); }
std::string last_day(const std::tm& now) {
  // The last day is at least 28, so it needs no padding to two digits.
  return tahun_sekarang(now) + "-" + bulan_sekarang(now) + "-" +
         std::to_string(days_in_month(now.tm_year + 1900, now.tm_mon + 1));
}

std::string if_kosong_now(const std::string& s) { return if_kosong_now(s, local_now()); }
std::string if_kosong_now(const std::string& s, const std::tm& now) {
  // Compares the exact text, so a zero date with a time behind it is returned as it is.
  if (s.empty() || s == "0000-00-00" || s == "1899-12-30") return tanggal_sekarang(now);
  return s;
}

// Parses to a moment, moves that moment to Jakarta time and only then takes the day:
// "2024-01-05T20:00:00Z" is 03:00 on the 6th there and shows as "6 Januari 2024".
std::string stringtodate(const std::string& s) {
  static const std::regex date_only(R"((\d{4})-(\d{2})-(\d{2}))");
  GDateTime* dt = nullptr;
  std::smatch m;
  if (std::regex_match(s, m, date_only)) {
    // The pattern checks only the digits. GLib returns null for a day that does not exist, such as
    // 2024-02-30, and the text is then handed back unchanged.
    dt = g_date_time_new_local(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), 0, 0, 0);
  } else {
    // GLib wants the seconds; "2024-01-05 10:20" is a date-time all the same.
    static const std::regex no_seconds(R"(\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2})");
    const std::string iso = std::regex_match(s, no_seconds) ? s + ":00" : s;
    // Applies only when the text names no zone of its own.
    GTimeZone* local = g_time_zone_new_local();
    dt = g_date_time_new_from_iso8601(iso.c_str(), local);
    g_time_zone_unref(local);
  }
  if (!dt) return s;
  // Returns a new object, so dt can be released before the null check and no path leaks it.
  GDateTime* jkt = g_date_time_to_timezone(dt, jakarta_zone());
  g_date_time_unref(dt);
  if (!jkt) return s;
  std::string out = std::to_string(g_date_time_get_day_of_month(jkt)) + " " +
                    kBulan[g_date_time_get_month(jkt) - 1] + " " +
                    std::to_string(g_date_time_get_year(jkt));
  g_date_time_unref(jkt);
  return out;
}
