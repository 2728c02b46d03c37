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

// Locks the series' row until the request ends (a second request of the series waits there, and
// then sees what this one reserved) and answers the counter it records: the greatest one saved.
// A series met for the first time starts at `awal()`, read only then.
unsigned long long kunci_seri(Session& s, const std::string& series, const Today& today,
                              const std::function<unsigned long long()>& awal) {
  const std::string seri = sql::teks(series);
  // the key makes one row even for two requests arriving at once; a row without a date is new
  s.exec("insert into nomor_terakhir (seri,tanggal,nomor) values (" + seri + ",NULL,0) on duplicate key update seri=seri");
  ResultSet r = s.query("select tanggal,nomor from nomor_terakhir where seri=" + seri + " for update");
  if (r.rows.empty() || r.rows[0].size() < 2) throw SqlError(0, "Nomor terakhir " + series + " tidak dapat dibaca");
  if (!r.rows[0][0]) {
    const unsigned long long mulai = awal();
    s.exec("update nomor_terakhir set tanggal=" + sql::teks(today.iso) + ",nomor=" + std::to_string(mulai) +
           " where seri=" + seri);
    return mulai;
  }
  auto c = whole_number(r.rows[0][1].value_or(""));
  if (!c) throw SqlError(0, "Nomor terakhir " + series + " tidak dapat dibaca");
  return *c;
}

// The workstation holding a reservation; NULL for a request that names none.
std::string pemegang(const std::string& stasiun) { return stasiun.empty() ? "NULL" : sql::teks(stasiun); }

unsigned long long read_number(Session& s, const std::string& sql) {
  return whole_number(first_cell(s, "select " + sql)).value_or(0);
}

// Hands out the series' next number and reserves it (`reserve_sql` given the quoted number): the
// first counter after `saved` (the greatest saved) that is neither reserved nor stored. A number
// given to a form that was left unsaved is free again and goes to the next form; a number held by
// an open form is passed over. The reservation, which the table's key lets only one workstation
// make, and then a locking read of the documents decide (a document saved under the number since
// this request began is seen there, one still being saved is waited for). Numbers found stored
// right after `saved` move the series' record on, so the next request starts after them.
std::string issue(Session& s, const std::string& series, const std::string& stem, unsigned long long saved,
                  const std::string& documents, const std::string& reservations,
                  const std::function<std::string(const std::string&)>& reserve_sql) {
  unsigned long long counter = saved + 1, record = saved;
  bool closed_up = true;  // every counter before `counter` is stored
  for (;; ++counter) {
    const std::string candidate = stem + pad(counter, 3), quoted = sql::teks(candidate);
    if (!reserve(s, reserve_sql(quoted))) {
      closed_up = false;
      continue;
    }
    if (!found(s, "select kode from " + documents + " where kode=" + quoted + " lock in share mode")) {
      if (record != saved)
        s.exec("update nomor_terakhir set nomor=" + std::to_string(record) + " where seri=" + sql::teks(series));
      return candidate;
    }
    s.exec("delete from " + reservations + " where kode=" + quoted);
    if (closed_up) record = counter;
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
  // The counter restarts every day. It goes on after the day's last sale saved: the series' record
  // and the record of the day's last sale (kept by the sale saves of every mode). A day's first
  // request starts after the numbers stored already (in numeric order: "...1000" after "...999").
  unsigned long long saved = kunci_seri(s, stem, today, [&] {
    return read_number(s, greatest_counter("penjualan", "kode", stem, 0, ""));
  });
  const std::string last = first_cell(s, "select faktur from faktur_terakhir where tanggal=" + sql::teks(today.iso));
  if (last.size() > stem.size() && last.compare(0, stem.size(), stem) == 0)
    saved = std::max(saved, whole_number(std::string_view(last).substr(stem.size())).value_or(0));
  const std::string op = sql::teks(operator_name), tanggal = sql::teks(today.iso), oleh = pemegang(stasiun);
  return issue(s, stem, stem, saved, "penjualan", "request_faktur_penjualan", [&](const std::string& quoted) {
    return "insert into request_faktur_penjualan (kode,tanggal,operator,hid,stasiun) values (" + quoted + "," +
           tanggal + "," + op + ",'P2P'," + oleh + ")";
  });
}

std::string kode_baru_transaksi_hutang_piutang(Session& s, const DocumentKind& kind,
                                               const Today& today, const std::string& stasiun) {
  const std::string prefix = prefix_of(s, kind);
  // The counter goes on across days, as these numbers always have, after the greatest one saved
  // under the prefix: the series' record, which the saves keep; a series met for the first time
  // starts after the greatest counter stored (numeric order, any day).
  const std::string series = prefix + "-";
  const unsigned long long saved = kunci_seri(s, series, today, [&] {
    return read_number(s, greatest_counter(kind.table, "kode", series, 6, ""));
  });
  return issue(s, series, series + today.ddMMyy, saved, kind.table, "request",
               [oleh = pemegang(stasiun)](const std::string& quoted) {
                 return "insert into request (kode,stasiun)values(" + quoted + "," + oleh + ")";
               });
}

std::string perintah_nomor_tersimpan(const std::string& tabel, const std::string& kode) {
  const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const DocumentKind& k) { return tabel == k.table; });
  if (kind == kKinds.end()) return "";
  const std::optional<unsigned long long> counter = counter_of(kode);
  if (!counter) return "";
  // A sale's series is its prefix and day. Its record is kept here too, not only in the day's
  // last sale: a number request reads that one as it stood when its transaction began, which may
  // be before a sale saved and deleted while the request waited for the series' row.
  const std::size_t seri = kode.rfind('-') + 1 + (kind->sales ? 6 : 0);
  return "update nomor_terakhir set nomor=greatest(nomor," + std::to_string(*counter) + ") where seri=" +
         sql::teks(kode.substr(0, seri));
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
