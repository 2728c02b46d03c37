// The sale receipt: plain text for a narrow receipt printer, sent raw to the print spooler. The
// sale form prints the receipt of the sale it has just saved; the sales list prints a stored
// sale's receipt again, marked as a copy, from what the database holds.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "global/konteks.h"
#include "global/server.h"
#include "models/item_penjualan.h"

class BalasanQuery;
class TambahPenjualanChangeNotifier;

// What a receipt shows of one sale.
struct IsiNota {
  std::string kode, tanggal, operator_;
  std::vector<ItemPenjualan> baris;  // with the serials sold on each
  double subtotal = 0;               // the lines' subtotals
  double diskon_rupiah = 0;          // the header's discount
  double jumlah = 0;                 // the amount of the sale
  bool salinan = false;              // printed again from the sales list
};

// The paper fed after a receipt, so that its last line clears the tear-off edge.
inline constexpr const char* kUmpanKertas = "\n\n\n";

// The rule between a receipt's blocks, and a line's quantity and unit, price and amount in the
// receipt's columns ("** " and 6, 9 and 12 characters, cut where longer). The slips share them.
inline constexpr const char* kGarisNota = "====================";
std::string kolom_nota(double qty, const std::string& satuan, double harga, double subtotal);

// The line every copy carries under the shop's address.
inline constexpr const char* kTandaSalinan = "*** SALINAN NOTA ***";

// The receipt (UTF-8): company name and address, the copy mark of a copy, invoice, date and
// operator, one block per line, subtotal, discount, total and the receipt footer (the shop's
// name, address and footer come from `k`).
std::string teks_nota(const IsiNota& n, const Konteks& k);
// The receipt of the sale held by `m`, with the form's user as operator.
std::string teks_nota(const TambahPenjualanChangeNotifier& m);

// Puts each serial on a line of its item that still lacks serials for its quantity (the last
// line of the item when all have theirs), as they were sold.
void bagi_serial(std::vector<ItemPenjualan>& baris, std::vector<Item_Jual_Serial> serial);

// The query (statements and result names) that reads the stored sale `kode` for its receipt.
std::pair<std::string, std::string> perintah_nota_tersimpan(const std::string& kode, const Konteks& k);
// The copy of the stored sale's receipt from a reply to that query, or the message saying why
// there is none (the sale was deleted meanwhile, or the reply failed) in `pesan`.
IsiNota baca_nota_tersimpan(const BalasanQuery& b, const std::string& kode, std::string& pesan);

// The receipt's bytes for the printer: one byte per character, characters beyond Latin-1
// printed as "?".
std::string ke_latin1(const std::string& utf8);

// Sends `text` as a raw job "Invoice" to `printer` (the receipt printer setting) without blocking
// the main loop. `done` (optional) runs later on the main loop with "" once the spooler took the
// job, or with the reason it did not. No printer chosen: nothing is sent and `done` says so.
void doPrint(const std::string& printer, const std::string& text,
             std::function<void(const std::string& error)> done = nullptr);

// Reads the stored sale `kode` through `sender` (a query) and prints its receipt as a copy, with
// the shop's name, address and footer and on the printer of `k`.
// `done` runs later with "" once the spooler took it, else with the message to show.
using KirimQuery = std::function<void(const std::string& envelope, ServerReply done)>;
void cetak_ulang_nota(const std::string& kode, const Konteks& k, const KirimQuery& sender,
                      std::function<void(const std::string&)> done);
