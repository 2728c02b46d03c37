// The supplier editor's notifier and its save batch.
#pragma once

#include <string>

#include "global/floating_editor.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/supplier.h"

class TambahSupplierChangeNotifier : public EditorChangeNotifier {
 public:
  // The next automatic supplier code, "" when the reply was unusable.
  void kode_baru(const Lifetime& lifetime, const EditorSender& sender,
                 std::function<void(const std::string& kode)> done) {
    minta_kode_baru("supplier", *this, lifetime, sender, std::move(done));
  }
};

// The supplier row (insert for a new supplier, else an update keyed by `kode_lama` that leaves the
// payable and deposit balances as the database holds them) and, for a
// new supplier with an opening payable above 0, the unpaid opening purchase "has<kode>" dated
// `tanggal` and booked by `operator_`, after the check that that user is still there.
sql::Batch batch_simpan_supplier(const Supplier& s, bool baru, const std::string& kode_lama,
                                  const std::string& tanggal, const std::string& operator_);

// What a stored supplier's fingerprint is made of (global/sidik.h): the columns its edit writes.
const sidik::Rekam& rekam_supplier();
