// The purchase's save, the purchase's part of the document contract (dokumen.h): the checks, and
// the batch that writes the header, takes the amount out of the cash account (term "Cash") or
// adds it to what the shop owes the supplier, writes the lines with their serials (each bought
// serial comes into stock; one in stock already refuses the save), and gives the shop side the stock of every line, per size and colour,
// and in mode "web" per branch. Stock and money move by their differences (global/pergerakan.h).
// The number's release follows last (dokumen::batch_simpan). GTK-free.
//
// The reversal is the gateway command "DELETE PEMBELIAN_BARANG#<number>" of the purchase list
// (global/relay/perintah/pembelian.cc).
#pragma once

#include <string>

#include "global/pergerakan.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/dokumen.h"

namespace simpan_pembelian {

// Where and by whom the purchase is saved.
using Tempat = dokumen::Konteks;

// Why the purchase cannot be saved as it stands ("" when it can): no number yet, no lines, a
// credit purchase without a supplier, a cash purchase without a cash account, no branch in mode
// "web", a line without a quantity, a serial item's line whose quantity is not its count of serials,
// a serial that cannot be stored as typed or is on the purchase twice, a shipping cost that is no
// number, an amount below zero.
std::string periksa(const TambahPembelianChangeNotifier& m, const Tempat& t);

// The document's statements, in order, without the number's release. Throws std::invalid_argument
// (what() for the user) for a line the gateway's commands could not carry.
void tulis(sql::Batch& b, const TambahPembelianChangeNotifier& m, const Tempat& t);

// The whole save batch: tulis(), then the number's release.
pergerakan::Perintah perintah(const TambahPembelianChangeNotifier& m, const Tempat& t);

}  // namespace simpan_pembelian
