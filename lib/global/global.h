// Number, text and date helpers shared by every screen.
//
// Numbers are shown the shop's way (see indonesian_number_format) and read
// back from what the user typed; values joined into SQL never depend on that
// switch: numbers with a point and no grouping, flags "True"/"False", dates
// "yyyy-MM-dd".
//
// Several helpers take a value that may be missing (a NULL cell, an absent
// JSON member). They accept a plain text, a C string (nullptr = missing), a
// std::optional<std::string> (nullopt = missing) or a JSON value (null =
// missing).
#pragma once

#include <atomic>
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// When set, shown numbers use "." between thousands and "," before the
// decimals ("1.234,5"); when clear, "," and "." ("1,234.5"). Set by the login
// on the main loop; read from any thread.
extern std::atomic<bool> indonesian_number_format;

// The number format of the helpers below on the calling thread: the one a
// FormatAngkaTetap alive on this thread holds, else the switch.
bool format_angka_indonesia();

// While it lives, the helpers below use `indonesia` as the number format on
// the thread that made it, whatever the switch does meanwhile: a report's
// worker makes its whole document in the format that held when the report was
// asked for. Nests; made and destroyed on the same thread.
class FormatAngkaTetap {
 public:
  explicit FormatAngkaTetap(bool indonesia);
  ~FormatAngkaTetap();
  FormatAngkaTetap(const FormatAngkaTetap&) = delete;
  FormatAngkaTetap& operator=(const FormatAngkaTetap&) = delete;

 private:
  std::optional<bool> sebelumnya_;
};

// ---- numbers ---------------------------------------------------------------

// "#,##0.##" with the separators of the current switch; a result of "0" is "".
std::string double_to_string_formatted(double x);
// As above, but "" becomes "0,00" / "0.00".
std::string double_to_string_formatted_with_nol(double x);
// As above, but "" becomes "0".
std::string double_to_string_formatted_nol(double x);
// "###0.##" with a point and no grouping, "0" for NaN. For numbers in SQL.
std::string double_to_string_english(double x);

// Shown number text to plain number text ("1.234,5" -> "1234.5" with the
// switch set). Missing or empty gives "0".
std::string angka(const std::string& v);
std::string angka(const char* v);
std::string angka(const std::optional<std::string>& v);
std::string angka(const nlohmann::json& v);

// True when the whole text (blanks around it allowed) is a decimal number.
bool isNumeric(const std::string& s);

// ---- typed numbers ---------------------------------------------------------------------------
//
// Every number the user types (a form field, a grid cell, an editor, a setting) is read here, by
// the switch that also shows numbers: with it set "1.234.567,89", else "1,234,567.89". The
// thousands mark stands only between groups of three digits, the decimal mark at most once with
// at most two digits after it (every number column keeps two decimals), an optional sign before,
// nothing else. Whether a figure may be below 0 is the field's own rule.
// Text that does not fit is refused, never read as some other number: "7,5" is 7.5 with the
// switch set and refused without it, "150.000" 150000 with it and refused without it.

// The largest number a number column keeps (DECIMAL(15,2)).
inline constexpr double kAngkaMaks = 9999999999999.99;

struct AngkaKetikan {
  std::optional<double> nilai;  // the number; none when the text was refused
  // Why it was refused, as a phrase after the field's name, ending with the form expected:
  // "bukan angka (tulis seperti 1,234,567.89)". "" when the text was read.
  std::string salah;
};

// The typed text read as a number; blanks around it are ignored and "" reads as 0.
AngkaKetikan baca_ketikan(const std::string& teks);
// The same for the field called `nama`, which opens the reason ("Harga bukan angka (...)").
AngkaKetikan baca_ketikan(const std::string& nama, const std::string& teks);
// The typed text without its thousands marks, for a field that writes those marks itself while
// the user types (and so owns them).
std::string tanpa_ribuan(const std::string& teks);
// A text baca_ketikan took, its whole part grouped by three again and the rest as typed ("1500,"
// shows as "1.500," with the switch set, so the decimal mark just typed stays).
std::string kelompokkan_ribuan(const std::string& teks);

// Shown text to number; 0 for missing, empty or non-numeric values.
double string_formatted_to_double(const std::string& v);
double string_formatted_to_double(const char* v);
double string_formatted_to_double(const std::optional<std::string>& v);
double string_formatted_to_double(const nlohmann::json& v);

// Shown text to whole number; 0 for missing, empty, non-numeric and
// fractional values (a fractional one also prints "Error ..." on stdout).
long long string_formatted_to_int(const std::string& v);
long long string_formatted_to_int(const char* v);
long long string_formatted_to_int(const std::optional<std::string>& v);
long long string_formatted_to_int(const nlohmann::json& v);

// Shown text to a text with a decimal point ("" -> "0"; with the switch set
// every "," becomes ".", points are kept).
std::string english(const std::string& s);

double if_null_then_zero(const std::optional<double>& x);

// ---- text ------------------------------------------------------------------

// "" for a missing value or a value that is not text; a text as it is.
std::string blank_jika_null(const std::string& v);
std::string blank_jika_null(const char* v);
std::string blank_jika_null(const std::optional<std::string>& v);
std::string blank_jika_null(const nlohmann::json& v);

// True only for a text whose lower-case form is "true".
bool strtobool(const std::string& v);
bool strtobool(const char* v);
bool strtobool(const std::optional<std::string>& v);
bool strtobool(const nlohmann::json& v);

// "True" / "False".
std::string booltostr(bool b);

// Escapes a text for use inside a single-quoted SQL string: a backslash
// before every backslash, single quote and double quote.
std::string mysql_save(const std::string& s);

// null (the SQL word) for a missing or empty value, else 'escaped text'.
std::string safe_date(const std::string& v);
std::string safe_date(const char* v);
std::string safe_date(const std::optional<std::string>& v);

// The part of s after the first start marker and before the first end
// marker ("" markers mean the start / end of s); "" when a marker is absent
// or the end lies before the start.
std::string copy_kata(const std::string& s, const std::string& start, const std::string& end);

// Exactly width characters of s, cut or filled with blanks on the right.
std::string panjang(int width, const std::string& s);

// ---- dates (local time of the machine) ------------------------------------
// Each has a form taking the moment to use instead of now.

std::string tanggal_sekarang();                       // "yyyy-MM-dd"
std::string tanggal_sekarang(const std::tm& now);
std::string tanggal_sekarang_format_faktur();         // "ddMMyy"
std::string tanggal_sekarang_format_faktur(const std::tm& now);
std::string jam_sekarang();                           // "HH:mm:ss"
std::string jam_sekarang(const std::tm& now);
std::string tahun_sekarang();                         // "yyyy"
std::string tahun_sekarang(const std::tm& now);
std::string bulan_sekarang();                         // "MM"
std::string bulan_sekarang(const std::tm& now);
std::string bulan_lalu();                             // month - 1: "0" in January
std::string bulan_lalu(const std::tm& now);
std::string begin_day();                              // "yyyy-MM-01"
std::string begin_day(const std::tm& now);
std::string last_day();                               // "yyyy-MM-<last day>"
std::string last_day(const std::tm& now);

// Today when s is "", "0000-00-00" or "1899-12-30" (no date), else s.
std::string if_kosong_now(const std::string& s);
std::string if_kosong_now(const std::string& s, const std::tm& now);

// An ISO 8601 date or date-time (local time when it has no zone) shown as
// "d MMMM y" in Jakarta time with Indonesian month names ("5 Januari 2024");
// s unchanged when it is no date.
std::string stringtodate(const std::string& s);
