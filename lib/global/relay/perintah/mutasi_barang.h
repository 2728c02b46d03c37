// The stock transfer's gateway commands, carried out on the database by the relay (MySQL modes)
// and by the web gateway stand-in alike, inside the batch's transaction:
//
//   "HAPUS_MUTASI_BARANG#<number>": takes the transfer back by its stored rows: every line's
//     quantity goes from the target side to the source side again (where the save moved the
//     branches' stock, `mutasibarang.stok_cabang` 'True', from the target branch's stock to the
//     source branch's, per size and colour too; else between the item's two stock columns; a
//     transfer stored without that record as the deleting mode keeps stock), every moved serial
//     returns to the side it was on (and, per branch, to the source branch), and the header,
//     lines and serial rows are removed. A number that is not stored changes nothing; a transfer
//     whose serial has been sold or moved again since is refused, naming the serial and where it
//     is now; where the company forbids negative stock, a transfer whose goods have left the
//     target since is refused, naming the items.
//
// The screens write these commands only through the builders below, which refuse an argument
// that the command could not carry (ArgumenTidakSah).
#pragma once

#include <string>

namespace vr::relay {

// "HAPUS_MUTASI_BARANG#" + kode. Throws ArgumenTidakSah for a number that is no code.
std::string perintah_hapus_mutasi_barang(const std::string& kode);

}  // namespace vr::relay
