/*
 * Turns C++ values into SQL literals, builds statements from them, and collects the statements of
 * one request in a Batch. Texts pass through mysql_save before they are quoted, while table names,
 * column names and conditions go in as given. A Batch keeps four lists side by side: statements,
 * checks, rows named by the save, and steps for after success. Rows are named first, then claimed
 * by the movements that change them, and the steps run only when the caller asks for it.
 */
#include "global/sql.h"

#include "global/global.h"

namespace sql {

std::string teks(const std::string& s) { return "'" + mysql_save(s) + "'"; }

std::string angka(double x) { return "'" + double_to_string_english(x) + "'"; }

std::string angka_polos(double x) { return double_to_string_english(x); }

std::string bendera(bool b) { return b ? "'True'" : "'False'"; }

// The SQL word null has to stay outside quotes, so the empty date is handled before teks would
// quote it.
std::string tanggal(const std::string& yyyy_mm_dd) { return yyyy_mm_dd.empty() ? "null" : teks(yyyy_mm_dd); }

namespace {
// The text for LIKE, its own "%", "_" and backslash each behind a backslash.
std::string harfiah(const std::string& s) {
  std::string pola;
  pola.reserve(s.size() + 8);
  for (char c : s) {
    // Two layers of escaping are needed: "5%" becomes "5\%" here, and mysql_save then doubles the
    // backslash. The string literal takes one backslash away again, so LIKE still sees "\%".
    if (c == '%' || c == '_' || c == '\\') pola += '\\';
    pola += c;
  }
  return mysql_save(pola);
}
}  // namespace

std::string mirip(const std::string& s) { return "'%" + harfiah(s) + "%'"; }

std::string mirip_awal(const std::string& s) { return "'" + harfiah(s) + "%'"; }

std::string insert(const std::string& tabel, const Kolom& kolom) {
  std::string nama, nilai;
  for (const auto& [k, v] : kolom) {
    nama += (nama.empty() ? "" : ",") + k;
    nilai += (nilai.empty() ? "" : ",") + v.sql();
  }
  return "insert into " + tabel + " (" + nama + ") values (" + nilai + ")";
}

std::string set(const Kolom& kolom) {
  std::string out;
  for (const auto& [k, v] : kolom) out += (out.empty() ? "" : ",") + k + "=" + v.sql();
  return out;
}

std::string update(const std::string& tabel, const Kolom& kolom, const std::string& where) {
  return "update " + tabel + " set " + set(kolom) + " where " + where;
}

std::string sama(const std::string& kolom, const Nilai& nilai) { return kolom + "=" + nilai.sql(); }

// Needs at least one text: an empty list gives "()", which MySQL does not accept after IN.
std::string daftar(const std::vector<std::string>& isi) {
  std::string out;
  for (const auto& t : isi) out += (out.empty() ? "" : ",") + teks(t);
  return "(" + out + ")";
}

std::string persis_salah_satu(const std::string& kolom, const std::vector<std::string>& teks) {
  return "binary coalesce(" + kolom + ",'') in " + daftar(teks);
}

std::string gagal_bila(const std::string& kondisi) {
  // The inner table has two rows and the condition is tested against both, so one that does not
  // depend on them keeps both or neither.
  return "(select 1 from (select 1 union all select 2) dua where " + kondisi + ")";
}

std::string Select::teks() const {
  std::string out = pilih;
  if (!syarat.empty()) out += " where " + syarat;
  if (!grup.empty()) out += " group by " + grup;
  if (!urut.empty()) out += " order by " + urut;
  return out;
}

Select Select::tanpa_found_rows() const {
  static const std::string calc = "select SQL_CALC_FOUND_ROWS ";
  Select s = *this;
  // Only this exact spelling at the very start is cut: "select SQL_CALC_FOUND_ROWS kode" becomes
  // "select kode". Other text is copied unchanged.
  if (s.pilih.compare(0, calc.size(), calc) == 0) s.pilih = "select " + s.pilih.substr(calc.size());
  return s;
}

Batch& Batch::tambah(std::string statement) {
  if (!statement.empty()) perintah_.push_back(std::move(statement));
  return *this;
}

Batch& Batch::tambah(Batch other) {
  for (auto& p : other.perintah_) perintah_.push_back(std::move(p));
  for (auto& p : other.pemeriksaan_) pemeriksaan_.push_back(std::move(p));
  for (auto& f : other.sesudah_ok_) sesudah_ok_.push_back(std::move(f));
  // Rows named in both batches stay twice; lookups take the first match, so this batch's entry and
  // its moved mark win.
  for (auto& d : other.disebut_) disebut_.push_back(std::move(d));
  return *this;
}

Batch& Batch::tolak_bila(const std::string& kondisi, std::string pesan, bool baca_ulang, std::string kondisi_ulang) {
  return tolak_bila_salah_satu({{kondisi, std::move(pesan), baca_ulang, std::move(kondisi_ulang)}}, kondisi);
}

Batch& Batch::tolak_bila_salah_satu(std::vector<Pemeriksaan> semua, const std::string& kondisi) {
  if (semua.empty()) return *this;
  std::string syarat = kondisi;
  // The brackets keep an "or" or "and" inside one check from mixing with its neighbours: a and b
  // give "(a) or (b)".
  if (syarat.empty())
    for (const auto& p : semua) syarat += (syarat.empty() ? "(" : " or (") + p.kondisi + ")";
  tambah("select " + gagal_bila(syarat));
  for (auto& p : semua) pemeriksaan_.push_back(std::move(p));
  return *this;
}

Batch& Batch::tambah_berperiksa(std::string statement, Pemeriksaan cek) {
  tambah(std::move(statement));
  pemeriksaan_.push_back(std::move(cek));
  return *this;
}

Batch::BarisDisebut* Batch::cari_baris(const std::string& tabel, const std::vector<std::string>& kunci) {
  for (BarisDisebut& d : disebut_)
    if (d.tabel == tabel && d.kunci == kunci) return &d;
  return nullptr;
}

void Batch::sebut_baris(const std::string& tabel, std::vector<std::string> kunci, Pemeriksaan cek) {
  // A row named again keeps its first check and its moved mark, so it cannot be claimed twice.
  if (cari_baris(tabel, kunci)) return;
  disebut_.push_back({tabel, std::move(kunci), std::move(cek)});
}

std::optional<Batch::Pemeriksaan> Batch::pindah_baris(const std::string& tabel, const std::vector<std::string>& kunci) {
  BarisDisebut* d = cari_baris(tabel, kunci);
  if (!d || d->dipindah) return std::nullopt;
  d->dipindah = true;
  return d->cek;
}

bool Batch::sudah_dipindah(const std::string& tabel, const std::vector<std::string>& kunci) const {
  for (const BarisDisebut& d : disebut_)
    if (d.tabel == tabel && d.kunci == kunci) return d.dipindah;
  return false;
}

void Batch::lepas_baris(const std::string& tabel, const std::vector<std::string>& kunci) {
  std::erase_if(disebut_, [&](const BarisDisebut& d) { return d.tabel == tabel && d.kunci == kunci; });
}

Batch& Batch::sesudah_ok(std::function<void()> langkah) {
  sesudah_ok_.push_back(std::move(langkah));
  return *this;
}

std::string Batch::teks() const {
  std::string out;
  // No empty statement gets into the list, so an empty result means the first one and no
  // separator.
  for (const auto& p : perintah_) out += (out.empty() ? "" : ";") + p;
  return out;
}

void Batch::jalankan_sesudah_ok() {
  // The steps are taken out before they run, so one that adds a step to this batch does not
  // disturb the loop, and a second call does not repeat them.
  auto langkah = std::move(sesudah_ok_);
  sesudah_ok_.clear();
  for (auto& f : langkah) f();
}

}  // namespace sql
