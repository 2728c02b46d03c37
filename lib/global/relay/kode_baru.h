#pragma once
// New document numbers and master codes, issued on the worker of the MySQL connection inside the
// request's transaction.
//
// Document numbers (their series: global/nomor/seri_nomor.h): a request locks its series' row in
// nomor_terakhir while it reserves its number, so requests of one series take turns; the saves
// never touch that row, so requests and saves do not wait for each other there. The next number
// is the first after the greatest saved that no form holds and no document has: a number given to
// a form left unsaved goes to the next form, and a day's numbers have no gaps but those of forms
// left while a later number was saved. A request sends the same few statements whatever the day
// holds: it reads the series' records (the series' row, the saves' rows in nomor_tersimpan and, for
// a sale, the day's last sale, faktur_terakhir) and the numbers forms hold, then reserves the first
// free one; it reads no document but the one whose number it hands out. Each number is reserved
// when it is issued (sales numbers in request_faktur_penjualan, the others in request), with the
// id of the workstation asking (`stasiun`, "" for none); the form's save or cancellation releases
// it, and what a run of that workstation left goes at its next sign-in
// (global/nomor/nomor_stasiun.h). Master codes: the table's counter with at least eight digits,
// recorded in faktur_terakhir_all.
#include <string>

#include "global/nomor/seri_nomor.h"
#include "global/relay/mysql_connection.h"

namespace vr::relay {

// Today's date in the two forms the numbers use.
struct Today {
  std::string iso;     // yyyy-MM-dd
  std::string ddMMyy;
  static Today local();
};

// The new sales number, reserved for `stasiun`.
std::string kode_baru_transaksi_penjualan(Session& s, const std::string& operator_name,
                                          const Today& today, const std::string& stasiun = "");
// The new number of any other document kind, reserved in `request` for `stasiun`.
std::string kode_baru_transaksi_hutang_piutang(Session& s, const nomor::DocumentKind& kind,
                                               const Today& today, const std::string& stasiun = "");
// The next master code of `table` ("barang", "pelanggan" or "supplier"). Throws SqlError for
// any other table.
std::string kode_baru_master(Session& s, const std::string& table);

}  // namespace vr::relay
