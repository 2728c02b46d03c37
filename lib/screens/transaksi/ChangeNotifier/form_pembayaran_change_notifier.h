// The state of the payment form: cash with quick amounts and change, or an online payment
// (bank virtual account, retail outlet, QR) whose paid status arrives over the payment-status
// websocket. GTK-free; the form rebuilds on signal_berubah().
//
// An online payment first stores the sale unpaid (through `simpan_belum_lunas`), then asks the
// payment service for the payment with the invoice number, the total, the mode and the channel
// only. A status message is applied only when it carries the request id the service gave for this
// sale, this sale's invoice number and its whole total; the sale is then marked paid
// (`tandai_lunas`). A status channel that closes (a frame that cannot be read, a message too big,
// the service gone) or whose host answers with no websocket says so and is opened again.
#pragma once

#include <sigc++/signal.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/server.h"

// Where the payment service and its status websocket are (the payment form takes them from
// config.ini, [koneksip2p] url_pembayaran and url_status_pembayaran), how long a payment request may take, and the pause
// before the status channel is opened again after it closed or could not be opened.
struct PengaturanPembayaran {
  std::string url_permintaan;
  std::string url_status;
  int batas_ms = 30000;
  int jeda_sambung_ms = 2000;
};

// The database steps of an online payment, handed in by the sale's save.
struct SimpanPembayaranOnline {
  // Stores the sale with `lunas` 'False'.
  std::function<void(ServerReply)> simpan_belum_lunas;
  // Marks the stored sale paid.
  std::function<void(ServerReply)> tandai_lunas;
};

// The quick cash amounts for `total`: rounded up to 1,000, 5,000, 10,000, 50,000 and 100,000,
// each once.
std::vector<double> pilihan_uang_dari(double total);

class FormPembayaranChangeNotifier {
 public:
  static constexpr const char* kPilihMode = "PILIH_MODE_BAYAR";
  static constexpr const char* kMenunggu = "MENUNGGU_BAYAR_DARI_PELANGGAN";
  static constexpr const char* kLunas = "LUNAS";
  static constexpr const char* kBatal = "<status>batal</status>";

  FormPembayaranChangeNotifier(double total, std::string nomor_faktur, SimpanPembayaranOnline simpan,
                               PengaturanPembayaran pengaturan = {});
  ~FormPembayaranChangeNotifier();

  std::vector<double> pilihan_uang;
  double total = 0, bayar = 0, kembali = 0;
  bool mode_terkunci = false;
  std::string status = kPilihMode;
  std::string visa = "UANG PAS";
  std::string bank = "BCA";
  bool bca_selected = false, mandiri_selected = false, bni_selected = false, bri_selected = false,
       sampoerna_selected = false, permata_selected = false, retailoutlet_selected = false;
  bool loading_gateway = false;
  std::string atas_nama, no_va, jumlah_transfer;
  std::string nama_gerai, kode_pembayaran, jumlah_gerai;
  std::string qr_text;
  std::string jumlah_pembayaran, mode_pembayaran, nomor_invoice;
  std::string pesan_error;      // the last failure of an online payment, "" when none
  std::string id_permintaan;    // the payment service's id of this sale's request

  // The amount paid, and the change.
  void hitungkembali(double dibayar);
  void set_visa(const std::string& mode);
  void set_bca_selected();
  void set_mandiri_selected();
  void set_bni_selected();
  void set_bri_selected();
  void set_sampoerna_selected();
  void set_permata_selected();
  void set_retailoutlet_selected();
  void set_status(const std::string& s);
  bool tile_dipilih() const;

  // The "sukses" result with the current amounts and mode.
  std::string hasil_sukses() const;
  // "" when cash of `bayar` may close the form, else the message why not.
  std::string pesan_bayar_kurang() const;

  // Stores the sale unpaid, then asks the payment service; on success the form waits for the
  // customer.
  void proses_pembayaran();
  // One text message of the status websocket.
  void terima_pesan(const std::string& pesan);
  bool websocket_terbuka() const { return ws_ && ws_->terbuka(); }
  // How often the status channel has been opened (the first time included).
  int jumlah_sambung() const { return jumlah_sambung_; }

  sigc::signal<void()>& signal_berubah() { return berubah_; }

 private:
  void pilih(bool FormPembayaranChangeNotifier::*flag, const char* nama_bank);
  void buka_websocket();
  void notify() { berubah_.emit(); }
  void sambung_lagi();
  void putus(const std::string& alasan);

  std::string nomor_faktur_;
  SimpanPembayaranOnline simpan_;
  PengaturanPembayaran pengaturan_;
  std::unique_ptr<http::Websocket> ws_;
  bool tersambung_ = false;   // the current channel has opened
  unsigned jeda_ = 0;         // the pending reconnect (a GLib source), 0 when none
  int jumlah_sambung_ = 0;
  std::string pesan_putus_;   // the message shown while the channel is opened again
  sigc::signal<void()> berubah_;
  Lifetime lifetime_;
};
