/*
 * Checks a code and returns the reason it is refused, or an empty string; the stricter check
 * rejects blanks, then delegates.
 */
#include "global/format_kode.h"

std::string alasan_kode_boleh_kosong(std::string_view kode, std::string_view caption) {
  if (kode.size() > 50) return std::string(caption) + " lebih dari 50 karakter";
  // Unsigned, because UTF-8 bytes from 0x80 up could otherwise be negative and count as control
  // characters.
  for (unsigned char c : kode) {
    if (c == ';' || c == '#' || c == '\'' || c == '"' || c == '`' || c == '\\')
      return std::string(caption) + " tidak boleh memuat ; # ' \" ` atau \\";
    if (c < 0x20 || c == 0x7f) return std::string(caption) + " tidak boleh memuat baris baru atau tab";
  }
  return "";
}

std::string alasan_kode_tidak_sah(std::string_view kode, std::string_view caption) {
  if (kode.find_first_not_of(" \t") == std::string_view::npos) return std::string(caption) + " kosong";
  return alasan_kode_boleh_kosong(kode, caption);
}
