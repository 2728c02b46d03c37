#include "screens/home/menu.h"

#include "core/configuration_saving.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "screens/login/nilai_login.h"

const std::vector<MenuEntry>& menu_entries() {
  static const std::vector<MenuEntry> entries = {
      {"", "Dashboard", "dashboard", nullptr, "Dashboard"},
      {"Master", "Barang", "data_barang", &f_master_barang_qty, "Data Barang"},
      {"Master", "Pelanggan", "data_pelanggan", &f_master_pelanggan, "Data Pelanggan"},
      {"Master", "Supplier", "data_supplier", &f_master_supplier, "Data Supplier"},
      {"Master", "Kas", "data_kas", &f_master_kas, "Data Kas"},
      {"Master", "Biaya", "data_biaya", &f_master_biaya, "Data Biaya"},
      {"Master", "Room", "data_room", nullptr, "Data Room"},
      {"Transaksi", "Pembelian", "pembelian", &f_pembelian, "Transaksi Pembelian"},
      {"Transaksi", "Penjualan", "penjualan", &f_penjualan_toko, "Transaksi Penjualan"},
      {"Transaksi", "Bayar Hutang", "pembayaran_hutang", &f_bayar_hutang, "Pembayaran Hutang"},
      {"Transaksi", "Terima Piutang", "penerimaan_piutang", &f_bayar_piutang, "Penerimaan Piutang"},
      {"Backoffice", "Pemasukan", "pemasukan", &f_pemasukan, "Pemasukan"},
      {"Backoffice", "Pengeluaran", "pengeluaran", &f_pengeluaran, "Pengeluaran"},
      {"Backoffice", "Mutasi Kas", "mutasikas", &f_mutasi_kas, "Mutasi Kas"},
      {"Backoffice", "Mutasi Barang", "mutasibarang", nullptr, "Mutasi Barang"},
      {"Laporan", "Pembelian", "lap_pembelian", nullptr, "Laporan Pembelian"},
      {"Laporan", "Penjualan", "lap_penjualan", nullptr, "Laporan Penjualan"},
      {"Laporan", "Pengeluaran", "lap_pengeluaran", nullptr, "Laporan Pengeluaran"},
      {"Laporan", "Hutang", "lap_hutang", nullptr, "Laporan Hutang"},
      {"Laporan", "Piutang", "lap_piutang", nullptr, "Laporan Piutang"},
      {"Setting", "General", "setting", &f_level, "Setting"},
      {"Setting", "Website", "website", &f_level, "Setting Website"},
  };
  return entries;
}

const std::vector<std::string>& menu_groups() {
  static const std::vector<std::string> groups = {"Master", "Transaksi", "Backoffice", "Laporan", "Setting"};
  return groups;
}

const MenuEntry* menu_entry(const std::string& key) {
  for (const auto& e : menu_entries())
    if (key == e.key) return &e;
  return nullptr;
}

HasilBukaMenu buka_menu(const std::string& key) {
  if (!login_selesai) {
    globaltheme().set_main_menu("login");
    return HasilBukaMenu::login;
  }
  const MenuEntry* e = menu_entry(key);
  if (e && e->right && !*e->right) return HasilBukaMenu::tidak_ada_akses;
  globaltheme().set_main_menu(key);
  return HasilBukaMenu::dibuka;
}

std::string tema_berikutnya(const std::string& t) {
  if (t == "dark") return "light";
  if (t == "light") return "green";
  return "dark";
}

void ganti_tema() {
  theme = tema_berikutnya(theme);
  globaltheme().notifyListeners();
  // a failed write is not reported: the theme holds for this run
  simpan_config({{"global", "theme", theme}});
}

void logout() {
  schema_price_level4 = schema_customer_address2 = schema_serial_size_colour = false;
  // the screens are rebuilt at the one announcement below, when nobody is signed in any more; a
  // login screen built while the status still read "sudah_login" would sign in again by itself
  globaltheme().main_menu = "login";
  login_selesai = false;
  // the next user starts without rights until their own are loaded
  hapus_hak_akses();
  // cleared before the announcement, so a login screen left busy comes back as the form
  sedang_login = false;
  globaltheme().set_status_login("belum_login");
  // Nobody stays signed in: the remembered password is forgotten (keyring and file), and the
  // relay's code is dropped, so the relay refuses it until the next sign-in makes a new one.
  password_program.clear();
  kode_api.clear();
  lupakan_password_program();
  std::vector<ConfigSetting> keys{{"global", "status_login", "belum_login"}};
  if (jenisserver == "mysql4" || jenisserver == "mysql5") keys.push_back({"koneksip2p", "kode_api", ""});
  simpan_config(std::move(keys));
}
