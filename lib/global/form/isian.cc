/*
 * Matches typed text against lookup names and converts dates between a field's text and a picker.
 * Both name comparisons fold case the same way, so they agree on which letters are equal. Writing
 * a date clamps it, while reading one rejects years outside 1900 to 2100.
 */
#include "global/form/isian.h"

#include <glib.h>

#include <cstdio>

#include "global/global.h"

namespace {

std::string lipat(const std::string& s) {
  gchar* f = g_utf8_casefold(s.c_str(), -1);
  std::string r = f ? f : "";
  g_free(f);
  return r;
}

}  // namespace

std::optional<EntriLookup> cocokkan_lookup(const std::vector<EntriLookup>& list, const std::string& text) {
  const std::string t = lipat(text);
  std::optional<EntriLookup> hit;
  for (const auto& e : list)
    if (lipat(e.nama) == t) hit = e;  // the last match wins
  return hit;
}

bool mengandung(const std::string& nama, const std::string& text) {
  return lipat(nama).find(lipat(text)) != std::string::npos;
}

std::vector<EntriLookup> opsi_lookup(const DaftarLookup& daftar, const std::string& teks) {
  if (daftar.opsi) return daftar.opsi(teks);
  std::vector<EntriLookup> out;
  if (!daftar.semua) return out;
  // semua() returns a fresh vector by value, so its entries can be moved out.
  for (auto& e : daftar.semua())
    if (mengandung(e.nama, teks)) out.push_back(std::move(e));
  return out;
}

bool karakter_angka(char32_t c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; }

std::string tanggal_dipilih(unsigned tahun, unsigned bulan, unsigned hari) {
  if (tahun < 1900) tahun = 1900, bulan = 1, hari = 1;
  // Anything past the last day collapses onto it: 2100-01-02 becomes 2100-01-01.
  if (tahun > 2100 || (tahun == 2100 && (bulan > 1 || hari > 1))) tahun = 2100, bulan = 1, hari = 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", tahun % 10000, bulan % 100, hari % 100);
  return buf;
}

std::optional<TanggalPicker> tanggal_awal_picker(const std::string& teks) {
  TanggalPicker t{};
  if (std::sscanf(if_kosong_now(teks).c_str(), "%d-%d-%d", &t.tahun, &t.bulan, &t.hari) != 3) return std::nullopt;
  if (t.tahun < 1900 || t.tahun > 2100 || t.bulan < 1 || t.bulan > 12) return std::nullopt;
  // GDateDay holds 8 bits, so a day of 257 would wrap to 1; out-of-range days become 0, which GLib
  // rejects.
  if (!g_date_valid_dmy(static_cast<GDateDay>(t.hari < 1 || t.hari > 31 ? 0 : t.hari),
                        static_cast<GDateMonth>(t.bulan), static_cast<GDateYear>(t.tahun)))
    return std::nullopt;  // the month has no such day
  return t;
}
