// The payment form's state, without a toolkit. One form serves two documents: a payment of
// payables to a supplier (mode "hutang": the purchase invoices it settles go into `item_hutang`)
// and a receipt of receivables from a customer (mode "piutang": the sale invoices, `item_piutang`).
// It holds the reserved number, the cash accounts, the chosen partner, the invoice lines with the
// amount paid on each, the checks before a save and the save batch.
//
// A save writes the document and its lines and moves, by differences, the cash account, the
// partner's balance and each invoice's open amount (marking an invoice paid once nothing is left);
// it gives the number's reservation back first. The lists take a stored payment back by its own
// rows (batch_hapus), so a figure taken back is always the figure stored.
#pragma once

#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "global/pergerakan.h"
#include "models/hutang.h"
#include "models/kas.h"
#include "models/pembelian.h"
#include "models/penjualan.h"
#include "models/piutang.h"
#include "screens/transaksi/form_dokumen.h"

// A supplier or customer as the partner search offers it.
struct PihakBayar {
  std::string kode, nama, telp, alamat, alamat2;
};

class TambahHutangChangeNotifier {
 public:
  using Sender = form_dokumen::NomorDokumen::Sender;

  // The biggest amount a line takes.
  static constexpr double kJumlahMaks = 1e12;

  // `mode` "hutang" or "piutang" (any case); `kode` "[baru]" for a new document. Starts loading the
  // number and the cash accounts at once. `sender` defaults to the gateway.
  TambahHutangChangeNotifier(const std::string& mode, const std::string& kode, Sender sender = nullptr);
  TambahHutangChangeNotifier(const TambahHutangChangeNotifier&) = delete;
  TambahHutangChangeNotifier& operator=(const TambahHutangChangeNotifier&) = delete;

  std::string jenis;  // the mode as given
  bool baru = false;
  int jumlah_baris = 0;  // raised with each line added
  double total = 0;      // sum of the current mode's line amounts
  std::string kode_kas, kode_kas_default;
  std::string tanggal;   // "yyyy-MM-dd"
  std::string kode_pelanggan_supplier, telp, alamat, alamat2;
  std::string keterangan;
  std::vector<Kas> list_kas;
  std::vector<ItemHutang> item_hutang;
  std::vector<ItemPiutang> item_piutang;

  bool mode_hutang() const;
  form_dokumen::NomorDokumen& nomor() { return nomor_; }
  const std::string& kode() const { return nomor_.kode; }
  bool isLoading() const { return nomor_.isLoading; }
  bool ada_error() const { return nomor_.ada_error; }
  const std::string& pesan_error() const { return nomor_.pesan_error; }
  void set_isLoading(bool v) { nomor_.set_isLoading(v); }

  // ---- the partner ----
  void pilih_pihak(const PihakBayar& p);
  // No partner, no lines.
  void hapus_pihak();
  bool ada_pihak() const { return !kode_pelanggan_supplier.empty(); }

  // ---- lines (of the current mode) ----
  std::size_t jumlah_line() const;
  bool kode_sudah_ada(const std::string& kode_faktur) const;
  // An invoice the search returned, as a new line paying its whole open amount. False when it is
  // a line already (nothing changes).
  bool input_ke_itemhutang(const Pembelian& p);
  bool input_ke_itempiutang(const Penjualan& p);
  void kalkulasikan();
  // An amount typed into line `i`: "" once the line took it, else why not (the line stays). An
  // empty text is 0 for now; the save refuses a line of 0.
  std::string ganti_jumlah(std::size_t i, const std::string& teks);
  void hapus_baris(std::size_t i);
  // The line of an invoice, wherever the lines stand; -1 for none.
  int indeks_faktur(const std::string& kode_faktur) const;

  // ---- the save ----
  // Why the document cannot be saved as it stands, "" when it can.
  std::string periksa() const;
  // The save batch, in order.
  pergerakan::Perintah batch() const;
  // Checks, then sends the batch: returns the checks' message with nothing sent, or "" and `done`
  // gets the reply later.
  std::string simpan(ServerReply done);
  // After a saved document: no partner, no lines, the next number and today's date; the cash
  // account and the note stay.
  void berikutnya();

  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void muat_selesai();
  void selesai_simpan(const Reply& reply, const ServerReply& done);
  // After a refused save: the lines' open amounts as stored now, and the refusal told as the
  // invoice that another workstation paid meanwhile (or the refusal as it came).
  void baca_sisa_lagi(const Reply& gagal, const ServerReply& done);
  template <class F>
  decltype(auto) dengan_baris(F&& f);
  template <class F>
  decltype(auto) dengan_baris(F&& f) const;

  Sender sender_;
  form_dokumen::NomorDokumen nomor_;
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

namespace bayar_hutang {

// The delete of the lists: each payment ("hutang") or receipt ("piutang") taken back by its
// stored rows (its invoices' open amounts and paid marks, its cash account, its partner's
// balance), then its rows deleted; in the given order, joined by ";".
std::string batch_hapus(const std::string& mode, const std::vector<std::string>& kode);

}  // namespace bayar_hutang
