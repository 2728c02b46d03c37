#include "global/relay/kode_baru.h"

#include "global/global.h"
#include "global/relay/statement_text.h"
#include "global/sql.h"

#include <mysqld_error.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace vr::relay {
namespace {

const std::vector<DocumentKind> kKinds = {
    {"SELECT KODE PENJUALAN BARU", "penjualan", "kd_penjualan_toko", nullptr, true},
    {"SELECT KODE BAYARHUTANG BARU", "hutang", "kd_bayar_hutang", nullptr, false},
    {"SELECT KODE BAYARPIUTANG BARU", "piutang", nullptr, "BPT", false},
    {"SELECT KODE PEMBELIAN BARU", "pembelian", nullptr, "PBL", false},
    {"SELECT KODE MUTASIBARANG BARU", "mutasibarang", nullptr, "MTB", false},
    {"SELECT KODE MUTASIKAS BARU", "mutasikas", nullptr, "MTK", false},
    {"SELECT KODE PEMASUKAN BARU", "pemasukan", nullptr, "PMS", false},
    {"SELECT KODE PENGELUARAN BARU", "pengeluaran", nullptr, "PGL", false},
};

std::string pad(unsigned long long counter, int width) {
  std::string digits = std::to_string(counter);
  if (digits.size() < static_cast<size_t>(width)) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::optional<unsigned long long> whole_number(std::string_view s) {
  if (s.empty() || s.size() > 19) return std::nullopt;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  return v;
}

std::string first_cell(Session& s, const std::string& sql) {
  ResultSet r = s.query(sql);
  if (r.rows.empty() || r.rows[0].empty() || !r.rows[0][0]) return "";
  return *r.rows[0][0];
}

bool found(Session& s, const std::string& sql) { return !s.query(sql).rows.empty(); }

// Inserts the reservation; false when another workstation holds that number already.
bool reserve(Session& s, const std::string& sql) {
  try {
    s.exec(sql);
    return true;
  } catch (const SqlError& e) {
    if (e.code == ER_DUP_ENTRY) return false;
    throw;
  }
}

std::string prefix_of(Session& s, const DocumentKind& kind) {
  if (!kind.prefix_column) return kind.fixed_prefix;
  return first_cell(s, std::string("select ") + kind.prefix_column + " from setup_perusahaan");
}

}  // namespace

const std::vector<DocumentKind>& document_kinds() { return kKinds; }

Today Today::local() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return {tanggal_sekarang(now), tanggal_sekarang_format_faktur(now)};
}

std::optional<unsigned long long> counter_of(std::string_view number) {
  size_t dash = number.rfind('-');
  if (dash == std::string_view::npos || number.size() < dash + 1 + 6 + 1) return std::nullopt;
  return whole_number(number.substr(dash + 1 + 6));
}

std::string kode_baru_transaksi_penjualan(Session& s, const std::string& operator_name,
                                          const Today& today) {
  const DocumentKind& kind = kKinds[0];
  const std::string prefix = prefix_of(s, kind);
  const std::string stem = prefix + "-" + today.ddMMyy;
  const std::string like = sql::mirip_awal(stem);
  // The counter continues after the greatest number of the day: the one the sales record for
  // today (kept by its date, the greatest of the day), and the greatest stored or reserved one
  // (their keys give it in one step; text order is number order up to counter 999, where the
  // record takes over). Numbers of another day or prefix do not count.
  unsigned long long counter = 0;
  for (const std::string& number :
       {first_cell(s, "select faktur from faktur_terakhir where tanggal=" + sql::teks(today.iso) + " "),
        first_cell(s, "select kode from penjualan where kode like " + like + " order by kode desc limit 1"),
        first_cell(s, "select kode from request_faktur_penjualan where kode like " + like +
                          " order by kode desc limit 1")}) {
    if (number.compare(0, stem.size(), stem) != 0) continue;
    if (auto c = whole_number(std::string_view(number).substr(stem.size()))) counter = std::max(counter, *c);
  }
  const std::string op = sql::teks(operator_name);
  for (;;) {
    ++counter;
    std::string candidate = stem + pad(counter, 3);
    const std::string quoted = sql::teks(candidate);
    // The reads of this request see the database as it was when the request began: they only
    // skip numbers quickly. What decides is the reservation, which the table's key lets only one
    // workstation make, and then a locking read of the sales: a sale saved under the number
    // since this request began (its reservation already gone) is seen there, and one still
    // being saved is waited for.
    if (found(s, "select kode from penjualan where kode=" + quoted + " ") ||
        found(s, "select * from request_faktur_penjualan where kode=" + quoted + " limit 0,1"))
      continue;
    if (!reserve(s, "insert into request_faktur_penjualan (kode,tanggal,operator,hid) values (" + quoted + "," +
                        sql::teks(today.iso) + "," + op + ",'P2P')"))
      continue;
    if (!found(s, "select kode from penjualan where kode=" + quoted + " lock in share mode")) return candidate;
    s.exec("delete from request_faktur_penjualan where kode=" + quoted);
  }
}

std::string kode_baru_transaksi_hutang_piutang(Session& s, const DocumentKind& kind,
                                               const Today& today) {
  std::string prefix = prefix_of(s, kind);
  unsigned long long counter = 0;
  std::string last = first_cell(s, std::string("select kode from ") + kind.table + " where kode like " +
                                       sql::mirip_awal(prefix + "-") + " order by kode desc limit 1");
  if (!last.empty()) {
    auto c = counter_of(last);
    if (!c) throw SqlError(0, "Nomor terakhir tidak dapat dibaca: " + last);
    counter = *c;
  }
  for (;;) {
    ++counter;
    std::string candidate = prefix + "-" + today.ddMMyy + pad(counter, 3);
    const std::string quoted = sql::teks(candidate);
    if (found(s, std::string("select kode from ") + kind.table + " where kode=" + quoted) ||
        found(s, "select kode from request where kode=" + quoted))
      continue;
    // Decided as for the sales numbers above: the reservation, then a locking read.
    if (!reserve(s, "insert into request (kode)values(" + quoted + ")")) continue;
    if (!found(s, std::string("select kode from ") + kind.table + " where kode=" + quoted + " lock in share mode"))
      return candidate;
    s.exec("delete from request where kode=" + quoted);
  }
}

std::string kode_baru_master(Session& s, const std::string& table) {
  static const char* const kTables[] = {"barang", "pelanggan", "supplier"};
  if (std::none_of(std::begin(kTables), std::end(kTables), [&](const char* t) { return table == t; }))
    throw SqlError(0, "Kode baru tidak tersedia untuk tabel '" + table + "'");
  // Take the table's row before reading it, and hold it until the request commits: another
  // workstation asking at the same moment waits here and then reads the code recorded by this one.
  // The insert guarded by the table's key makes the row when there is none yet (its empty code
  // reads as no code); a second one arriving meanwhile waits on that row instead of adding one.
  s.exec("insert into faktur_terakhir_all (kode,tabel)values(NULL," + sql::teks(table) +
         ") on duplicate key update tabel=tabel");
  std::string last = first_cell(
      s, (s.variant() == Variant::Mysql4 ? "select COALESCE(kode) as kode from faktur_terakhir_all where tabel="
                                         : "select kode from faktur_terakhir_all where tabel=") +
             sql::teks(table) + " for update");
  for (size_t at = last.find(".0"); at != std::string::npos; at = last.find(".0")) last.erase(at, 2);
  unsigned long long counter = 1;
  if (!last.empty()) {
    auto c = whole_number(last);
    if (!c) throw SqlError(0, "Kode terakhir tabel " + table + " tidak dapat dibaca: " + last);
    counter = *c + 1;
  }
  std::string candidate = pad(counter, 8);
  while (found(s, "select kode from " + table + " where kode=" + sql::teks(candidate)))
    candidate = pad(++counter, 8);
  s.exec("delete from faktur_terakhir_all where tabel=" + sql::teks(table));
  s.exec("insert into faktur_terakhir_all (kode,tabel)values(" + sql::teks(candidate) + "," + sql::teks(table) + ")");
  return candidate;
}

}  // namespace vr::relay
