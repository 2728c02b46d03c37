// The sale-invoice search `CariPenjualan`: the open invoices (an open balance above zero) of one
// customer, newest first, any date and kind (the invoice search of cari_faktur_view.h). Enter or
// "Pilih" returns the selected sale; "Exit" or Escape returns nothing. The receivables receipt form
// opens it.
//
//   auto* cari = new CariPenjualan(*this, kode_pelanggan);
//   cari->open(lifetime_.guard([this](std::optional<Penjualan> p) { if (p) tambah(*p); }));
#pragma once

#include <memory>
#include <string>

#include "models/penjualan.h"
#include "screens/transaksi/cari_faktur_view.h"

class CariPenjualan : public CariFaktur<JenisPenjualan> {
 public:
  CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan);
  // With a list engine made elsewhere (tests).
  CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan,
                std::unique_ptr<MasterDataChangeNotifier> notifier);
};
