/*
 * Drives the sale form through key presses, waiting on the cart's model or on the payment window;
 * a failed ASSERT leaves only the helper, so the calling test runs on.
 */
#include "support/penjualan_view.h"

#include <gtest/gtest.h>

#include "screens/transaksi/form_pembayaran_view.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "support/ui_harness_view.h"

namespace vrtest {

void scan_penjualan(TambahPenjualan& f, const std::string& barcode, std::size_t baris, double qty) {
  ASSERT_TRUE(type_text(f.grid().input(), barcode));
  send_key(f.grid().input(), GDK_KEY_Return);
  // For `baris` of 1 or more, the size test coming first keeps back() off an empty cart.
  ASSERT_TRUE(run_until(
      [&] { return f.model().listitempenjualan.size() == baris && f.model().listitempenjualan.back().qty == qty; }, 20s));
}

void f8_bayar(TambahPenjualan& f, const std::string& jumlah) {
  send_key(f.grid().input(), GDK_KEY_F8);
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(run_until([&] { return (w = find_window("Pembayaran")) != nullptr; }));
  auto* bayar = dynamic_cast<FormPembayaran*>(w);
  wait_until_drawn(*bayar);
  ASSERT_TRUE(type_text(bayar->isian_bayar().entry(), jumlah));
  send_key(bayar->isian_bayar().entry(), GDK_KEY_Return);
}

}  // namespace vrtest
