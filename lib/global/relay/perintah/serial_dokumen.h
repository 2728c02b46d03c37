// Before a document that moved serial numbers is taken back (a purchase, a stock transfer or a
// sale deleted, a sale edited): each serial it moved must still be where the document left it,
// else the reversal would move stock where the serial no longer is (a sold phone counted in the
// shop again, a phone in the warehouse taken out of the shop). The serials' rows are read as they
// stand now and locked, so a sale or transfer of another workstation stored while the request
// waited is seen, and none can move them before the reversal is done.
#pragma once

#include <optional>
#include <string>

namespace vr::relay {
class Session;

// Where a document left its serials, and how to name what happened to them since.
struct SerialDitinggal {
  // The document's serial rows: their table ("item_beli_serial", "item_mutasi_serial",
  // "item_jual_serial", the program's own names) and the document's number (`kd_jual`).
  std::string tabel;
  std::string kode;
  // "READY STOK" (in stock on `lokasi`, and in branch `cabang` where the document moved a
  // branch's stock) or "TERJUAL" (sold: anywhere).
  std::string status;
  std::string lokasi{};
  std::optional<std::string> cabang{};
  // A purchase: only a serial whose row names this purchase as the one that brought it in is its
  // own; a serial it found in stock already (stored before that was refused) stays as it is.
  bool dibawa_dokumen = false;
  // How a later row of the same table for the serial reads ("masuk lagi lewat", ...): the serial
  // left and came back, was moved again or sold again since.
  std::string lagi;
};

// Throws SqlError with `awal` and a line per serial that is not where `d` says, naming the item,
// the serial and where it is now (and the document that took it there, where one did). Nothing
// when every serial is in place.
void serial_di_tempat(Session& s, const SerialDitinggal& d, const std::string& awal);

}  // namespace vr::relay
