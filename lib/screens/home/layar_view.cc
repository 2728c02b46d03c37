/*
 * Turns a menu key into a newly built screen by walking the registered table with a maker that
 * really constructs, where menu.cc walks its own instance of the same template without makers. A
 * screen class added to the table needs its header included here, since make_unique requires the
 * complete type.
 */
#include "screens/home/layar_view.h"

#include <gtkmm/widget.h>

#include "screens/dashboard/dashboard_view.h"
#include "screens/databarang/data_barang_view.h"
#include "screens/datamaster/data_biaya_view.h"
#include "screens/datamaster/data_kas_view.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "screens/datamaster/data_supplier_view.h"
#include "screens/dataroom/data_room_view.h"
#include "screens/home/layar.h"
#include "screens/laporan/laporan_hutang_view.h"
#include "screens/laporan/laporan_pembelian_view.h"
#include "screens/laporan/laporan_pengeluaran_view.h"
#include "screens/laporan/laporan_penjualan_view.h"
#include "screens/login/login_view.h"
#include "screens/setting/setting_view.h"
#include "screens/setting/setting_website_view.h"
#include "screens/transaksi/backoffice_kas_view.h"
#include "screens/transaksi/backoffice_mutasi_barang_view.h"
#include "screens/transaksi/transaksi_bayar_hutang_view.h"
#include "screens/transaksi/transaksi_pembelian_view.h"
#include "screens/transaksi/transaksi_penjualan_view.h"

namespace {

// The registration read with the screens' makers: every class it names is complete here.
template <class S>
struct BuatLayar {
  static std::unique_ptr<Gtk::Widget> buat() { return std::make_unique<S>(); }
};

}  // namespace

std::unique_ptr<Gtk::Widget> buat_layar(const std::string& key) {
  // The key is compared as text, case included, and the first match wins. Each call builds another
  // widget, which the caller owns.
  for (const Layar& l : daftar_layar_dengan<BuatLayar>())
    if (key == l.kunci) return l.buat();
  return nullptr;
}
