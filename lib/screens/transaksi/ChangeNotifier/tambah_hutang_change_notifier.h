// The payment form's state, without a toolkit. One form serves two documents: a payment of
// payables to a supplier (mode "hutang": the purchase invoices it settles go into `item_hutang`)
// and a receipt of receivables from a customer (mode "piutang": the sale invoices, `item_piutang`).
// It holds the reserved number, the cash accounts, the chosen partner, the invoice lines with the
// amount paid on each, the checks before a save and the save batch.
//
// It is the payment document of the save contract (dokumen.h): a save writes the document and its
// lines and moves, by differences, the cash account, the partner's balance and each invoice's
// open amount (marking an invoice paid once nothing is left), checks in the same request that no
// invoice went below 0, and gives the number's reservation back last. The lists take a stored
// payment back by its own rows (bayar_hutang::batch_hapus, below), so a figure taken back is
// always the figure stored.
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
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/form_dokumen.h"

// A supplier or customer as the partner search offers it.
struct PihakBayar {
  std::string kode, nama, telp, alamat, alamat2;
};

class TambahHutangChangeNotifier : public dokumen::Dokumen {
 public:

  // The biggest amount a line takes.
  static constexpr double kJumlahMaks = 1e12;

  // `mode` "hutang" or "piutang" (any case); `kode` "[baru]" for a new document. Starts loading the
  // number and the cash accounts at once. `sender` defaults to the gateway.
  TambahHutangChangeNotifier(const std::string& mode, const std::string& kode, EditorSender sender = nullptr);
  TambahHutangChangeNotifier(const TambahHutangChangeNotifier&) = delete;
  TambahHutangChangeNotifier& operator=(const TambahHutangChangeNotifier&) = delete;

  std::string jenis;  // the mode as given
  dokumen::Konteks konteks = dokumen::Konteks::sekarang();  // where and by whom, as the form opened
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
  // The user begins typing into the amount of line `i`: what a refused text puts back.
  void mulai_ketik(std::size_t i);
  // An amount typed into line `i`, in cents: "" once the line took it, else why not (the line's
  // amount is then as it was when its typing began, and so is the total). An empty text is 0 for
  // now; the save refuses a line of 0.
  std::string ganti_jumlah(std::size_t i, const std::string& teks);
  void hapus_baris(std::size_t i);
  // The line of an invoice, wherever the lines stand; -1 for none.
  int indeks_faktur(const std::string& kode_faktur) const;

  // ---- the document ----
  // Why the document cannot be saved as it stands, "" when it can.
  std::string periksa(const dokumen::Konteks& k) const override;
  // The header, the cash and the partner's balance, the lines with their invoices' open amounts,
  // and the check that no invoice went below 0.
  void tulis(sql::Batch& b, const dokumen::Konteks& k) const override;
  std::string perintah_lepas() const override { return nomor_.perintah_lepas(); }
  std::optional<dokumen::Tanda> tanda() const override;
  // Its invoice lines.
  dokumen::Isi isi() const override;
  // After a saved document: no partner, no lines, the next number and today's date; the cash
  // account and the note stay.
  void berikutnya() override;
  // The database refuses a payment that would take an invoice below 0, which happens when another
  // workstation paid it after its line was added here: the lines' open amounts are read again, so
  // the grid shows them, and the message says which invoice (or the refusal as it came).
  void jelaskan_gagal(const Reply& r, std::function<void(const std::string& pesan)> done) override;
  // Once stored: each line's invoice date and open amount as the save stored them (what the
  // invoice owed as the request found it), so that the grid and the slip show those. A read that
  // fails leaves the lines' open amounts marked as not read (sisa_terbaca()).
  void baca_tersimpan(const EditorSender& kirim, std::function<void()> done) override;
  // False once the read of a stored payment's lines failed: the lines' open amounts are the form's
  // copy, which the stored payment may not hold, and are not shown.
  bool sisa_terbaca() const { return sisa_terbaca_; }
  // The whole save batch (dokumen::batch_simpan).
  pergerakan::Perintah batch() const { return dokumen::batch_simpan(*this, konteks); }
  const EditorSender& sender() const { return sender_; }

  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void muat_selesai();
  template <class F>
  decltype(auto) dengan_baris(F&& f);
  template <class F>
  decltype(auto) dengan_baris(F&& f) const;

  // The amount of a line as its typing began: line, number of lines then, amount.
  struct AwalJumlah {
    std::size_t baris, jumlah_baris;
    double jumlah;
  };
  std::optional<AwalJumlah> awal_;
  bool sisa_terbaca_ = true;
  EditorSender sender_;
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
