#include "global/relay/kode_baru.h"

#include "global/format_kode.h"
#include "global/global.h"
#include "global/relay/statement_text.h"
#include "global/sql.h"

#include <mysqld_error.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>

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

// The prefix of the kind's numbers. A prefix holding a character the delete commands and the
// statement splitter give a meaning to would make numbers nobody can delete: refused.
std::string prefix_of(Session& s, const DocumentKind& kind) {
  if (!kind.prefix_column) return kind.fixed_prefix;
  std::string prefix = first_cell(s, std::string("select ") + kind.prefix_column + " from setup_perusahaan");
  if (std::string salah = alasan_kode_boleh_kosong(prefix, "Awalan nomor"); !salah.empty())
    throw SqlError(0, salah + " (setup perusahaan, " + kind.prefix_column + ": " + prefix + ")");
  return prefix;
}

// The greatest counter, in numeric order, of the numbers in `column` of `table` that are `stem`,
// `skip` digits (the date, where the stem has none) and the counter, digits only; 0 when there is
// none. One read, in the numbers' key order; `where` narrows the rows further ("" for none).
std::string greatest_counter(const std::string& table, const std::string& column, const std::string& stem, int skip,
                             const std::string& where) {
  const std::string tail = "substring(" + column + "," + std::to_string(stem.size() + 1) + ")";
  const std::string counter = "substring(" + column + "," + std::to_string(stem.size() + 1 + skip) + ")";
  return "coalesce((select max(cast(" + counter + " as unsigned)) from " + table + " where " + column + " like " +
         sql::mirip_awal(stem) + where + " and " + tail + " regexp '^[0-9]{" + std::to_string(skip + 1) + "," +
         std::to_string(skip + 18) + "}$'),0)";
}

// Takes the series' counter row (created when missing) up to the greater of its next value and
// `floor`, and answers it. The row stays locked until the request ends: a second request of the
// series waits there, and then goes on after the number this one handed out.
unsigned long long next_counter(Session& s, const std::string& series, const Today& today, unsigned long long floor) {
  const std::string f = std::to_string(std::max(floor, 1ULL)), seri = sql::teks(series);
  s.exec("insert into nomor_terakhir (seri,tanggal,nomor) values (" + seri + "," + sql::teks(today.iso) + "," + f +
         ") on duplicate key update nomor=greatest(nomor+1," + f + ")");
  auto c = whole_number(first_cell(s, "select nomor from nomor_terakhir where seri=" + seri + " for update"));
  if (!c) throw SqlError(0, "Nomor terakhir " + series + " tidak dapat dibaca");
  return *c;
}

// The workstation holding a reservation; NULL for a request that names none.
std::string pemegang(const std::string& stasiun) { return stasiun.empty() ? "NULL" : sql::teks(stasiun); }

unsigned long long read_number(Session& s, const std::string& sql) {
  return whole_number(first_cell(s, "select " + sql)).value_or(0);
}

// Hands out the series' next number and reserves it (`reserve_sql` given the quoted number). The
// counter row makes requests of one series follow each other, so two of them never try one
// number. A number in use all the same (stored or reserved by a workstation that numbers by other
// rules) is passed over: the reservation, which the table's key lets only one workstation make,
// and then a locking read of the documents decide (a document saved under the number since this
// request began is seen there, one still being saved is waited for).
std::string issue(Session& s, const std::string& series, const std::string& stem, const Today& today,
                  unsigned long long floor, const std::string& documents, const std::string& reservations,
                  const std::function<std::string(const std::string&)>& reserve_sql) {
  unsigned long long counter = next_counter(s, series, today, floor);
  for (;;) {
    const std::string candidate = stem + pad(counter, 3), quoted = sql::teks(candidate);
    if (reserve(s, reserve_sql(quoted))) {
      if (!found(s, "select kode from " + documents + " where kode=" + quoted + " lock in share mode")) return candidate;
      s.exec("delete from " + reservations + " where kode=" + quoted);
    }
    counter = next_counter(s, series, today, 0);
  }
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
                                          const Today& today, const std::string& stasiun) {
  const DocumentKind& kind = kKinds[0];
  const std::string stem = prefix_of(s, kind) + "-" + today.ddMMyy;
  // The counter restarts every day and never goes below the day's numbers in use: the record of
  // the day's last sale (kept by the sale saves of every mode) and the day's stored and reserved
  // numbers, all in numeric order ("...1000" after "...999"). One read of the day's numbers.
  const unsigned long long in_use = read_number(
      s, "greatest(" + greatest_counter("faktur_terakhir", "faktur", stem, 0, " and tanggal=" + sql::teks(today.iso)) +
             "," + greatest_counter("penjualan", "kode", stem, 0, "") + "," +
             greatest_counter("request_faktur_penjualan", "kode", stem, 0, "") + ")");
  const std::string op = sql::teks(operator_name), tanggal = sql::teks(today.iso), oleh = pemegang(stasiun);
  return issue(s, stem, stem, today, in_use + 1, "penjualan", "request_faktur_penjualan", [&](const std::string& quoted) {
    return "insert into request_faktur_penjualan (kode,tanggal,operator,hid,stasiun) values (" + quoted + "," +
           tanggal + "," + op + ",'P2P'," + oleh + ")";
  });
}

std::string kode_baru_transaksi_hutang_piutang(Session& s, const DocumentKind& kind,
                                               const Today& today, const std::string& stasiun) {
  const std::string prefix = prefix_of(s, kind);
  // The counter goes on across days, as these numbers always have. Its row is made once, from
  // the greatest counter (numeric order, any day) stored or reserved under the prefix; from then
  // on the row alone carries it.
  const std::string series = prefix + "-";
  unsigned long long floor = 0;
  if (s.query("select nomor from nomor_terakhir where seri=" + sql::teks(series)).rows.empty())
    floor = read_number(s, "greatest(" + greatest_counter(kind.table, "kode", series, 6, "") + "," +
                               greatest_counter("request", "kode", series, 6, "") + ")") + 1;
  return issue(s, series, series + today.ddMMyy, today, floor, kind.table, "request",
               [oleh = pemegang(stasiun)](const std::string& quoted) {
                 return "insert into request (kode,stasiun)values(" + quoted + "," + oleh + ")";
               });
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
