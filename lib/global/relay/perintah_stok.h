// The branch stock commands of the stock movements (global/pergerakan.h), carried out on the
// database by the relay (MySQL modes) and by the web gateway stand-in alike, inside the batch's
// transaction:
//
//   "UBAH_STOK_DI_CABANG#<side>#__#<qty>#__#<item>#__#<branch>#__#<sign>": changes the branch's
//     stock of that side ("toko" or "gudang", any case) by qty ("+" or "-"), adding the branch's
//     row when it has none.
//   "UBAH_STOK_UKURAN_WARNA#<side>#__#<qty>#__#<item>#__#<branch>#__#<size>#__#<colour>#__#<price>#__#<sign>":
//     changes the branch's stock of that size and colour on that side ("toko" or "gudang", any
//     case) by qty ("+" or "-"), adding the branch's row of it when it has none.
//
// The movements write these commands only through the builders below, which refuse an argument
// that the command could not carry (ArgumenTidakSah). Nothing here builds on the movements, so
// they and the documents' commands under perintah/ (which take documents back with them) stand on
// this file, not on each other.
#pragma once

#include <string>

namespace vr::relay {

// "UBAH_STOK_DI_CABANG#<side>#__#<qty>#__#<item>#__#<branch>#__#<sign>". Throws ArgumenTidakSah
// for a side other than toko/gudang, an item code or branch code that is no code, or a sign other
// than '+' or '-'.
std::string perintah_ubah_stok_di_cabang(const std::string& side, double qty, const std::string& barang,
                                         const std::string& cabang, char tanda);

// "UBAH_STOK_UKURAN_WARNA#<side>#__#<qty>#__#<item>#__#<branch>#__#<size>#__#<colour>#__#<price>#__#<sign>".
// Throws ArgumenTidakSah for a side other than toko/gudang, an item or branch code that is no
// code, a size or colour holding a character the command gives a meaning to, or a sign other
// than '+' or '-'.
std::string perintah_ubah_stok_ukuran_warna(const std::string& side, double qty, const std::string& barang,
                                            const std::string& cabang, const std::string& ukuran,
                                            const std::string& warna, double harga, char tanda);

}  // namespace vr::relay
