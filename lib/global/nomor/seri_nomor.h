#pragma once
// The series of document numbers, as the forms' saves and the relay's number requests both know
// them.
//
// A document number is the prefix, "-", the day as ddMMyy and the counter with at least three
// digits. A sale's series is its prefix and day (the counter starts again every day), another
// document's its prefix alone (the counter goes on across days). Each series has a row of
// nomor_terakhir, which the number requests take turns on, and the counters saved are recorded in
// nomor_tersimpan, a row per save (perintah_nomor_tersimpan), so that the next number goes on after
// the greatest one saved; the relay issues the numbers (global/relay/kode_baru.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomor {

struct DocumentKind {
  const char* request;        // "SELECT KODE PENJUALAN BARU", ...
  const char* table;          // the documents' own table, probed for numbers in use
  const char* prefix_column;  // column of setup_perusahaan holding the prefix, or nullptr
  const char* fixed_prefix;   // prefix when there is no column
  bool sales;                 // reserved in request_faktur_penjualan (else in request)
};

// Every document kind whose number the relay issues; the sales kind first.
const std::vector<DocumentKind>& document_kinds();

// The whole number written by `digits` (digits only, at most 19); std::nullopt for any other text.
std::optional<unsigned long long> whole_number(std::string_view digits);

// The counter in a number of the form <prefix>-<ddMMyy><counter>, for a prefix of any length;
// std::nullopt when the text has no such counter.
std::optional<unsigned long long> counter_of(std::string_view number);

// The name of the series (its nomor_terakhir row) of the numbers of `kind` under `prefix` issued
// on the day `ddMMyy`.
std::string nama_seri(const DocumentKind& kind, const std::string& prefix, const std::string& ddMMyy);

// The statement with which a save records the new document `kode` of `tabel` for its series, so
// that the next number goes on after it, also once the document is deleted; "" for a number of no
// series of ours. It adds the save's own row: it waits for no other save and no number request.
std::string perintah_nomor_tersimpan(const std::string& tabel, const std::string& kode);

}  // namespace nomor
