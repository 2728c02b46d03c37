/*
 * Recognises gateway commands by their opening and runs them through the documents' entries. A
 * statement is looked up in one table, its arguments are cut out and checked, and only then is the
 * entry's code called; what matches no opening goes to the session as plain SQL. The rest serves
 * the entries: a stock check after a reversal, and the splitting and number checks for arguments.
 */
#include "global/relay/perintah_gateway.h"

#include <cctype>
#include <cmath>

#include "core/teks_angka.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/statement_text.h"

namespace vr::relay {
namespace {

// The table: one line per document file. Never destroyed: worker threads read it, and one may
// still be finishing a request while the program's statics are torn down.
const std::vector<PerintahGateway>& daftar() {
  // Built once, even when several threads arrive first, and not changed afterwards, so the entry
  // pointers `cari_perintah` hands out stay valid.
  static const auto* semua = [] {
    auto* d = new std::vector<PerintahGateway>;
    for (auto bagian : {perintah_penjualan, perintah_pembelian, perintah_nomor_dokumen, perintah_mutasi_barang,
                        perintah_stok_cabang}) {
      auto b = bagian();
      d->insert(d->end(), b.begin(), b.end());
    }
    return d;
  }();
  return *semua;
}

// Only `s` is upper-cased, so an `awalan` holding a small letter would match nothing.
bool diawali(std::string_view s, std::string_view awalan) {
  if (s.size() < awalan.size()) return false;
  for (size_t i = 0; i < awalan.size(); ++i)
    if (upper_ascii(s[i]) != awalan[i]) return false;
  return true;
}

}  // namespace

// The first match in table order wins: an opening that begins with another entry's whole opening
// must stand before it.
const PerintahGateway* cari_perintah(std::string_view statement) {
  statement = trim_left(statement);
  for (const auto& p : daftar())
    if (diawali(statement, p.awalan)) return &p;
  return nullptr;
}

// The result is a view into `statement`, whose text must outlive it.
std::string_view argumen_perintah(std::string_view statement, const PerintahGateway& p) {
  const std::string_view awalan = p.awalan;
  statement = trim(statement);
  if (statement.size() <= awalan.size()) return {};
  if (p.awalan_persis && statement.substr(0, awalan.size()) != awalan) return {};
  return trim(statement.substr(awalan.size()));
}

std::string periksa_perintah(std::string_view statement, const PerintahGateway& p) {
  const std::string_view awalan = p.awalan;
  const std::string_view nama = awalan.back() == '#' ? awalan.substr(0, awalan.size() - 1) : awalan;
  // Tested before the arguments, so a caller that got "" back may call `jalankan` without testing
  // it for empty.
  if (!p.jalankan) return "Perintah " + std::string(nama) + " belum didukung pada koneksi MySQL";
  std::string salah = p.periksa(argumen_perintah(statement, p));
  return salah.empty() ? "" : "Perintah " + std::string(nama) + " ditolak: " + salah;
}

// Each command is checked just before its turn: when the third is refused, the first two have
// already run, and undoing them is left to the transaction.
void jalankan_pergerakan(Session& s, const sql::Batch& statements, const RequestContext& ctx) {
  for (const std::string& st : statements) {
    const PerintahGateway* p = cari_perintah(st);
    if (!p) {
      s.exec(st);
      continue;
    }
    if (std::string salah = periksa_perintah(st, *p); !salah.empty()) throw SqlError(0, salah);
    p->jalankan(s, argumen_perintah(st, *p), ctx);
  }
}

// The match is exact: null, empty or "true" in small letters all fall back to the connection's
// way.
bool stok_cabang_tercatat(const std::optional<std::string>& flag, const RequestContext& ctx) {
  const std::string f = flag.value_or("");
  return f == "True" ? true : f == "False" ? false : ctx.stok_cabang;
}

void stok_cukup(Session& s, const std::vector<pergerakan::Stok>& diambil, const std::string& awal) {
  const std::vector<pergerakan::BarisStok> baris = pergerakan::baris_stok(diambil);
  if (baris.empty()) return;
  ResultSet setup = s.query("select stok_boleh_minus from setup_perusahaan limit 1");
  // Without a setup row the check goes on, as if negative stock were forbidden.
  if (!setup.rows.empty() && strtobool(setup.rows[0][0].value_or(""))) return;
  std::vector<std::pair<std::string, double>> ada;
  bool kurang = false;
  for (const pergerakan::BarisStok& r : baris) {
    // The rows were written by this request: what they hold now is what the request left.
    ResultSet q = s.query("select count(*),coalesce(min(" + r.kolom + "),0),coalesce(sum(" + r.kolom +
                          "),0),coalesce((select nama from barang where kode=" + sql::teks(r.barang) + "),'') from " +
                          r.tabel + " where " + r.syarat + " for update");
    // An aggregate without "group by" gives one row even when nothing matches, so the count is
    // what tells a missing row from one holding 0.
    const auto& h = q.rows.at(0);
    const bool ada_baris = cells::desimal(h[0].value_or("0")).value_or(0) > 0;
    const double min = cells::desimal(h[1].value_or("0")).value_or(0), sum = cells::desimal(h[2].value_or("0")).value_or(0);
    // a row that is not there was given nothing, and has nothing taken
    const bool baris_kurang = ada_baris && min < 0;
    kurang = kurang || baris_kurang;
    // One entry per element of `baris`, in the same order. A row now at -2 after 5 were taken
    // reports -2 + 5 = 3, what was there before.
    ada.push_back({h[3].value_or(""), baris_kurang ? sum + r.qty : r.qty});
  }
  if (kurang) throw SqlError(0, awal + ": " + pergerakan::pesan_stok_kurang(baris, ada, "yang diambil kembali"));
}

std::string alasan_angka_tidak_sah(std::string_view teks, std::string_view nama) {
  // from_chars reads "nan" and "inf" as numbers, and a stock column would take them as 0
  constexpr double kBatas = 1e13;
  const std::optional<double> d = cells::desimal(std::string(teks));
  if (!d) return std::string(nama) + " bukan angka";
  // NaN compares false with the limit, so it needs the isfinite test. The limit itself is refused,
  // on the negative side too.
  if (!std::isfinite(*d) || std::fabs(*d) >= kBatas)
    return std::string(nama) + " di luar batas angka yang dapat disimpan";
  return "";
}

std::string teks_angka_argumen(double x) { return std::isfinite(x) ? double_to_string_english(x) : "nan"; }

// Empty fields are kept, so callers can count on positions: "a#__#" split at "#__#" gives "a" and
// "", and an empty `s` gives one empty field. `sep` must not be empty, or `at` would not advance.
std::vector<std::string_view> pecah_argumen(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  for (size_t at = 0;;) {
    size_t next = s.find(sep, at);
    out.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return out;
    at = next + sep.size();
  }
}

}  // namespace vr::relay
