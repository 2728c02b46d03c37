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

namespace rujukan {
class Periksa;
}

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
  std::string cabang{};            // mode "web": the workstation's outlet, which the opening sale is booked at
};

// The customer row (insert, or update keyed by kode_lama, which leaves both balances alone);
// for a new customer its opening documents (dokumen_awal_pelanggan); last, the new institution
// when it is not empty. First the check that the price group it names (and the user and outlet
// its opening documents name) are still there.
sql::Batch batch_simpan_pelanggan(const Pelanggan& p, const OpsiSimpanPelanggan& o);

// The documents behind a new customer's opening balances, which its row is inserted with: the
// opening receivable `saldo_piutang` as an open credit sale "pap<kode>" (a receipt settles it,
// a delete of it takes the balance back) and the opening savings `saldo_tabungan` as a savings
// entry "TAP-<kode>", each when above 0, dated `tanggal` (and `jam`) and booked by `operator_`.
// In mode "web" the sale is booked at outlet `cabang` (none for "" or "SEMUA"), so that the
// outlet's sales list and invoice search show it. The customer editor and the spreadsheet import
// both write them.
void dokumen_awal_pelanggan(sql::Batch& b, const Pelanggan& p, const std::string& tanggal, const std::string& jam,
                            const std::string& operator_, const std::string& cabang = "");
// The masters those documents name besides the customer (the user, the outlet), for the save's
// check (global/rujukan.h), which runs before the customer and its documents are written.
void periksa_awal_pelanggan(rujukan::Periksa& cek, const Pelanggan& p, const std::string& operator_,
                            const std::string& cabang = "");
// The outlet an opening document is booked at: none for "SEMUA".
std::string cabang_dokumen_awal(const std::string& cabang);

// What a stored customer's fingerprint is made of (global/sidik.h): the columns its edit writes,
// `alamat2` where the database has it. Not the balances, which sales and payments move.
const sidik::Rekam& rekam_pelanggan(bool dengan_alamat2);
