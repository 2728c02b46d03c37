/*
 * Sets up the shared invoice picker for sales, with its texts, its menu of types and an engine for
 * one customer.
 */
#include "screens/transaksi/cari_penjualan_view.h"

CariPenjualan::CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan)
    : CariPenjualan(context, kode_pelanggan, engine("penjualan", kode_pelanggan)) {}

// The customer code goes to the base as well, which puts it into the engine again at each search.
CariPenjualan::CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan,
                             std::unique_ptr<MasterDataChangeNotifier> notifier)
    : CariFaktur(context, kode_pelanggan, std::move(notifier),
                 {"Cari Penjualan",
                  "Cari No. Faktur Penjualan (CTRL + f)",
                  {{"SEMUA", "Semua Penjualan"},
                   {"PENJUALAN TOKO", "Penjualan Toko"},
                   {"PENJUALAN PARTAI", "Penjualan Partai"},
                   {"PENJUALAN CABANG", "Penjualan Cabang"},
                   {"PENJUALAN LAIN", "Penjualan Lain"}}}) {}
