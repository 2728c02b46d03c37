// The state of the receipt number form: the update of a sale's `no_resi`. GTK-free.
#pragma once

#include <sigc++/signal.h>

#include <functional>
#include <string>

#include "global/async.h"
#include "global/sender.h"

// `teks` without its line feeds and carriage returns: a receipt number is one line.
std::string nomor_resi_bersih(const std::string& teks);

// "update penjualan set no_resi='<nomor>' where kode='<kode>'", both escaped.
std::string sql_simpan_resi(const std::string& kode, const std::string& nomor);

class InputResiChangeNotifier {
 public:
  // `boleh_ubah`: the user's right to edit sales as the form opens.
  explicit InputResiChangeNotifier(bool boleh_ubah, EditorSender sender = gateway_sender());

  bool busy = false;
  void set_busy(bool v);

  // Writes `nomor` (line breaks removed) as the receipt number of sale `kode`. Needs the right to
  // edit sales; without it nothing is sent and `done` gets a failure saying so. Busy is cleared
  // before `done` runs.
  void simpan(const std::string& kode, const std::string& nomor, ServerReply done);

  sigc::signal<void()>& signal_berubah() { return berubah_; }

 private:
  bool boleh_ubah_;
  EditorSender sender_;
  sigc::signal<void()> berubah_;
  Lifetime lifetime_;
};
