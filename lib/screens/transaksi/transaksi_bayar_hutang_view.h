// The lists of payments of payables (menu key "pembayaran_hutang") and of receipts of receivables
// ("penerimaan_piutang") on the document list screen. Each opens the payment form
// (tambah_hutang_view.h) in its mode for a new document; a saved document is not edited. The
// delete takes each chosen document back by its stored rows (its invoices, its cash account, its
// partner's balance) and deletes it, all in one request.
#pragma once

#include "screens/transaksi/daftar_dokumen_view.h"

class TransaksiBayarHutang : public DaftarDokumen {
 public:
  TransaksiBayarHutang();
  // With a list engine made elsewhere (tests).
  explicit TransaksiBayarHutang(std::unique_ptr<MasterDataChangeNotifier> notifier);
};

class TransaksiPenerimaanPiutang : public DaftarDokumen {
 public:
  TransaksiPenerimaanPiutang();
  explicit TransaksiPenerimaanPiutang(std::unique_ptr<MasterDataChangeNotifier> notifier);
};
