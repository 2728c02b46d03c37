/*
 * Turns a MySQL error about a value that does not fit into a sentence for the user. The table is
 * read from the start of the statement and the column from the end of the error text, both by
 * plain scanning without asking the database. What neither text gives stays empty, and the message
 * is worded around the gap.
 */
#include "global/relay/nilai_tidak_muat.h"

#include <cctype>

#include "global/relay/statement_text.h"

namespace vr::relay {
namespace {

constexpr unsigned kTooLong = 1406, kOutOfRange = 1264, kTruncated = 1265, kIncorrectValue = 1366;

// The cast matters: isalnum is undefined for a negative char, such as a UTF-8 byte where char is
// signed.
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The next word or quoted name of `s` from `i` on; `i` ends after it.
std::string next_name(const std::string& s, size_t& i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == '`') {
    size_t end = s.find('`', i + 1);
    if (end == std::string::npos) end = s.size();
    std::string out = s.substr(i + 1, end - i - 1);
    i = end + 1;
    return out;
  }
  size_t b = i;
  while (i < s.size() && name_char(s[i])) ++i;
  return s.substr(b, i - b);
}

// "db.t" or "t", quoted or not: the table's own name.
std::string table_name(const std::string& s, size_t& i) {
  std::string name = next_name(s, i);
  // Each dot replaces the name read so far, so "db.t" gives first "db", then "t".
  while (i < s.size() && s[i] == '.') {
    ++i;
    name = next_name(s, i);
  }
  return name;
}

}  // namespace

bool nilai_tidak_muat(unsigned code) {
  return code == kTooLong || code == kOutOfRange || code == kTruncated || code == kIncorrectValue;
}

TempatNilai tempat_nilai(const std::string& statement, const std::string& error) {
  TempatNilai t;
  size_t i = 0;
  const std::string head = upper(next_name(statement, i));
  if (head == "INSERT" || head == "REPLACE" || head == "UPDATE") {
    for (;;) {
      // Reads ahead on a copy: `i` moves only past a modifier, so in "INSERT INTO t" the word "t"
      // ends the loop still unread for table_name.
      size_t at = i;
      const std::string word = upper(next_name(statement, at));
      if (word != "LOW_PRIORITY" && word != "DELAYED" && word != "HIGH_PRIORITY" && word != "IGNORE" && word != "INTO")
        break;
      i = at;
    }
    t.tabel = table_name(statement, i);
  }
  // "... for column 'x' at row 1" or "... for column `db`.`t`.`x` at row 1"
  size_t at = error.rfind("column ");
  if (at != std::string::npos) {
    size_t j = at + 7;
    std::string name;
    for (;;) {
      // For `db`.`t`.`x` the name becomes db, t, then x, and the last one stays.
      if (j >= error.size() || (error[j] != '\'' && error[j] != '`')) break;
      const char q = error[j];
      size_t end = error.find(q, j + 1);
      if (end == std::string::npos) break;
      name = error.substr(j + 1, end - j - 1);
      j = end + 1;
      if (j >= error.size() || error[j] != '.') break;
      ++j;
    }
    t.kolom = name;
  }
  return t;
}

// `batas` is used only for kTooLong; a code other than kTooLong and kOutOfRange gets the general
// wording.
std::string pesan_tidak_muat(unsigned code, const TempatNilai& t, std::optional<long long> batas) {
  std::string isian = "Isian " + (t.kolom.empty() ? std::string("yang diisi") : t.kolom);
  if (!t.tabel.empty()) isian += " (" + t.tabel + ")";
  std::string salah;
  if (code == kTooLong)
    salah = " terlalu panjang" + (batas ? " (paling banyak " + std::to_string(*batas) + " karakter)" : std::string());
  else if (code == kOutOfRange)
    salah = " di luar batas angka yang dapat disimpan";
  else
    salah = " tidak berisi nilai yang dapat disimpan di kolomnya";
  return isian + salah + "; tidak ada yang disimpan";
}

}  // namespace vr::relay
