#include "screens/home/layar_view.h"

#include <gtkmm/widget.h>

#include <functional>
#include <map>

#include "screens/dashboard/dashboard_view.h"
#include "screens/databarang/data_barang_view.h"
#include "screens/datamaster/data_biaya_view.h"
#include "screens/datamaster/data_kas_view.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "screens/datamaster/data_supplier_view.h"
#include "screens/dataroom/data_room_view.h"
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

using Pembuat = std::function<std::unique_ptr<Gtk::Widget>()>;

template <class Layar>
Pembuat pembuat() {
  return [] { return std::make_unique<Layar>(); };
}

const std::map<std::string, Pembuat>& tabel() {
  static const std::map<std::string, Pembuat> t = {
      {"login", pembuat<Login>()},
      {"dashboard", pembuat<Dashboard>()},
      {"data_barang", pembuat<DataBarang>()},
      {"data_pelanggan", pembuat<DataPelanggan>()},
      {"data_supplier", pembuat<DataSupplier>()},
      {"data_kas", pembuat<DataKas>()},
      {"data_biaya", pembuat<DataBiaya>()},
      {"data_room", pembuat<DataRoom>()},
      {"setting", pembuat<Setting>()},
      {"website", pembuat<SettingWebsite>()},
      {"penjualan", pembuat<TransaksiPenjualan>()},
      {"pembelian", pembuat<TransaksiPembelian>()},
      {"pembayaran_hutang", pembuat<TransaksiBayarHutang>()},
      {"penerimaan_piutang", pembuat<TransaksiPenerimaanPiutang>()},
      {"mutasikas", pembuat<BackofficeMutasiKas>()},
      {"mutasibarang", pembuat<BackofficeMutasiBarang>()},
      {"pemasukan", pembuat<BackofficePemasukan>()},
      {"pengeluaran", pembuat<BackofficePengeluaran>()},
      {"lap_penjualan", pembuat<LaporanPenjualan>()},
      {"lap_pembelian", pembuat<LaporanPembelian>()},
      {"lap_hutang", pembuat<LaporanHutang>()},
      {"lap_piutang", pembuat<LaporanPiutang>()},
      {"lap_pengeluaran", pembuat<LaporanPengeluaran>()},
  };
  return t;
}

}  // namespace

std::unique_ptr<Gtk::Widget> buat_layar(const std::string& key) {
  const auto it = tabel().find(key);
  return it == tabel().end() ? nullptr : it->second();
}
