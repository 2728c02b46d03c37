// The purchase's save: one batch that gives the number's reservation back, writes the header,
// takes the amount out of the cash account (term "Cash") or adds it to what the shop owes the
// supplier, writes the lines with their serials (each bought serial in stock once), and gives the
// shop side the stock of every line, per size and colour, and in mode "web" per branch. Stock and
// money move by their differences (global/pergerakan.h). GTK-free.
#pragma once

#include <functional>
#include <string>

#include "global/pergerakan.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"

namespace simpan_pembelian {

// Where and by whom the purchase is saved.
struct Tempat {
  bool web = false;       // mode "web": the header carries the branch, the branch's stock moves too
  std::string cabang;     // the current branch
  std::string operator_;  // the signed-in user
  std::string hari_ini;   // "yyyy-MM-dd": when the bought serials were last changed
};

// Why the purchase cannot be saved as it stands ("" when it can): no number yet, no lines, a
// credit purchase without a supplier, a cash purchase without a cash account, no branch in mode
// "web", a line without a quantity, a shipping cost that is no number, an amount below zero.
std::string periksa(const TambahPembelianChangeNotifier& m, const Tempat& t);

// The statements of the batch, in order. Throws std::invalid_argument (what() for the user) for a
// line the gateway's commands could not carry.
pergerakan::Perintah perintah(const TambahPembelianChangeNotifier& m, const Tempat& t);

// Checks and sends the batch in execute mode. `done` (later, unless the form is gone) gets "" once
// the database has taken it, else the message to show; the purchase then stays as it was. Nothing
// is sent while a request runs.
void simpan(TambahPembelianChangeNotifier& m, const Tempat& t, std::function<void(const std::string& pesan)> done);

}  // namespace simpan_pembelian
