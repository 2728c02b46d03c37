// The sale's gateway commands, carried out on the database by the relay (MySQL modes) and by the
// web gateway stand-in alike, inside the batch's transaction:
//
//   "DELETE PENJUALAN_BARANG_ANGSUR#<invoice>": gives back the stock of every line and package
//     component (shop or warehouse side, per size and colour, and per branch where the sale took
//     it from its branch), returns the serials to stock, takes back what the sale booked (a cash
//     sale: what it put into its cash account; a sale on credit: its open balance off the
//     customer's receivable), frees the room holding it, and removes the header, lines, serial
//     links, package rows and profit rows. An invoice that is not stored changes nothing; one
//     that a receipt pays is refused (the receipt would be left pointing at nothing), and so is
//     one whose serial has been bought back into stock or sold again since (its stock would come
//     back without it), naming the serial and where it is now; an edit alike. Where the
//     stock goes back is what the sale recorded (`penjualan.stok_cabang`: 'True' when its save
//     moved its branch's stock, in mode "web"), whatever mode deletes it; a sale stored without
//     that record goes back as the deleting mode keeps stock (`RequestContext::stok_cabang`: the
//     web gateway in mode "web" only).
//   "DELETE PENJUALAN_BARANG_ANGSUR#<invoice>#__#UBAH": the same, for an edit that writes the
//     sale again in the same request: a sale with receipts is taken back too (what it received
//     stays received: pergerakan::penjualan_lama and tetap_diterima), and its room keeps it.
//   "SELECT KODE PENJUALAN BARU": a new, reserved sales number (kode_baru.h).
//
// The screens write these commands only through the builders below, which refuse an argument
// that the command could not carry (ArgumenTidakSah).
#pragma once

#include <string>

namespace vr::relay {

// "DELETE PENJUALAN_BARANG_ANGSUR#" + kode. Throws ArgumenTidakSah for a number that is no code.
std::string perintah_hapus_penjualan(const std::string& kode);
// The edit's form: "DELETE PENJUALAN_BARANG_ANGSUR#" + kode + "#__#UBAH".
std::string perintah_ubah_penjualan(const std::string& kode);

}  // namespace vr::relay
