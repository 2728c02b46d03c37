#include "core/catat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <iterator>
#include <regex>

namespace catat {
namespace {

bool dari_lingkungan() {
  const char* v = std::getenv("VARNORETAIL_DEBUG");
  return v && *v && std::strcmp(v, "0") != 0;
}

bool& aktif() {
  static bool a = dari_lingkungan();
  return a;
}

// One line written whole: the workers and the main loop all write.
void tulis(const std::string& teks) {
  static std::mutex kunci;
  const std::string baris = samarkan(teks) + "\n";
  std::lock_guard<std::mutex> g(kunci);
  std::fwrite(baris.data(), 1, baris.size(), stdout);
  std::fflush(stdout);
}

// Names whose values are secrets: anything with pass, pwd, secret or token in it, and the access
// codes of the gateway and the relay.
constexpr const char* kNama = R"((?:[a-z0-9_]*(?:pass|pwd|secret|token)[a-z0-9_]*|kode_api|api|api_key))";

}  // namespace

bool jejak_aktif() { return aktif(); }
void set_jejak_aktif(bool a) { aktif() = a; }

void info(const std::string& teks) { tulis(teks); }

void gagal(const std::string& apa, const std::string& rincian) {
  if (rincian.empty() || !jejak_aktif()) return tulis(apa);
  tulis(apa + ": " + rincian);
}

void jejak(const std::string& teks) {
  if (jejak_aktif()) tulis(teks);
}

std::string samarkan(const std::string& teks) {
  using std::regex;
  const auto f = regex::ECMAScript | regex::icase;
  const std::string nama = kNama;
  // SQL: name = 'value', name = md5('value'), name = password('value'); '' and \' inside
  static const regex sql(R"~(\b()~" + nama + R"~(\s*=\s*(?:(?:md5|sha1|sha2|password)\s*\(\s*)?)'(?:[^'\\]|\\[\s\S]|'')*')~",
                         f);
  // whatever is hashed in SQL is a password: md5('value') anywhere (a column list's insert too)
  static const regex hash(R"~((\b(?:md5|sha1|sha2|password)\s*\(\s*)'(?:[^'\\]|\\[\s\S]|'')*')~", f);
  // JSON: "name": "value", and the same written inside a JSON string (\"name\":\"value\")
  static const regex json(R"~(("()~" + nama + R"~()"\s*:\s*)"(?:[^"\\]|\\[\s\S])*")~", f);
  static const regex json_dalam(
      R"~((\\"()~" + nama + R"~()\\"\s*:\s*)\\"(?:[^"\\]|\\\\\\[\s\S]|\\\\[^\\]|\\[^"\\])*\\")~", f);
  // URLs: scheme://user:password@host and ?name=value&...
  static const regex pengguna(R"~((\b[a-z][a-z0-9+.-]*://[^:/@\s]+:)[^@/\s]+@)~", f);
  static const regex kueri(R"~(([?&])~" + nama + R"~(=)[^&#\s"']*)~", f);
  // most lines name no secret at all: they are left as they are without a regex pass
  std::string kecil(teks.size(), ' ');
  std::transform(teks.begin(), teks.end(), kecil.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  static const char* const tanda[] = {"pass", "pwd", "secret", "token", "api", "md5", "sha", "@"};
  if (std::none_of(std::begin(tanda), std::end(tanda), [&](const char* t) { return kecil.find(t) != std::string::npos; }))
    return teks;
  std::string out = std::regex_replace(teks, sql, "$1'***'");
  out = std::regex_replace(out, hash, "$1'***'");
  out = std::regex_replace(out, json, "$1\"***\"");
  out = std::regex_replace(out, json_dalam, "$1\\\"***\\\"");
  out = std::regex_replace(out, pengguna, "$1***@");
  out = std::regex_replace(out, kueri, "$1***");
  return out;
}

}  // namespace catat
