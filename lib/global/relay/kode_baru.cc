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

// A series' turn: its prefix, the name of its row, and the greatest counter saved as its records
// tell it: the series' row, the saves' rows and, for a sale, the day's last sale.
struct Giliran {
  std::string prefix, series;
  unsigned long long baris = 0;  // the series' row's counter
  unsigned long long saved = 0;  // the greatest counter saved, as far as every record tells
};

// Takes the series' turn: locks its row until the request ends (a second request of the series
// waits there, and then sees what this one reserved), making it the first time, and reads it. A
// prefix from the company setup is read by the same statements and kept from changing until the
// request ends. A prefix holding a character the delete commands and the statement splitter give
// a meaning to would make numbers nobody can delete: refused. A series met for the first time
// starts at `awal(series)`, read only then. The request reads nothing before its turn: its first
// read without a lock fixes what it sees of the database, which must come after its turn, or it
// would not see the numbers reserved by the requests it waited behind. The records are read so,
// in one statement, without waiting for a save: a save still under way has its reservation there
// until it commits.
Giliran kunci_seri(Session& s, const DocumentKind& kind, const Today& today,
                   const std::function<unsigned long long(const std::string& series)>& awal) {
  const std::string hari = sql::teks(kind.sales ? today.ddMMyy : "");
  std::string ambil, baca;
  if (kind.prefix_column) {
    // the row's name made of the setup's prefix, as nomor::nama_seri makes it
    const auto seri = [&](const std::string& setup) {
      return "concat(coalesce(" + setup + kind.prefix_column + ",''),'-'," + hari + ")";
    };
    // (the setup's row the insert reads stays locked: the prefix cannot change meanwhile)
    ambil = "insert into nomor_terakhir (seri,tanggal,nomor) select " + seri("") +
            ",NULL,0 from setup_perusahaan limit 1 on duplicate key update seri=seri";
    baca = std::string("select s.") + kind.prefix_column + ",n.tanggal,n.nomor,#" +
           " from setup_perusahaan s join nomor_terakhir n on n.seri=" + seri("s.") + " limit 1";
  } else {
    const std::string seri = sql::teks(nomor::nama_seri(kind, kind.fixed_prefix, today.ddMMyy));
    ambil = "insert into nomor_terakhir (seri,tanggal,nomor) values (" + seri + ",NULL,0) on duplicate key update seri=seri";
    baca = "select " + sql::teks(kind.fixed_prefix) + ",n.tanggal,n.nomor,# from nomor_terakhir n where n.seri=" + seri;
  }
  // (the greatest by the key, one row read whatever the series holds)
  std::string catatan = "(select t.nomor from nomor_tersimpan t where t.seri=n.seri order by t.nomor desc limit 1)";
  if (kind.sales) catatan += ",(select faktur from faktur_terakhir where tanggal=" + sql::teks(today.iso) + ")";
  baca.replace(baca.find('#'), 1, catatan);
  // The read goes right behind the turn, in the same round trip: the server runs it once the turn
  // is taken, and a turn that failed is told before what was read is looked at.
  const ResultSet r = std::move(s.beruntun({ambil, baca})[1].rows);
  if (r.rows.empty() || r.rows[0].size() < (kind.sales ? 5u : 4u))
    throw SqlError(0, std::string("Nomor terakhir ") + kind.table + " tidak dapat dibaca");
  const auto& row = r.rows[0];
  Giliran g;
  g.prefix = row[0].value_or("");
  if (std::string salah = alasan_kode_boleh_kosong(g.prefix, "Awalan nomor"); !salah.empty() && kind.prefix_column)
    throw SqlError(0, salah + " (setup perusahaan, " + kind.prefix_column + ": " + g.prefix + ")");
  g.series = nomor::nama_seri(kind, g.prefix, today.ddMMyy);
  if (!row[1]) {
    g.baris = awal(g.series);
    s.exec("update nomor_terakhir set tanggal=" + sql::teks(today.iso) + ",nomor=" + std::to_string(g.baris) +
           " where seri=" + sql::teks(g.series));
  } else {
    const auto c = whole_number(row[2].value_or(""));
    if (!c) throw SqlError(0, "Nomor terakhir " + g.series + " tidak dapat dibaca");
    g.baris = *c;
  }
  g.saved = std::max(g.baris, whole_number(row[3].value_or("")).value_or(0));
  // the day's last sale, where it is a number of this series (the stem is the series' name)
  const std::string last = kind.sales ? row[4].value_or("") : "";
  if (last.size() > g.series.size() && last.compare(0, g.series.size(), g.series) == 0)
    g.saved = std::max(g.saved, whole_number(std::string_view(last).substr(g.series.size())).value_or(0));
  return g;
}

// Ends the series' turn: the series' row goes on to `record` when the request found the numbers
// right after the greatest saved stored (documents saved where the saves keep no record of their
// own, the web modes').
void tutup_giliran(Session& s, const Giliran& g, unsigned long long record) {
  if (record > g.saved && record > g.baris)
    s.exec("update nomor_terakhir set nomor=" + std::to_string(record) + " where seri=" + sql::teks(g.series));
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
// an open form is passed over. One read finds the numbers of the series that forms hold, of every
// length ("...1000" sorts before "...999"), which are as many as the forms open: the series' turn
// is this request's, so no other request reserves one of its numbers meanwhile, and the
// reservation meets none. The reservation, which the table's key lets only one workstation make,
// and then a locking read of the documents decide (a document saved under the number is seen
// there, one still being saved is waited for); a number found taken so is passed over, without a
// failure. The documents themselves are not read: the saves' records put `saved` after the
// numbers they stored, so what a request reads does not grow with the documents. `record` becomes
// the counter the series goes on after: `saved`, or the last of the numbers found stored right
// after it.
std::string issue(Session& s, const std::string& stem, unsigned long long saved, const std::string& documents,
                  const std::string& reservations,
                  const std::function<std::string(const std::string& quoted)>& reserve_sql, unsigned long long& record) {
  std::set<unsigned long long> held;
  for (const auto& row : s.query("select kode from " + reservations + " where kode like " + sql::mirip_awal(stem)).rows)
    if (!row.empty() && row[0])
      if (const auto c = counter_in(*row[0], stem); c && *c > saved) held.insert(*c);
  record = saved;
  bool closed_up = true;  // every counter before `counter` is stored
  for (unsigned long long counter = saved + 1;; ++counter) {
    if (held.count(counter)) {
      closed_up = false;
      continue;
    }
    const std::string candidate = stem + pad(counter, 3), quoted = sql::teks(candidate);
    // The locking read of the documents goes right behind the reservation, in the same round trip,
    // and counts only where the reservation was made.
    const auto jawaban =
        s.beruntun({reserve_sql(quoted), "select kode from " + documents + " where kode=" + quoted + " lock in share mode"});
    if (jawaban[0].changed == 0) {  // reserved by a gateway that numbers by rules of its own
      closed_up = false;
      continue;
    }
    if (!jawaban[1].rows.rows.empty()) {
      s.exec("delete from " + reservations + " where kode=" + quoted);
      if (closed_up) record = counter;
      continue;
    }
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
  // The counter restarts every day. It goes on after the greatest sale of the day saved: the
  // series' records and the record of the day's last sale (kept by the sale saves of every mode).
  // A day's first request starts after the numbers stored already (in numeric order: "...1000"
  // after "...999").
  const Giliran g = kunci_seri(s, nomor::document_kinds().front(), today, [&](const std::string& stem) {
    return read_number(s, greatest_counter("penjualan", "kode", stem, 0));
  });
  const std::string op = sql::teks(operator_name), tanggal = sql::teks(today.iso), oleh = pemegang(stasiun);
  unsigned long long record = 0;
  const std::string kode =
      issue(s, g.series, g.saved, "penjualan", "request_faktur_penjualan",
            [&](const std::string& quoted) {
              return "insert into request_faktur_penjualan (kode,tanggal,operator,hid,stasiun) values (" + quoted + "," +
                     tanggal + "," + op + ",'P2P'," + oleh + ") on duplicate key update kode=kode";
            },
            record);
  tutup_giliran(s, g, record);
  return kode;
}

std::string kode_baru_transaksi_hutang_piutang(Session& s, const DocumentKind& kind,
                                               const Today& today, const std::string& stasiun) {
  // The counter goes on across days, as these numbers always have, after the greatest one saved
  // under the prefix: the series' records, which the saves keep; a series met for the first time
  // starts after the greatest counter stored (numeric order, any day).
  const Giliran g = kunci_seri(s, kind, today, [&](const std::string& series) {
    return read_number(s, greatest_counter(kind.table, "kode", series, 6));
  });
  unsigned long long record = 0;
  const std::string kode = issue(s, g.series + today.ddMMyy, g.saved, kind.table, "request",
                                 [oleh = pemegang(stasiun)](const std::string& quoted) {
                                   return "insert into request (kode,stasiun)values(" + quoted + "," + oleh +
                                          ") on duplicate key update kode=kode";
                                 },
                                 record);
  tutup_giliran(s, g, record);
  return kode;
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
