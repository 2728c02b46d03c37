// The purchase's gateway command, carried out on the database by the relay (MySQL modes) and by
// the web gateway stand-in alike, inside the batch's transaction:
//
//   "DELETE PEMBELIAN_BARANG#<purchase>": takes the bought stock back off the shop side (per size
//     and colour, and per branch where the purchase gave it to its branch: `pembelian.stok_cabang`
//     'True', whatever mode deletes it; a purchase stored without that record as the deleting
//     mode keeps stock), removes the serials the purchase brought into stock, gives the amount
//     back to the cash account (a cash purchase) or takes the open payable off the supplier's
//     balance (on credit), and removes the header, the lines and the serial links. A purchase
//     that is not stored changes nothing; one that already has a payment is refused (the payment
//     would be left pointing at nothing), and so is one whose serial has been sold or moved since
//     (its stock would leave the shop without it; the message names the serial and where it is
//     now) and one whose stock would go below 0 where the company forbids negative stock (the
//     message names the items).
#pragma once

#include <string>

namespace vr::relay {
class Session;
struct RequestContext;

// "DELETE PEMBELIAN_BARANG#" + kode, as the purchase list sends it. Throws ArgumenTidakSah for a
// number that is no code.
std::string perintah_hapus_pembelian(const std::string& kode);

// Carries the delete of purchase `kode` out inside the request's transaction; where stock is kept
// per branch (`ctx.stok_cabang`, the web gateway in mode "web") the branch's stock goes back too.
// Throws SqlError (the batch then fails as a whole).
void hapus_pembelian(Session& s, const std::string& kode, const RequestContext& ctx);

}  // namespace vr::relay
