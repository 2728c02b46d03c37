#pragma once
// New document numbers and master codes, issued on the worker of the MySQL connection inside the
// request's transaction.
//
// Document numbers: prefix, "-", today as ddMMyy, the counter with at least three digits. Each
// series (sales: prefix and day; the others: prefix, the counter going on across days) has a row
// of nomor_terakhir recording the greatest counter saved, which a request locks while it reserves
// its number, so requests of one series take turns. The next number is the first after the
// greatest saved that no form holds and no document has: a number given to a form left unsaved
// goes to the next form, and a day's numbers have no gaps but those of forms left while a later
// number was saved. What a request reads does not grow with the day's documents: the saves keep
// the record (a sale's also the day's last sale, faktur_terakhir), and the numbers passed over
// are the ones open forms hold. Each number is reserved when it is issued (sales numbers in
// request_faktur_penjualan, the others in request), with the id of the workstation asking
// (`stasiun`, "" for none); the form's save or cancellation releases it, and what a run of that
// workstation left goes at its next sign-in (nomor_stasiun.h). Master codes: the table's counter
// with at least eight digits, recorded in faktur_terakhir_all.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "global/relay/mysql_connection.h"

namespace vr::relay {

struct DocumentKind {
  const char* request;        // "SELECT KODE PENJUALAN BARU", ...
  const char* table;          // the documents' own table, probed for numbers in use
  const char* prefix_column;  // column of setup_perusahaan holding the prefix, or nullptr
  const char* fixed_prefix;   // prefix when there is no column
  bool sales;                 // reserved in request_faktur_penjualan (else in request)
};

// Every document kind whose number the relay issues; the sales kind first.
const std::vector<DocumentKind>& document_kinds();

// Today's date in the two forms the numbers use.
struct Today {
  std::string iso;     // yyyy-MM-dd
  std::string ddMMyy;
  static Today local();
};

// The counter in a number of the form <prefix>-<ddMMyy><counter>, for a prefix of any length;
// std::nullopt when the text has no such counter.
std::optional<unsigned long long> counter_of(std::string_view number);

// The new sales number, reserved for `stasiun`.
std::string kode_baru_transaksi_penjualan(Session& s, const std::string& operator_name,
                                          const Today& today, const std::string& stasiun = "");
// The new number of any other document kind, reserved in `request` for `stasiun`.
std::string kode_baru_transaksi_hutang_piutang(Session& s, const DocumentKind& kind,
                                               const Today& today, const std::string& stasiun = "");
// The statement with which a save records the new document `kode` of `tabel` for its series, so
// that the next number goes on after it; "" for a number of no series of ours.
std::string perintah_nomor_tersimpan(const std::string& tabel, const std::string& kode);
// The next master code of `table` ("barang", "pelanggan" or "supplier"). Throws SqlError for
// any other table.
std::string kode_baru_master(Session& s, const std::string& table);

}  // namespace vr::relay
