/*
 * Picks the suggestions for the filter fields from lists already in memory. Region lookups go
 * through saring, which combines a test on the parent code with a case-insensitive search in the
 * name; areas are plain texts and use the name search alone. Results keep the order of the input
 * list.
 */
#include "screens/datamaster/ModalRoute/dialog_filter_saran.h"

#include <glib.h>

namespace saran_filter {

namespace {

// GLib lowers UTF-8 letters beyond ASCII too. Its buffer is copied into `out` before being freed.
std::string kecil(const std::string& s) {
  gchar* lower = g_utf8_strdown(s.c_str(), gssize(s.size()));
  std::string out = lower ? lower : s;
  g_free(lower);
  return out;
}

// `ketik_kecil` must already be lower case; only the name is lowered here. "dun" finds "Bandung",
// while "Dun" would not.
bool memuat(const std::string& nama, const std::string& ketik_kecil) {
  return ketik_kecil.empty() || kecil(nama).find(ketik_kecil) != std::string::npos;
}

template <class T, class Induk>
std::vector<Entri> saring(const std::vector<T>& list, Induk induk_cocok, const std::string& ketik) {
  const std::string k = kecil(ketik);
  std::vector<Entri> out;
  for (const auto& r : list)
    if (induk_cocok(r) && memuat(r.nama, k)) out.push_back({r.kode, r.nama});
  return out;
}

template <class T>
std::vector<Entri> semua(const std::vector<T>& list) {
  return saring(list, [](const T&) { return true; }, "");
}

}  // namespace

std::vector<Entri> entri(const std::vector<Provinsi>& list) { return semua(list); }
std::vector<Entri> entri(const std::vector<Kota>& list) { return semua(list); }
std::vector<Entri> entri(const std::vector<Kecamatan>& list) { return semua(list); }

std::vector<Entri> provinsi(const std::vector<Provinsi>& list, const std::string& ketik) {
  return saring(list, [](const Provinsi&) { return true; }, ketik);
}

// The parent code must match exactly. An empty `induk` does not mean all cities: it matches only
// those whose own province code is empty.
std::vector<Entri> kota(const std::vector<Kota>& list, const std::string& induk, const std::string& ketik) {
  return saring(list, [&](const Kota& r) { return r.kode_provinsi == induk; }, ketik);
}

std::vector<Entri> kecamatan(const std::vector<Kecamatan>& list, const std::string& induk, const std::string& ketik) {
  return saring(list, [&](const Kecamatan& r) { return r.kode_kabupaten == induk; }, ketik);
}

// With duplicate codes the first entry wins.
std::optional<std::string> nama_dari_kode(const std::vector<Entri>& list, const std::string& kode) {
  for (const auto& e : list)
    if (e.kode == kode) return e.nama;
  return std::nullopt;
}

std::vector<std::string> area(const std::vector<std::string>& list, const std::string& ketik) {
  std::vector<std::string> out;
  // Needed because memuat accepts every name for an empty text.
  if (ketik.empty()) return out;
  const std::string k = kecil(ketik);
  for (const auto& a : list)
    if (memuat(a, k)) out.push_back(a);
  return out;
}

}  // namespace saran_filter
