/*
 * Opens the sale form as a document page, handing `selesai` on to the page opener.
 */
#include "screens/transaksi/buka_penjualan_view.h"

#include <gtkmm/widget.h>

#include "screens/transaksi/tambah_penjualan_view.h"

void tambah_edit_penjualan(Gtk::Widget& pembuka, const std::string& no_faktur, const std::string& jenis,
                           std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room,
                           std::function<void()> selesai) {
  // An empty kind or "SEMUA PENJUALAN" becomes kPenjualanToko; another kind passes unchanged.
  const std::string kind = jenis == "SEMUA PENJUALAN" || jenis.empty() ? kPenjualanToko : jenis;
  buka_halaman_dokumen(new TambahPenjualan(pembuka, no_faktur, kind, std::move(daftar), std::move(room)),
                       std::move(selesai));
}
