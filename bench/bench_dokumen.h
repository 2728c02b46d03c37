// The pieces the document-save benchmarks share: a fresh database of a few items, a workstation's
// own MySQL connection and its forms' sender, the items and the cash cart they sell.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "global/relay/mysql_connection.h"
#include "models/barang.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/form_dokumen.h"

namespace vrbench {

// Runs `sql` (statements joined by ";") on a connection of its own. Throws with MySQL's error.
void run_direct(const std::string& sql);

// The first cell of `sql`'s first row in "toko_1_3", "" for none (or a failed statement).
std::string first_cell(const std::string& sql);

// A fresh "toko_1_3" with `items` items of 1,000,000 in shop stock and the user "bench" (the
// documents' operator).
void fresh_database(int items);

// A workstation's own connection (mode mysql5, the program's account), opened. Throws.
std::shared_ptr<vr::relay::MysqlConnection> connect();

// Item B<i> as the benchmarks' database holds it.
Barang barang(int i);

// A cash cart of `lines` lines (items B1.. in order, quantity 2), its number `kode`.
std::unique_ptr<TambahPenjualanChangeNotifier> keranjang(int lines, const std::string& kode);

// The cart's save batch, paid in cash to the cent.
std::string batch_of(TambahPenjualanChangeNotifier& m);

// A form's requests on `c`, as on a workstation of its own (`stasiun`: its id, which the relay
// stores with the numbers it reserves for it). A request the relay could not tell the end of
// comes back lost, as the relay's client reads it.
EditorSender sender_on(std::shared_ptr<vr::relay::MysqlConnection> c, const std::string& stasiun = "");

// Iterates the default main context until `siap` holds.
void tunggu(const std::function<bool()>& siap);

}  // namespace vrbench
