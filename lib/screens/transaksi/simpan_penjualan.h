// Saving a sale, the sale's part of the document contract (dokumen.h): the checks before it, the
// one execute batch that writes it (DokumenPenjualan), and the flow around the payment form, which
// runs between the checks and the batch on the form's one `Penyimpan`. GTK-free; the screen hands
// in its dialogs as callbacks.
//
// The reversal is the gateway command "DELETE PENJUALAN_BARANG_ANGSUR#<number>"
// (global/relay/perintah/penjualan.cc): the sales list's delete, and the first statement of the
// batch of an edit, which writes the sale again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "global/pergerakan.h"
#include "global/sender.h"
#include "screens/transaksi/ChangeNotifier/form_pembayaran_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/dokumen.h"

// Texts of the sale screen's own fields that the save writes.
struct IsianLayarPenjualan {
  std::string nama_pelanggan;     // customer-name field
  std::string biaya_kirim;        // shipping-cost field, as shown
  std::string alamat_pengiriman;  // delivery-address field
};

// What the payment form returned for a cash sale ("" for each on credit).
struct NilaiPembayaran {
  std::string visa, nama_visa, bayar, kembali;
  bool belum_lunas = false;  // an online payment not yet made: stored with `lunas` 'False'
};

// The card, header-discount, tax and shipping shares of one line.
struct BagianBaris {
  double cc = 0, diskon = 0, tax = 0, ongkir = 0;
};

// The shares of every line in order, in cents; of each amount, the last line with a weight for it
// takes what the others left, so the shares add up to the header's figure.
std::vector<BagianBaris> hitung_bagian(const TambahPenjualanChangeNotifier& m);

// "" when the lines may be saved, else the message naming each line whose quantity or stock
// side cannot be written.
std::string pesan_baris_salah(const TambahPenjualanChangeNotifier& m);
// "" when the screen's own fields read, else why not (a shipping cost that is no number as typed).
std::string pesan_isian_salah(const IsianLayarPenjualan& isian);
// "" when the header may be saved, else why not: no outlet in web mode, a tax outside 0 to 100 %,
// a sale on credit without a customer, a cash sale without a cash account, a discount above the
// sale.
std::string pesan_kepala_salah(const TambahPenjualanChangeNotifier& m);
// "" unless the form edits a stored sale whose fingerprint it does not know (it could not read
// it again after its own save): then why it is refused, to be opened again.
std::string pesan_sidik_hilang(const TambahPenjualanChangeNotifier& m);
// "" unless the form edits a customer's opening receivable (stored as a sale of no lines, due in -1
// days, when the customer was saved with a balance): why the sale form does not write it. The
// edit's request refuses it again by the stored days.
std::string pesan_dokumen_awal(const TambahPenjualanChangeNotifier& m);
// "" when the stock suffices (or may go below zero), else the "Stok Limit" message; while the
// sale's outlet is read again, or after that reading failed, why the lines' stock is not known.
std::string pesan_stok_kurang(const TambahPenjualanChangeNotifier& m);
// "" when no line is priced 0, or each such price was typed on an item whose price the cashier may
// change ("Kasir boleh edit harga"), else the message naming the lines.
std::string pesan_harga_nol(const TambahPenjualanChangeNotifier& m);
// "" when no line is priced below its cost (or that is allowed), else the message.
std::string pesan_harga_dibawah_modal(const TambahPenjualanChangeNotifier& m);

// Sets the header values the save decides (time, shipping, delivery address, payment terms).
void siapkan_kepala(TambahPenjualanChangeNotifier& m, const IsianLayarPenjualan& isian, const std::string& jam);
// The days until due written with the sale: "0" for cash and for an unknown caption.
std::string jt_dari_cara_bayar(const std::string& cara_bayar);

// The sale as the document of one save: the form's cart, the checkout flag, the screen's texts
// and what the payment form returned.
// The mark of a new sale's save (dokumen::Tanda); none for an edit.
std::optional<dokumen::Tanda> tanda_penjualan(const TambahPenjualanChangeNotifier& m);
// What the sale holds (dokumen::Isi): its lines.
dokumen::Isi isi_penjualan(const TambahPenjualanChangeNotifier& m);

class DokumenPenjualan : public dokumen::Dokumen {
 public:
  DokumenPenjualan(TambahPenjualanChangeNotifier& m, bool checkout, IsianLayarPenjualan isian, NilaiPembayaran bayar)
      : m_(m), checkout_(checkout), isian_(std::move(isian)), bayar_(std::move(bayar)) {}

  // The checks of the sale, the first that refuses.
  std::string periksa(const dokumen::Konteks& k) const override;
  // An edit first takes the stored sale back; then the header, the balance it moves (cash, or
  // the customer's receivable), the lines with their serials, profit rows and package components,
  // and the stock rows in item-code order.
  void tulis(sql::Batch& b, const dokumen::Konteks& k) const override;
  // The reservation of the sale's number (for an edit, whatever may still be reserved under it).
  std::string perintah_lepas() const override;
  std::optional<dokumen::Tanda> tanda() const override;
  void berikutnya() override { m_.reload_kode_baru(); }
  dokumen::Isi isi() const override { return isi_penjualan(m_); }
  // A refused save reads again what the stored figures carry now (the stock; what an edited sale
  // received) and names what is short; judul_gagal() is the title to show it under.
  void jelaskan_gagal(const Reply& r, std::function<void(const std::string& pesan)> done) override;
  const std::string& judul_gagal() const { return judul_; }

  // The reads of jelaskan_gagal; without it a refusal shows the reply's message.
  pergerakan::KirimQuery kirim_query;

 private:
  TambahPenjualanChangeNotifier& m_;
  bool checkout_;
  IsianLayarPenjualan isian_;
  NilaiPembayaran bayar_;
  std::string judul_ = "Error";
  Lifetime lifetime_;
};

// The stock the sale takes, in base units, in item-code order: each line's item, or each component
// of a package line (its quantity per package times the line's).
std::vector<pergerakan::Stok> stok_penjualan(const TambahPenjualanChangeNotifier& m, const dokumen::Konteks& k);
// The serials the sale takes out of stock, each from its line's side (and from the sale's branch
// where stock is kept per branch).
std::vector<pergerakan::SerialDiambil> serial_penjualan(const TambahPenjualanChangeNotifier& m, const dokumen::Konteks& k);

// The whole batch (dokumen::batch_simpan of the sale), statements joined by ";".
std::string batch_simpan_penjualan(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian,
                                   const NilaiPembayaran& bayar);

// The one request that marks a sale stored while waiting for its online payment as paid and puts
// its amount into its cash account.
std::string perintah_lunas_online(const std::string& kode);

// Reads the tagged payment result.
NilaiPembayaran baca_hasil_pembayaran(const std::string& hasil, std::string& status);

// The dialogs and screen steps the save needs.
struct AksiSimpanPenjualan {
  // A message dialog with a title.
  std::function<void(const std::string& judul, const std::string& pesan)> pesan;
  // The payment form: total, total quantity, line count, invoice number and the steps that store
  // an online payment's sale; the callback gets the tagged result, or nothing when the form was
  // dismissed.
  std::function<void(double total, double qty, double jenis, const std::string& kode, SimpanPembayaranOnline online,
                     std::function<void(std::optional<std::string>)> hasil)>
      bayar;
  // The saved sale: the success dialog with the receipt text.
  std::function<void(const std::string& nota)> sukses;
  // Back to the last line of the grid.
  std::function<void()> lompat_last;
  EditorSender sender = gateway_sender();
};

// The save of the sale screen, on the form's `Penyimpan` (its own when none is given). One save
// at a time: from the press until the payment form is dismissed or the reply has been handled,
// presses are ignored.
class SimpanPenjualan {
 public:
  explicit SimpanPenjualan(AksiSimpanPenjualan aksi, dokumen::Penyimpan* penyimpan = nullptr);
  void simpan(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian);
  bool sedang_simpan() const { return penyimpan_->menyimpan(); }

 private:
  // The document of a save, with the reads that tell its refusal.
  DokumenPenjualan& dokumen(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian,
                            const NilaiPembayaran& bayar);
  // The payment form (a cash sale), then kirim().
  void bayar(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian, const std::string& nota);
  void kirim(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian,
             const NilaiPembayaran& bayar, const std::string& nota);
  AksiSimpanPenjualan aksi_;
  std::unique_ptr<dokumen::Penyimpan> sendiri_;
  dokumen::Penyimpan* penyimpan_;
  std::shared_ptr<DokumenPenjualan> dokumen_;  // the document of the save under way
  Lifetime lifetime_;
};
