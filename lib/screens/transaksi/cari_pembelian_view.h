// The purchase-invoice search `CariPembelian`: the open purchases (a payable above zero) of one
// supplier, newest first, any date (the invoice search of cari_faktur_view.h). "Pembelian
// Langsung" and "Pembelian PO" narrow it to purchases without or with a purchase order. Enter or
// "Pilih" returns the selected purchase, whose code, date (`tanggal`, "yyyy-MM-dd") and open
// amount (`hutang`) the payment form takes; "Exit" or Escape returns nothing.
//
//   auto* cari = new CariPembelian(*this, kode_supplier);
//   cari->open(lifetime_.guard([this](std::optional<Pembelian> p) { if (p) tambah(*p); }));
#pragma once

#include <memory>
#include <string>

#include "models/pembelian.h"
#include "screens/transaksi/cari_faktur_view.h"

class CariPembelian : public CariFaktur<JenisPembelian> {
 public:
  CariPembelian(Gtk::Widget& context, const std::string& kode_supplier);
  // With a list engine made elsewhere (tests).
  CariPembelian(Gtk::Widget& context, const std::string& kode_supplier,
                std::unique_ptr<MasterDataChangeNotifier> notifier);
};
