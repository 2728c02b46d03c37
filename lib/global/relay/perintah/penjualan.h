// The sale's gateway commands, carried out on the database by the relay (MySQL modes) and by the
// web gateway stand-in alike, inside the batch's transaction:
//
//   "DELETE PENJUALAN_BARANG_ANGSUR#<invoice>": gives back the stock of every line and package
//     component (shop or warehouse side, per size and colour, and at the web gateway per branch
//     of the sale), returns the serials to stock, takes back what the sale booked (a cash sale:
//     what it put into its cash account; a sale on credit: its open balance off the customer's
//     receivable), frees the room holding it, and removes the header, lines, serial links,
//     package rows and profit rows. An invoice that is not stored changes nothing. Only the web
//     gateway keeps stock per branch (`RequestContext::stok_cabang`), and only for mode "web";
//     in mode "p2p" and at the relay of the MySQL modes the sale's save moved the item's own
//     stock, and so does its delete, whatever branch the sale has stored.
//   "UBAH_STOK_DI_CABANG#<side>#__#<qty>#__#<item>#__#<branch>#__#<sign>": changes the branch's
//     stock of that side ("toko" or "gudang", any case) by qty ("+" or "-"), adding the branch's
//     row when it has none.
//   "SELECT KODE PENJUALAN BARU": a new, reserved sales number (kode_baru.h).
//
// The screens write these commands only through the builders below, which refuse an argument
// that the command could not carry (ArgumenTidakSah).
#pragma once

#include <string>

namespace vr::relay {

// "DELETE PENJUALAN_BARANG_ANGSUR#" + kode. Throws ArgumenTidakSah for a number that is no code.
std::string perintah_hapus_penjualan(const std::string& kode);

// "UBAH_STOK_DI_CABANG#<side>#__#<qty>#__#<item>#__#<branch>#__#<sign>". Throws ArgumenTidakSah
// for a side other than toko/gudang, an item code or branch code that is no code, or a sign other
// than '+' or '-'.
std::string perintah_ubah_stok_di_cabang(const std::string& side, double qty, const std::string& barang,
                                         const std::string& cabang, char tanda);

}  // namespace vr::relay
