// The customer editor's notifier, its lookup matching and its save batch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "global/floating_editor.h"
#include "global/form/isian.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/pelanggan.h"

class TambahPelangganChangeNotifier : public EditorChangeNotifier {
 public:
  std::string pesanerr_kode;  // under "Kode / ID Pelanggan"; "" = none
  std::string pesanerr_nama;  // under "Nama Pelanggan"; "" = none

  void set_pesanerr_kode(const std::string& v);  // notifies
  void set_pesanerr_nama(const std::string& v);  // notifies

  // The next automatic customer code, "" when the reply was unusable.
  void kode_baru(const Lifetime& lifetime, const EditorSender& sender,
                 std::function<void(const std::string& kode)> done) {
    minta_kode_baru("pelanggan", *this, lifetime, sender, std::move(done));
  }
};

// What the customer save writes besides the record.
struct OpsiSimpanPelanggan {
  bool baru = true;
  std::string kode_lama;           // key of the update
  bool instansi_baru = false;      // the institution is in no list: add it to `instansi`
  bool dengan_alamat2 = false;     // the database has pelanggan.alamat2
  std::string tanggal;             // "yyyy-MM-dd" of the opening entries
  std::string jam;                 // "HH:mm:ss" of the opening savings
  std::string operator_;           // the signed-in user
};

// The customer row (insert, or update keyed by kode_lama, which leaves both balances alone);
// for a new customer the opening receivable as an open credit sale "pap<kode>" and the opening
// savings as a savings entry "TAP-<kode>" when above 0; last, the new institution when it is
// not empty. First the check that the price group it names is still there.
sql::Batch batch_simpan_pelanggan(const Pelanggan& p, const OpsiSimpanPelanggan& o);

// What a stored customer's fingerprint is made of (global/sidik.h): the columns its edit writes,
// `alamat2` where the database has it. Not the balances, which sales and payments move.
const sidik::Rekam& rekam_pelanggan(bool dengan_alamat2);
