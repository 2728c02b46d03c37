#include "global/relay/kode_baru.h"

#include "global/format_kode.h"
#include "global/global.h"
#include "global/sql.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

namespace vr::relay {
namespace {

using nomor::DocumentKind;
using nomor::whole_number;

std::string pad(unsigned long long counter, int width) {
  std::string digits = std::to_string(counter);
  if (digits.size() < static_cast<size_t>(width)) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string first_cell(Session& s, const std::string& sql) {
  ResultSet r = s.query(sql);
  if (r.rows.empty() || r.rows[0].empty() || !r.rows[0][0]) return "";
  return *r.rows[0][0];
}

// The greatest counter, in numeric order, of the numbers in `column` of `table` that are `stem`,
// `skip` digits (the date, where the stem has none) and the counter, digits only; 0 when there is
// none. One read, in the numbers' key order.
std::string greatest_counter(const std::string& table, const std::string& column, const std::string& stem, int skip) {
  const std::string tail = "substring(" + column + "," + std::to_string(stem.size() + 1) + ")";
  const std::string counter = "substring(" + column + "," + std::to_string(stem.size() + 1 + skip) + ")";
  return "coalesce((select max(cast(" + counter + " as unsigned)) from " + table + " where " + column + " like " +
         sql::mirip_awal(stem) + " and " + tail + " regexp '^[0-9]{" + std::to_string(skip + 1) + "," +
         std::to_string(skip + 18) + "}$'),0)";
}

// A series' turn: its prefix, the name of its row and the greatest counter saved, as the row
// records it.
struct Giliran {
  std::string prefix, series;
  unsigned long long saved = 0;
};

// Takes the series' turn: locks its row until the request ends (a second request of the series
// waits there, and then sees what this one reserved) and reads it, making it the first time. A
// prefix from the company setup is read in the same statements and kept from changing until the
// request ends. A prefix holding a character the delete commands and the statement splitter give a
// meaning to would make numbers nobody can delete: refused. A series met for the first time starts
// at `awal(series)`, read only then. The request reads nothing without a lock before this: its
// first plain read fixes what it sees of the database, which must come after its turn, or it would
// not see the numbers reserved by the requests it waited behind.
Giliran kunci_seri(Session& s, const DocumentKind& kind, const Today& today,
                   const std::function<unsigned long long(const std::string& series)>& awal) {
  const std::string hari = sql::teks(kind.sales ? today.ddMMyy : "");
  ResultSet r;
  if (kind.prefix_column) {
    // the row's name made of the setup's prefix, as nomor::nama_seri makes it
    const auto seri = [&](const std::string& setup) {
      return "concat(coalesce(" + setup + kind.prefix_column + ",''),'-'," + hari + ")";
    };
    s.exec("insert into nomor_terakhir (seri,tanggal,nomor) select " + seri("") +
           ",NULL,0 from setup_perusahaan limit 1 on duplicate key update seri=seri");
    r = s.query(std::string("select s.") + kind.prefix_column +
                ",n.tanggal,n.nomor from setup_perusahaan s join nomor_terakhir n on n.seri=" + seri("s.") +
                " limit 1 lock in share mode");
  } else {
    const std::string seri = sql::teks(nomor::nama_seri(kind, kind.fixed_prefix, today.ddMMyy));
    s.exec("insert into nomor_terakhir (seri,tanggal,nomor) values (" + seri + ",NULL,0) on duplicate key update seri=seri");
    r = s.query("select " + sql::teks(kind.fixed_prefix) + ",tanggal,nomor from nomor_terakhir where seri=" + seri +
                " for update");
  }
  if (r.rows.empty() || r.rows[0].size() < 3)
    throw SqlError(0, std::string("Nomor terakhir ") + kind.table + " tidak dapat dibaca");
  Giliran g;
  g.prefix = r.rows[0][0].value_or("");
  if (std::string salah = alasan_kode_boleh_kosong(g.prefix, "Awalan nomor"); !salah.empty() && kind.prefix_column)
    throw SqlError(0, salah + " (setup perusahaan, " + kind.prefix_column + ": " + g.prefix + ")");
  g.series = nomor::nama_seri(kind, g.prefix, today.ddMMyy);
  if (!r.rows[0][1]) {
    g.saved = awal(g.series);
    s.exec("update nomor_terakhir set tanggal=" + sql::teks(today.iso) + ",nomor=" + std::to_string(g.saved) +
           " where seri=" + sql::teks(g.series));
    return g;
  }
  const auto c = whole_number(r.rows[0][2].value_or(""));
  if (!c) throw SqlError(0, "Nomor terakhir " + g.series + " tidak dapat dibaca");
  g.saved = *c;
  return g;
}

// The workstation holding a reservation; NULL for a request that names none.
std::string pemegang(const std::string& stasiun) { return stasiun.empty() ? "NULL" : sql::teks(stasiun); }

unsigned long long read_number(Session& s, const std::string& sql) {
  return whole_number(first_cell(s, "select " + sql)).value_or(0);
}

// The counter of `kode` when it is a number of the series under `stem` as the series writes it:
// the stem, then the counter with three digits or, above 999, without leading zeros.
std::optional<unsigned long long> counter_in(std::string_view kode, std::string_view stem) {
  if (kode.size() < stem.size() + 3 || kode.substr(0, stem.size()) != stem) return std::nullopt;
  const std::string_view digits = kode.substr(stem.size());
  const auto c = whole_number(digits);
  if (!c || pad(*c, 3) != digits) return std::nullopt;
  return c;
}

// Hands out the series' next number and reserves it (`reserve_sql` given the quoted number): the
// first counter after `saved` (the greatest saved) that is neither reserved nor stored. A number
// given to a form that was left unsaved is free again and goes to the next form; a number held by
// an open form is passed over. One read finds the numbers after `saved` that forms hold or
// documents have: the series' turn is this request's, so no other request reserves one of its
// numbers meanwhile. The reservation, which the table's key lets only one workstation make, and
// then a locking read of the documents decide (a document saved under the number since the read is
// seen there, one still being saved is waited for); a number found taken so is passed over like
// the others, without a failure. Numbers found stored right after `saved` move the series' record
// on, so that the next request starts after them.
std::string issue(Session& s, const std::string& series, const std::string& stem, unsigned long long saved,
                  const std::string& documents, const std::string& reservations,
                  const std::function<std::string(const std::string& quoted)>& reserve_sql) {
  // (numbers above 999 have more digits: the shorter ones that sort among them are left out)
  const std::string first = stem + pad(saved + 1, 3);
  const std::string where = " where kode like " + sql::mirip_awal(stem) + " and kode>=" + sql::teks(first) +
                            " and char_length(kode)>=char_length(" + sql::teks(first) + ")";
  std::set<unsigned long long> held, stored;
  for (const auto& row :
       s.query("select 0,kode from " + reservations + where + " union all select 1,kode from " + documents + where).rows) {
    if (row.size() < 2 || !row[0] || !row[1]) continue;
    if (const auto c = counter_in(*row[1], stem); c && *c > saved) (*row[0] == "0" ? held : stored).insert(*c);
  }
  unsigned long long record = saved;
  bool closed_up = true;  // every counter before `counter` is stored
  for (unsigned long long counter = saved + 1;; ++counter) {
    if (held.count(counter)) {
      closed_up = false;
      continue;
    }
    if (stored.count(counter)) {
      if (closed_up) record = counter;
      continue;
    }
    const std::string candidate = stem + pad(counter, 3), quoted = sql::teks(candidate);
    if (s.exec(reserve_sql(quoted)) == 0) {  // another workstation holds it now
      closed_up = false;
      continue;
    }
    if (!s.query("select kode from " + documents + " where kode=" + quoted + " lock in share mode").rows.empty()) {
      s.exec("delete from " + reservations + " where kode=" + quoted);
      if (closed_up) record = counter;
      continue;
    }
    if (record != saved)
      s.exec("update nomor_terakhir set nomor=" + std::to_string(record) + " where seri=" + sql::teks(series));
    return candidate;
  }
}

// The first code from `counter` on that `table` does not hold: `counter` itself, or the code right
// after one it holds. One read, of the codes in use from `counter` on (those starting with a
// digit: the codes issued and any typed so).
std::string first_free_code(Session& s, const std::string& table, unsigned long long counter) {
  return first_cell(s, "select min(n) from (select " + std::to_string(counter) +
                           " as n union all select cast(kode as unsigned)+1 from " + table + " where kode>=" +
                           sql::teks(pad(counter, 8)) + " and kode<':' and kode regexp '^[0-9]{8,19}$') c"
                           " where not exists (select 1 from " + table +
                           " where kode=if(n<100000000,lpad(n,8,'0'),cast(n as char)))");
}

}  // namespace

Today Today::local() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return {tanggal_sekarang(now), tanggal_sekarang_format_faktur(now)};
}

std::string kode_baru_transaksi_penjualan(Session& s, const std::string& operator_name,
                                          const Today& today, const std::string& stasiun) {
  // The counter restarts every day. It goes on after the day's last sale saved: the series' record
  // and the record of the day's last sale (kept by the sale saves of every mode). A day's first
  // request starts after the numbers stored already (in numeric order: "...1000" after "...999").
  const Giliran g = kunci_seri(s, nomor::document_kinds().front(), today, [&](const std::string& stem) {
    return read_number(s, greatest_counter("penjualan", "kode", stem, 0));
  });
  const std::string& stem = g.series;
  unsigned long long saved = g.saved;
  const std::string last = first_cell(s, "select faktur from faktur_terakhir where tanggal=" + sql::teks(today.iso));
  if (last.size() > stem.size() && last.compare(0, stem.size(), stem) == 0)
    saved = std::max(saved, whole_number(std::string_view(last).substr(stem.size())).value_or(0));
  const std::string op = sql::teks(operator_name), tanggal = sql::teks(today.iso), oleh = pemegang(stasiun);
  return issue(s, stem, stem, saved, "penjualan", "request_faktur_penjualan", [&](const std::string& quoted) {
    return "insert into request_faktur_penjualan (kode,tanggal,operator,hid,stasiun) values (" + quoted + "," +
           tanggal + "," + op + ",'P2P'," + oleh + ") on duplicate key update kode=kode";
  });
}

std::string kode_baru_transaksi_hutang_piutang(Session& s, const DocumentKind& kind,
                                               const Today& today, const std::string& stasiun) {
  // The counter goes on across days, as these numbers always have, after the greatest one saved
  // under the prefix: the series' record, which the saves keep; a series met for the first time
  // starts after the greatest counter stored (numeric order, any day).
  const Giliran g = kunci_seri(s, kind, today, [&](const std::string& series) {
    return read_number(s, greatest_counter(kind.table, "kode", series, 6));
  });
  return issue(s, g.series, g.series + today.ddMMyy, g.saved, kind.table, "request",
               [oleh = pemegang(stasiun)](const std::string& quoted) {
                 return "insert into request (kode,stasiun)values(" + quoted + "," + oleh +
                        ") on duplicate key update kode=kode";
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
  const std::string free = first_free_code(s, table, counter);
  const std::optional<unsigned long long> n = whole_number(free);
  if (!n) throw SqlError(0, "Kode baru tabel " + table + " tidak dapat dibaca: " + free);
  const std::string candidate = pad(*n, 8);
  s.exec("delete from faktur_terakhir_all where tabel=" + sql::teks(table));
  s.exec("insert into faktur_terakhir_all (kode,tabel)values(" + sql::teks(candidate) + "," + sql::teks(table) + ")");
  return candidate;
}

}  // namespace vr::relay
