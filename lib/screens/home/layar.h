// The screens of the main pane, each registered once, in one table: its menu key, its place in the
// side menu (its group, in the table's order), the tile's caption and icon, the right the menu
// tests, and its class. The side menu (menu.cc, home_screen_view.cc) and the screen table
// (layar_view.cc) both read it, so a screen added here has its tile and opens from it.
//
// The table names the screens' classes only, so that the menu's logic reads it without the
// toolkit: `Buat<S>::buat` is the maker of screen class S. layar_view.cc reads the table with a
// `Buat` that builds the screen (it includes every screen's header); menu.cc with one that makes
// nothing.
#pragma once

#include <memory>
#include <vector>

#include "global/login_values.h"

namespace Gtk {
class Widget;
}

class Login;
class Dashboard;
class DataBarang;
class DataPelanggan;
class DataSupplier;
class DataKas;
class DataBiaya;
class DataRoom;
class TransaksiPembelian;
class TransaksiPenjualan;
class TransaksiBayarHutang;
class TransaksiPenerimaanPiutang;
class BackofficePemasukan;
class BackofficePengeluaran;
class BackofficeMutasiKas;
class BackofficeMutasiBarang;
class LaporanPembelian;
class LaporanPenjualan;
class LaporanPengeluaran;
class LaporanHutang;
class LaporanPiutang;
class Setting;
class SettingWebsite;

// A glyph of an icon font; no family: the tile's default icon.
struct IkonMenu {
  const char* family = nullptr;
  unsigned code = 0;
  int weight = 400;
};

using PembuatLayar = std::unique_ptr<Gtk::Widget> (*)();

struct Layar {
  const char* kunci;    // the main-menu key
  const char* grup;     // the side menu's group of its tile; "" a tile above the groups; nullptr no tile
  const char* caption;  // the tile's caption
  IkonMenu ikon;        // the tile's icon
  const bool* hak;      // the right buka_menu tests; nullptr: none
  PembuatLayar buat;    // a new screen (nullptr where the table is read without the toolkit)
};

template <template <class> class Buat>
const std::vector<Layar>& daftar_layar_dengan() {
  static const std::vector<Layar> daftar = {
    // key                  group         caption           icon                                   right                 screen
    {"login",               nullptr,      "Login",          {},                                    nullptr,              Buat<Login>::buat},
    {"dashboard",           "",           "Dashboard",      {"Octicons", 0xF125},                  nullptr,              Buat<Dashboard>::buat},
    {"data_barang",         "Master",     "Barang",         {"Feather", 0xE925},                   &f_master_barang_qty, Buat<DataBarang>::buat},
    {"data_pelanggan",      "Master",     "Pelanggan",      {"FontAwesome", 0xF2BD},               &f_master_pelanggan,  Buat<DataPelanggan>::buat},
    {"data_supplier",       "Master",     "Supplier",       {"Font Awesome 5 Free", 0xF2BD},       &f_master_supplier,   Buat<DataSupplier>::buat},
    {"data_kas",            "Master",     "Kas",            {"Material Design Icons", 0xF070},     &f_master_kas,        Buat<DataKas>::buat},
    {"data_biaya",          "Master",     "Biaya",          {"Material Design Icons", 0xF114},     &f_master_biaya,      Buat<DataBiaya>::buat},
    {"data_room",           "Master",     "Room",           {"Material Design Icons", 0xFA17},     nullptr,              Buat<DataRoom>::buat},
    {"pembelian",           "Transaksi",  "Pembelian",      {"Material Icons", 0xEFF0},            &f_pembelian,         Buat<TransaksiPembelian>::buat},  // coffee maker
    {"penjualan",           "Transaksi",  "Penjualan",      {"Material Icons", 0xE8CB},            &f_penjualan_toko,    Buat<TransaksiPenjualan>::buat},  // shopping basket
    {"pembayaran_hutang",   "Transaksi",  "Bayar Hutang",   {"anticon", 0xE6A5},                   &f_bayar_hutang,      Buat<TransaksiBayarHutang>::buat},
    {"penerimaan_piutang",  "Transaksi",  "Terima Piutang", {"Material Icons", 0xE8B0},            &f_bayar_piutang,     Buat<TransaksiPenerimaanPiutang>::buat},
    {"pemasukan",           "Backoffice", "Pemasukan",      {"Material Icons", 0xE879},            &f_pemasukan,         Buat<BackofficePemasukan>::buat},
    {"pengeluaran",         "Backoffice", "Pengeluaran",    {"Material Design Icons", 0xFA9B},     &f_pengeluaran,       Buat<BackofficePengeluaran>::buat},
    {"mutasikas",           "Backoffice", "Mutasi Kas",     {"Material Design Icons", 0xFA26},     &f_mutasi_kas,        Buat<BackofficeMutasiKas>::buat},
    {"mutasibarang",        "Backoffice", "Mutasi Barang",  {"Material Design Icons", 0xFCF7},     nullptr,              Buat<BackofficeMutasiBarang>::buat},
    {"lap_pembelian",       "Laporan",    "Pembelian",      {"Material Icons", 0xEFF0},            nullptr,              Buat<LaporanPembelian>::buat},
    {"lap_penjualan",       "Laporan",    "Penjualan",      {"Material Icons", 0xE8CB},            nullptr,              Buat<LaporanPenjualan>::buat},
    {"lap_pengeluaran",     "Laporan",    "Pengeluaran",    {"Material Design Icons", 0xFA9B},     nullptr,              Buat<LaporanPengeluaran>::buat},
    {"lap_hutang",          "Laporan",    "Hutang",         {"Material Icons", 0xE8A1},            nullptr,              Buat<LaporanHutang>::buat},
    {"lap_piutang",         "Laporan",    "Piutang",        {"FontAwesome", 0xF0CE},               nullptr,              Buat<LaporanPiutang>::buat},
    {"setting",             "Setting",    "General",        {"EvilIcons", 0xF118},                 &f_level,             Buat<Setting>::buat},
    {"website",             "Setting",    "Website",        {"Font Awesome 5 Free", 0xF57E, 900},  &f_level,             Buat<SettingWebsite>::buat},
  };
  return daftar;
}
