/*
 * Pins down the global number, text and date helpers with tables of inputs and expected results.
 * Number tests depend on the global flag indonesian_number_format, which decides whether "." or
 * "," groups thousands, so they set it through a guard that puts the old value back. EXPECT checks
 * carry on after a failure, and many table loops print the input to show which row broke. Date
 * tests pass a fixed std::tm instead of the clock where they can, and the one that needs a time
 * zone sets TZ for the process and restores it at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/form/isian.h"

namespace {

// The member initializer copies the flag before the constructor body overwrites it, so saved holds
// the outer value. Nested guards must end in reverse order of creation, which block scope ensures.
struct SwitchGuard {
  bool saved = indonesian_number_format;
  explicit SwitchGuard(bool on) { indonesian_number_format = on; }
  ~SwitchGuard() { indonesian_number_format = saved; }
};

// Takes a calendar year and a month from 1 to 12 and converts them to the std::tm offsets:
// day(2024, 2, 7) stores tm_year 124 and tm_mon 1. The weekday and day of the year stay 0, so a
// helper tested with it cannot rely on them.
std::tm day(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = hh;
  t.tm_min = mm;
  t.tm_sec = ss;
  return t;
}

}  // namespace

TEST(NumberFormat, ShownNumbersInBothSeparatorStyles) {
  struct Case { double x; const char* id; const char* us; };
  // At most two decimals are shown and trailing zeros are dropped, so 1234567.1 ends in ",1" and
  // 1000 has no decimals. A value that is zero after rounding gives empty text.
  const Case cases[] = {
      {1234.567, "1.234,57", "1,234.57"},
      {0.5, "0,5", "0.5"},
      {-2500.75, "-2.500,75", "-2,500.75"},
      {1000, "1.000", "1,000"},
      {0, "", ""},
      {-0.001, "", ""},            // rounds to zero: no "-0"
      {1234567.1, "1.234.567,1", "1,234,567.1"},
      {999.999, "1.000", "1,000"},  // rounding carries into the thousands
      {100, "100", "100"},
  };
  for (const Case& c : cases) {
    {
      // The inner block ends this guard before the next one is made, so each saves and restores
      // the value from outside the loop.
      SwitchGuard g(true);
      EXPECT_EQ(double_to_string_formatted(c.x), c.id) << c.x;
    }
    SwitchGuard g(false);
    EXPECT_EQ(double_to_string_formatted(c.x), c.us) << c.x;
  }
}

TEST(NumberFormat, ZeroVariantsAndEnglish) {
  {
    SwitchGuard g(true);
    // Two decimals are forced for zero alone: 0 gives "0,00" while 1.5 stays "1,5".
    EXPECT_EQ(double_to_string_formatted_with_nol(0), "0,00");
    EXPECT_EQ(double_to_string_formatted_with_nol(1.5), "1,5");
    EXPECT_EQ(double_to_string_formatted_nol(0), "0");
    EXPECT_EQ(double_to_string_english(1234.567), "1234.57");  // never depends on the switch
  }
  SwitchGuard g(false);
  EXPECT_EQ(double_to_string_formatted_with_nol(0), "0.00");
  EXPECT_EQ(double_to_string_formatted_nol(0), "0");
  struct Case { double x; const char* out; };
  // No thousands marks and no exponent: 1e6 is written out as "1000000". Not-a-number becomes "0"
  // instead of leaking into the text.
  const Case cases[] = {{1234.567, "1234.57"}, {0, "0"}, {-0.5, "-0.5"}, {12.0, "12"},
                        {std::nan(""), "0"}, {1e6, "1000000"}};
  for (const Case& c : cases) EXPECT_EQ(double_to_string_english(c.x), c.out) << c.x;
}

TEST(NumberParse, ShownTextToNumber) {
  struct Case { bool id; const char* in; double out; };
  // The thousands mark is dropped wherever it stands, so with the switch set "1.5" reads as 15.
  // Text that is not a number as a whole gives 0; "1.2.3" is not cut short to 1.2.
  const Case cases[] = {
      {true, "1.234,5", 1234.5}, {true, "1.5", 15},   {true, "-2.500,75", -2500.75},
      {false, "1,234.5", 1234.5}, {false, "12.0", 12}, {false, " 7 ", 7},
      {false, "", 0},  {false, "abc", 0},  {false, "-", 0},  {false, "1.2.3", 0},
      {false, "NaN", 0}, {false, "1e3", 1000}, {true, ",5", 0.5},
  };
  for (const Case& c : cases) {
    SwitchGuard g(c.id);
    EXPECT_DOUBLE_EQ(string_formatted_to_double(c.in), c.out) << c.in << " id=" << c.id;
  }
}

TEST(NumberParse, MissingValuesAndJsonCells) {
  SwitchGuard g(false);
  EXPECT_EQ(string_formatted_to_double(std::optional<std::string>()), 0);
  // A null char pointer counts as a missing value; building a std::string from it would be
  // undefined behaviour.
  EXPECT_EQ(string_formatted_to_double(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(string_formatted_to_double(nlohmann::json()), 0);
  // Text inside JSON is read like shown text, so its "," is a thousands mark here, while a JSON
  // number is taken as it is.
  EXPECT_EQ(string_formatted_to_double(nlohmann::json("2,500.5")), 2500.5);
  EXPECT_EQ(string_formatted_to_double(nlohmann::json(3.25)), 3.25);
  EXPECT_EQ(angka(std::optional<std::string>()), "0");
  EXPECT_EQ(angka(""), "0");
  EXPECT_EQ(if_null_then_zero(std::nullopt), 0.0);
  EXPECT_EQ(if_null_then_zero(2.5), 2.5);
}

TEST(NumberParse, WholeNumbers) {
  SwitchGuard g(false);
  struct Case { const char* in; long long out; };
  // A fraction gives 0 rather than being truncated to 12, and twenty nines, beyond the range of
  // long long, give 0 rather than a clamped value.
  const Case cases[] = {{"12", 12}, {"12.5", 0}, {"1,234", 1234}, {"", 0}, {"x", 0},
                        {"-3", -3}, {"99999999999999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(string_formatted_to_int(c.in), c.out) << c.in;
  // JSON cells are numbers, not shown text: the switch never reads their point as a thousands mark
  struct Cell { nlohmann::json v; long long out; };
  // Read as shown text with the switch set, 12.5 would lose its point and become 125; both
  // settings must give 0.
  const Cell cells[] = {{5, 5}, {nlohmann::json(), 0}, {12.5, 0}, {-7, -7}};
  for (bool id : {false, true}) {
    SwitchGuard s(id);
    for (const Cell& c : cells) EXPECT_EQ(string_formatted_to_int(c.v), c.out) << c.v << " id=" << id;
  }
}

TEST(NumberParse, EnglishAndIsNumeric) {
  {
    SwitchGuard g(true);
    EXPECT_EQ(english("1.234,5"), "1.234.5");
    EXPECT_EQ(english(""), "0");
  }
  SwitchGuard g(false);
  EXPECT_EQ(english("1,234.5"), "1,234.5");
  struct Case { const char* s; bool ok; };
  // Outer spaces, an exponent and a point with digits on one side pass. Hexadecimal and "Infinity"
  // are refused although strtod would accept them, so a bare strtod call cannot replace this
  // check.
  const Case cases[] = {{"1", true},  {" -1.5 ", true}, {".5", true}, {"5.", true},
                        {"1e-3", true}, {"", false},    {"-", false}, {"1,5", false},
                        {"0x10", false}, {"Infinity", false}, {"1 2", false}};
  for (const Case& c : cases) EXPECT_EQ(isNumeric(c.s), c.ok) << c.s;
}

// A typed number is read by the switch that shows numbers, or refused naming the form expected;
// never read as another number (the old reading dropped the "," and took "7,5" as 75).
TEST(TypedNumbers, ReadByTheSwitchOrRefused) {
  struct Case {
    const char* typed;
    std::optional<double> id, us;  // with the switch set ("1.234,5") / clear ("1,234.5"); none: refused
  };
  // Both strings must outlive the table, whose rows keep their c_str() pointers. The long one is
  // all digits, so it has to be refused for its size and not for its form.
  const std::string huge(1 << 20, '9');  // a 1 MB text
  const std::string nines = "9999999999999";
  // The same text can be valid under one setting only. "150.000" is 150000 with the switch set, as
  // a group of three follows the point; with it clear the point is the decimal mark, and three
  // decimals exceed the two allowed.
  const Case cases[] = {
      {"", 0.0, 0.0},
      {" 12 ", 12.0, 12.0},
      {"7,5", 7.5, std::nullopt},               // a decimal comma; no group of three after ","
      {"11,5", 11.5, std::nullopt},
      {"7.5", std::nullopt, 7.5},               // a decimal point; no group of three after "."
      {"150.000", 150000.0, std::nullopt},      // thousands; three decimals
      {"150,000", std::nullopt, 150000.0},
      {"1.000,50", 1000.5, std::nullopt},       // the marks the other way round
      {"1,000.50", std::nullopt, 1000.5},
      {"1.234.567,89", 1234567.89, std::nullopt},
      {"1,234,567.89", std::nullopt, 1234567.89},
      {"1.500", 1500.0, std::nullopt},
      {"12,345", std::nullopt, 12345.0},
      {"1.2345", std::nullopt, std::nullopt},   // a group of four / four decimals
      {"1.23.456", std::nullopt, std::nullopt},
      {"0.500", std::nullopt, std::nullopt},    // a first group of 0 / three decimals
      {"0,5", 0.5, std::nullopt},
      {",5", 0.5, std::nullopt},
      {"5,", 5.0, std::nullopt},
      {"5.", std::nullopt, 5.0},
      {"1,2,3", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"-7", -7.0, -7.0},                       // a field's own rule says whether it may be below 0
      {"-1.500", -1500.0, std::nullopt},
      {"+3", 3.0, 3.0},
      {"-", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"1'; drop table kas; --", std::nullopt, std::nullopt},
      {"9.999.999.999.999,99", 9999999999999.99, std::nullopt},  // the most a DECIMAL(15,2) keeps
      {"10.000.000.000.000", std::nullopt, std::nullopt},
      {nines.c_str(), 9999999999999.0, 9999999999999.0},
      {huge.c_str(), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases)
    for (bool id : {true, false}) {
      SwitchGuard g(id);
      const AngkaKetikan a = baca_ketikan(c.typed);
      const std::optional<double>& mau = id ? c.id : c.us;
      EXPECT_EQ(a.nilai, mau) << std::string(c.typed).substr(0, 30) << " id=" << id;
      // Value and refusal exclude each other: salah is empty exactly when nilai holds a number, so
      // a caller may test either.
      EXPECT_EQ(a.salah.empty(), mau.has_value()) << c.typed << " id=" << id;
    }
}

// The refusal says what is wrong and shows the form the switch expects.
TEST(TypedNumbers, RefusalsNameTheFormExpected) {
  struct Case {
    bool id;
    const char* typed;
    const char* salah;
  };
  // The label passed in opens each message. A misplaced mark is named with the rule it broke, text
  // without a number gets the sample form alone, and a value that is too large gets the limit,
  // also written in the current style.
  const Case cases[] = {
      {false, "7,5", "Disc (%) salah tulis: \",\" hanya memisahkan kelompok tiga angka (tulis seperti 1,234,567.89)"},
      {false, "150.000", "Disc (%) salah tulis: paling banyak 2 angka di belakang \".\" (tulis seperti 1,234,567.89)"},
      {false, "1.000,50", "Disc (%) salah tulis: \".\" hanya sekali, sebagai tanda desimal (tulis seperti 1,234,567.89)"},
      {true, "7.5", "Disc (%) salah tulis: \".\" hanya memisahkan kelompok tiga angka (tulis seperti 1.234.567,89)"},
      {true, "abc", "Disc (%) bukan angka (tulis seperti 1.234.567,89)"},
      {true, "99999999999999", "Disc (%) terlalu besar (paling banyak 9.999.999.999.999,99)"},
  };
  for (const Case& c : cases) {
    SwitchGuard g(c.id);
    EXPECT_EQ(baca_ketikan("Disc (%)", c.typed).salah, c.salah) << c.typed;
  }
}

// A field that groups its amount as it is typed: its own marks are not read against the user, and
// regrouping keeps the decimal mark just typed.
TEST(TypedNumbers, GroupingAsTyped) {
  SwitchGuard g(true);
  // Typing a 0 after "1.500" leaves "1.5000" in the field. Dropping the marks gives "15000", and
  // regrouping gives "15.000".
  EXPECT_EQ(tanpa_ribuan("1.5000"), "15000");
  EXPECT_EQ(kelompokkan_ribuan("15000"), "15.000");
  // The trailing comma must survive, or decimals could never be typed after it.
  EXPECT_EQ(kelompokkan_ribuan("1500,"), "1.500,");
  EXPECT_EQ(kelompokkan_ribuan("1234567,8"), "1.234.567,8");
  EXPECT_EQ(kelompokkan_ribuan(",5"), ",5");
  // This guard saves true and ends first, after which g restores the value from before the test.
  SwitchGuard us(false);
  EXPECT_EQ(kelompokkan_ribuan("1,5000.25"), "15,000.25");
}

TEST(TextHelpers, NullsFlagsAndEscaping) {
  EXPECT_EQ(blank_jika_null(std::optional<std::string>()), "");
  EXPECT_EQ(blank_jika_null(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(blank_jika_null(nlohmann::json()), "");
  EXPECT_EQ(blank_jika_null(nlohmann::json(12)), "");  // not text
  EXPECT_EQ(blank_jika_null(nlohmann::json(" a ")), " a ");

  struct Flag { std::optional<std::string> v; bool out; };
  // Letter case is ignored, but spaces are not trimmed, and "1" or "yes" do not count as true.
  const Flag flags[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"1", false},
                        {"yes", false}, {"", false},    {std::nullopt, false}, {" true", false}};
  for (const Flag& f : flags) EXPECT_EQ(strtobool(f.v), f.out) << f.v.value_or("<null>");
  EXPECT_FALSE(strtobool(nlohmann::json(true)));  // only text counts
  EXPECT_EQ(booltostr(true), "True");
  EXPECT_EQ(booltostr(false), "False");

  struct Esc { const char* in; const char* out; };
  // Each input character is escaped once. The two characters \' become four, \\\', so a backslash
  // added for a quote is not escaped again.
  const Esc esc[] = {{"Jum'at", "Jum\\'at"}, {"a\"b", "a\\\"b"}, {"\\", "\\\\"},
                     {"\\'", "\\\\\\'"}, {"", ""}, {"plain", "plain"}};
  for (const Esc& e : esc) EXPECT_EQ(mysql_save(e.in), e.out) << e.in;

  // The result is a piece of SQL ready to insert: a bare null for a missing date, otherwise text
  // that already has its quotes. Callers must not add their own.
  EXPECT_EQ(safe_date(""), "null");
  EXPECT_EQ(safe_date(std::optional<std::string>()), "null");
  EXPECT_EQ(safe_date("2024-01-05"), "'2024-01-05'");
  EXPECT_EQ(safe_date("x' OR '1"), "'x\\' OR \\'1'");
}

TEST(TextHelpers, CopyKataAndPanjang) {
  struct Case { const char* s; const char* a; const char* b; const char* out; };
  // An empty start marker means from the beginning and an empty end marker means to the end; a
  // marker that is not found gives "". The end marker is searched for after the start marker, so
  // the "#d#" at the front of "#d#x#s#" does not count.
  const Case cases[] = {{"a#s#b#d#", "#s#", "#d#", "b"}, {"abc", "", "", "abc"},
                        {"abc", "x", "", ""},           {"abc", "", "x", ""},
                        {"#d#x#s#", "#s#", "#d#", ""},   {"key=val;", "key=", ";", "val"}};
  for (const Case& c : cases) EXPECT_EQ(copy_kata(c.s, c.a, c.b), c.out) << c.s;

  EXPECT_EQ(panjang(5, "abc"), "abc  ");
  EXPECT_EQ(panjang(2, "abc"), "ab");
  EXPECT_EQ(panjang(0, "abc"), "");
  EXPECT_EQ(panjang(-1, "abc"), "");
  // The input is four characters in six UTF-8 bytes; cutting at three bytes would return "hé".
  EXPECT_EQ(panjang(3, "héé!"), "héé");  // counts characters, not bytes
}

TEST(DateHelpers, FromAGivenDay) {
  const std::tm feb = day(2024, 2, 7, 9, 5, 3);
  EXPECT_EQ(tanggal_sekarang(feb), "2024-02-07");
  EXPECT_EQ(tanggal_sekarang_format_faktur(feb), "070224");
  EXPECT_EQ(jam_sekarang(feb), "09:05:03");
  EXPECT_EQ(tahun_sekarang(feb), "2024");
  EXPECT_EQ(bulan_sekarang(feb), "02");
  EXPECT_EQ(begin_day(feb), "2024-02-01");
  EXPECT_EQ(last_day(feb), "2024-02-29");
  EXPECT_EQ(last_day(day(2023, 12, 5)), "2023-12-31");
  EXPECT_EQ(last_day(day(2023, 2, 5)), "2023-02-28");
  // The month number is just lowered by one, without padding or wrapping: January gives "0", not
  // "12".
  EXPECT_EQ(bulan_lalu(day(2024, 1, 10)), "0");
  EXPECT_EQ(bulan_lalu(day(2024, 3, 10)), "2");
  for (const char* none : {"", "0000-00-00", "1899-12-30"})
    EXPECT_EQ(if_kosong_now(none, feb), "2024-02-07") << none;
  EXPECT_EQ(if_kosong_now("2023-05-01", feb), "2023-05-01");
  // The real date changes, so only the length of the yyyy-mm-dd form is checked.
  EXPECT_EQ(tanggal_sekarang().size(), 10u);
}

TEST(DateHelpers, StringToDateInJakarta) {
  const char* saved = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer from getenv. The pointer itself
  // is later used just to tell whether TZ was set.
  const std::string keep = saved ? saved : "";
  setenv("TZ", "Asia/Jakarta", 1);
  tzset();
  EXPECT_EQ(stringtodate("2024-01-05"), "5 Januari 2024");
  EXPECT_EQ(stringtodate("2024-08-17 10:20:30"), "17 Agustus 2024");
  EXPECT_EQ(stringtodate("2024-03-09 23:59"), "9 Maret 2024");
  // 20:00 UTC is 03:00 the next day in Jakarta, which moves the day, month and year.
  EXPECT_EQ(stringtodate("2024-12-31T20:00:00Z"), "1 Januari 2025");  // UTC+7
  EXPECT_EQ(stringtodate("kemarin"), "kemarin");
  EXPECT_EQ(stringtodate("2024-02-30"), "2024-02-30");
  // An empty TZ is a setting of its own, so a variable that was missing is removed, not set to "".
  // The tzset after it makes the C library take up the change.
  if (saved) setenv("TZ", keep.c_str(), 1); else unsetenv("TZ");
  tzset();
}

#include "core/extensions.h"

TEST(Extensions, CasingAndLeadingZeros) {
  struct Case { const char* in; const char* title; const char* cap; };
  // Title casing shrinks each run of spaces to one, also at the start. Capitalizing changes the
  // first character alone, so with leading spaces no letter is raised.
  const Case cases[] = {
      {"  kopi   SUSU", " Kopi Susu", "  kopi   susu"},
      {"es TEH ", "Es Teh ", "Es teh "},
      {"", "", ""},
      {"élan vital", "Élan Vital", "Élan vital"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toTitleCase(c.in), c.title) << c.in;
    EXPECT_EQ(toCapitalized(c.in), c.cap) << c.in;
  }
  EXPECT_EQ(addLeadingZeros(7, 3), "007");
  EXPECT_EQ(addLeadingZeros(1234, 3), "1234");
  EXPECT_EQ(addLeadingZeros(0, 3), "000");
}

TEST(Extensions, MonthArithmeticCarriesOver) {
  auto at = [](int y, int m, int d) { return Glib::DateTime::create_local(y, m, d, 10, 20, 30.25); };
  auto ymd = [](const Glib::DateTime& t) { return t.format("%Y-%m-%d %H:%M:%S"); };
  // The result is 23 months earlier: March 2024 less 23 is April 2022.
  EXPECT_EQ(ymd(KurangiMonths(at(2024, 3, 15))), "2022-04-15 10:20:30");
  EXPECT_EQ(ymd(KurangiMonths(at(2024, 3, 31))), "2022-05-01 10:20:30");  // 31 April -> 1 May
  EXPECT_EQ(ymd(copyWith(at(2024, 5, 10), 0)), "2023-12-10 10:20:30");
  // Month 0 is December of the year before, so -20 lies twenty months before that, in April 2022.
  EXPECT_EQ(ymd(copyWith(at(2024, 5, 10), -20)), "2022-04-10 10:20:30");
  EXPECT_EQ(ymd(copyWith(at(2024, 5, 10), 14)), "2025-02-10 10:20:30");
  EXPECT_EQ(KurangiMonths(at(2024, 3, 15)).get_microsecond(), 250000);
}
