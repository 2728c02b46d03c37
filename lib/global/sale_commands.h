// The two gateway commands a sale sends inside its execute batch, carried out on the database
// by the relay (MySQL modes) and by the web gateway stand-in alike, inside the batch's
// transaction:
//
//   "DELETE PENJUALAN_BARANG_ANGSUR#<invoice>": gives back the stock of every line and package
//     component (shop or warehouse side, per size and colour, and at the web gateway per branch
//     of the sale), returns the serials to stock, takes back what the sale booked (a cash sale:
//     what it put into its cash account; a sale on credit: its open balance off the customer's
//     receivable), frees the room holding it, and removes the header, lines, serial links,
//     package rows and profit rows. An invoice that is not stored changes nothing.
//   "UBAH_STOK_DI_CABANG#<side>#__#<qty>#__#<item>#__#<branch>#__#<sign>": changes the branch's
//     stock of that side ("toko" or "gudang", any case) by qty ("+" or "-"), adding the branch's
//     row when it has none.
#pragma once

#include <string_view>

namespace vr::relay {
class Session;

// Carries out `statement` when it is one of the two commands and returns true; false for any
// other statement. Malformed fields throw SqlError (the batch then fails as a whole).
// `stok_cabang`: the connection keeps stock per branch (the web gateway); the relay of the MySQL
// modes does not, whatever branch a sale has stored.
bool jalankan_perintah_penjualan(Session& s, std::string_view statement, bool stok_cabang);

}  // namespace vr::relay
