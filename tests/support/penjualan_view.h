#pragma once
// What the sale form's window tests do as a cashier: scan a barcode into the input row, and pay
// with F8 in the payment form.
#include <cstddef>
#include <string>

class TambahPenjualan;

namespace vrtest {

// Types `barcode` into the input row with Enter; waits until the cart holds `baris` lines, the
// last of quantity `qty`.
void scan_penjualan(TambahPenjualan& f, const std::string& barcode, std::size_t baris, double qty);

// F8, then `jumlah` typed into the payment form and Enter.
void f8_bayar(TambahPenjualan& f, const std::string& jumlah);

}  // namespace vrtest
