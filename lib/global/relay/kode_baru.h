#pragma once
// New document numbers and master codes, issued on the worker of the MySQL connection inside the
// request's transaction.
//
// Document numbers: prefix, "-", today as ddMMyy, the counter with at least three digits. The
// counter of each series (sales: prefix and day; the others: prefix) is a row of nomor_terakhir
// that a request locks while it reserves its number, so requests of one series take turns and
// never try the same number. Each number is reserved when it is issued (sales numbers in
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
// The next master code of `table` ("barang", "pelanggan" or "supplier"). Throws SqlError for
// any other table.
std::string kode_baru_master(Session& s, const std::string& table);

}  // namespace vr::relay
