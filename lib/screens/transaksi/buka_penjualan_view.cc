#include "screens/transaksi/buka_penjualan_view.h"

#include <gtkmm/widget.h>

#include "global/config.h"
#include "screens/transaksi/tambah_penjualan_view.h"

void tambah_edit_penjualan(Gtk::Widget& pembuka, const std::string& no_faktur, const std::string& jenis,
                           std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room,
                           std::function<void()> selesai) {
  const std::string kind = jenis == "SEMUA PENJUALAN" || jenis.empty() ? kPenjualanToko : jenis;
  auto* form = new TambahPenjualan(pembuka, no_faktur, kind, std::move(daftar), std::move(room));
  form->open([selesai = std::move(selesai)](bool) {
    // a branch picked for this sale only gives way to the one before it
    if (!kode_cabang_sebelumnya.empty()) kode_cabang = kode_cabang_sebelumnya;
    if (selesai) selesai();
  });
}
