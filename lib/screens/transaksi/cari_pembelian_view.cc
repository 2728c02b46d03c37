/*
 * Sets up the shared invoice picker for purchases, with its texts, its menu of types and an engine
 * for one supplier.
 */
#include "screens/transaksi/cari_pembelian_view.h"

// engine() is static, so it can be called before the base class is constructed.
CariPembelian::CariPembelian(Gtk::Widget& context, const std::string& kode_supplier)
    : CariPembelian(context, kode_supplier, engine("pembelian", kode_supplier)) {}

CariPembelian::CariPembelian(Gtk::Widget& context, const std::string& kode_supplier,
                             std::unique_ptr<MasterDataChangeNotifier> notifier)
    : CariFaktur(context, kode_supplier, std::move(notifier),
                 {"Cari Pembelian",
                  "Cari No. Faktur Pembelian (CTRL + f)",
                  {{"SEMUA", "Semua Pembelian"},
                   {"PEMBELIAN LANGSUNG", "Pembelian Langsung"},
                   {"PEMBELIAN PO", "Pembelian PO"}}}) {}
