// The supplier editor's notifier and its save batch.
#pragma once

#include <string>

#include "global/floating_editor.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/supplier.h"

namespace rujukan {
class Periksa;
}

class TambahSupplierChangeNotifier : public EditorChangeNotifier {
 public:
  // The next automatic supplier code, "" when the reply was unusable.
  void kode_baru(const Lifetime& lifetime, const EditorSender& sender,
                 std::function<void(const std::string& kode)> done) {
    minta_kode_baru("supplier", *this, lifetime, sender, std::move(done));
  }
};

// The supplier row (insert for a new supplier, else an update keyed by `kode_lama` that leaves the
// payable and deposit balances as the database holds them) and, for a new supplier, its opening
// document (dokumen_awal_supplier), after the check that the user and outlet it names are still there.
sql::Batch batch_simpan_supplier(const Supplier& s, bool baru, const std::string& kode_lama,
                                 const std::string& tanggal, const std::string& operator_,
                                 const std::string& cabang = "");

// The document behind a new supplier's opening payable `saldo_piutang`, which its row is inserted
// with: when above 0, the unpaid opening purchase "has<kode>" (a payment settles it, a delete of
// it takes the payable back), dated `tanggal` and booked by `operator_`; in mode "web" at outlet
// `cabang` (none for "" or "SEMUA"), so that the outlet's purchase list and invoice search show it.
// The supplier editor and the spreadsheet import both write it.
void dokumen_awal_supplier(sql::Batch& b, const Supplier& s, const std::string& tanggal, const std::string& operator_,
                           const std::string& cabang = "");
// The masters that document names besides the supplier (the user, the outlet), for the save's
// check (global/rujukan.h), which runs before the supplier and its document are written.
void periksa_awal_supplier(rujukan::Periksa& cek, const Supplier& s, const std::string& operator_,
                           const std::string& cabang = "");

// What a stored supplier's fingerprint is made of (global/sidik.h): the columns its edit writes.
const sidik::Rekam& rekam_supplier();
