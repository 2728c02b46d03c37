// What the GTK-free logic of a screen needs of the settings (config.h) and of the login
// (login_values.h), as one value: made by `Konteks::sekarang()` when a screen or form opens and
// handed to its saves, queries and list models, which read nothing else. Only the views, the
// login flow and the settings screen read the mutable settings themselves; so what a form showed
// is what its save writes, and a test sets up a value instead of the application's globals.
#pragma once

#include <string>

struct Konteks {
  // Where and by whom: the first four members in this order (so a form and a test can write them
  // as `{web, cabang, operator_, hari_ini}`).
  bool web = false;              // mode "web": documents carry their branch, branch stock moves too
  std::string cabang{};          // the branch the workstation works for (kode_cabang)
  std::string operator_{};       // the signed-in user (username_program)
  std::string hari_ini{};        // "yyyy-MM-dd"
  // Modes "mysql4" and "mysql5": the program's own relay gives the document numbers, and a save
  // records its new number for the next one.
  bool nomor_relay = false;

  // The company's stock and tax rules.
  bool stok_boleh_minus = false;  // stock may go below zero
  bool dual_stok = false;         // shop and warehouse stock kept apart
  bool semua_kena_pajak = false;  // every item is taxable, whatever its own flag
  bool proteksi_harga = false;    // a sale below cost is refused
  bool harga_jual_include_pajak = false;  // sale prices contain the tax
  bool ppn_otomatis = false;              // a purchase gets the automatic value-added tax ...
  double ppn_otomatis_senilai = 0;        // ... at this rate

  // The sale kinds offered besides the shop sale.
  bool jual_partai = false;
  bool jual_cabang = false;
  bool jual_lain = false;

  // A new item gets the next free code by itself.
  bool kode_barang_otomatis = false;

  // Courier cost looked up automatically (the shipping address then comes from the lookup).
  bool ongkir_otomatis = false;

  // The columns the shop database has (the schema flags read at login) and the company's
  // per-branch prices (mode "web" only).
  bool skema_harga4 = false;          // fourth price level of the price groups
  bool skema_alamat2 = false;         // a customer's second address line
  bool skema_ukuran_warna = false;    // size and colour of a serial number
  bool harga_beli_per_cabang = false;  // cost prices differ per branch
  bool harga_jual_per_cabang = false;  // sale prices differ per branch

  // The shop's name and address, the receipt footer and the receipt printer.
  std::string nama_toko{};
  std::string alamat_toko{};
  std::string footer_nota{};
  std::string printer{};

  // The settings as they are now (the one place that reads them for the logic).
  static Konteks sekarang();
};
