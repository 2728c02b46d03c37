// The state of the receipt number form: the update of a sale's `no_resi`. GTK-free.
#pragma once

#include <sigc++/signal.h>

#include <functional>
#include <string>

#include "global/async.h"
#include "global/sender.h"
#include "global/sql.h"

// `teks` without its line feeds and carriage returns: a receipt number is one line.
std::string nomor_resi_bersih(const std::string& teks);

// "update penjualan set no_resi='<nomor>' where kode='<kode>'", both escaped.
std::string sql_simpan_resi(const std::string& kode, const std::string& nomor);

// The save of a receipt number: sale `kode` must still be stored with the number `dimuat` the
// form showed when it opened (or already with `nomor`, this save's own, stored by an earlier
// attempt whose answer was lost); else it stops, stores nothing, and says the sale was deleted or
// changed on another workstation. Then the update.
sql::Batch batch_simpan_resi(const std::string& kode, const std::string& dimuat, const std::string& nomor);

class InputResiChangeNotifier {
 public:
  // `boleh_ubah`: the user's right to edit sales as the form opens.
  explicit InputResiChangeNotifier(bool boleh_ubah, EditorSender sender = gateway_sender());

  bool busy = false;
  void set_busy(bool v);

  // Writes `nomor` (line breaks removed) as the receipt number of sale `kode`, whose number was
  // `dimuat` when the form opened (batch_simpan_resi). Needs the right to edit sales; without it
  // nothing is sent and `done` gets a failure saying so. A refusal comes as a failure with its
  // message. Busy is cleared before `done` runs.
  void simpan(const std::string& kode, const std::string& dimuat, const std::string& nomor, ServerReply done);

  sigc::signal<void()>& signal_berubah() { return berubah_; }

 private:
  bool boleh_ubah_;
  EditorSender sender_;
  sigc::signal<void()> berubah_;
  Lifetime lifetime_;
};
