// Small operations on texts, whole numbers and dates.
#pragma once

#include <string>

#include <glibmm/datetime.h>

// Runs of blanks shortened to one, each blank-separated word with an
// upper-case first character and lower-case rest ("  kopi   SUSU" -> " Kopi Susu").
std::string toTitleCase(const std::string& s);
// First character upper-case, the rest lower-case; "" stays "".
std::string toCapitalized(const std::string& s);
// The text with its ASCII letters in lower case; other bytes (UTF-8 included) unchanged.
std::string huruf_kecil(std::string s);
// The text as a message names it: cut after `maks` characters (bytes, where it is no UTF-8),
// ending in "…" when cut.
std::string teks_pendek(const std::string& s, std::size_t maks);

// True for a real calendar date written "yyyy-MM-dd" (year 1000 to 9999).
bool tanggal_nyata(const std::string& s);

// The digits of n, filled on the left with "0" to `width`; never cut.
std::string addLeadingZeros(long long n, int width);

// d (local time) with its month replaced; months outside 1..12 and days past
// the end of the month carry over into the neighbouring months and years.
Glib::DateTime copyWith(const Glib::DateTime& d, int month);
// d moved 23 months back (the start of a 24-month series).
Glib::DateTime KurangiMonths(const Glib::DateTime& d);
