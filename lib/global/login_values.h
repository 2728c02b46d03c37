// Application-wide values read at login: the schema flags the column lists and records depend on,
// the company setup (table setup_perusahaan), the signed-in user's rights (table level), the login
// flags and the gateway database's name. The login flow (screens/login/) writes them; the screens
// read them directly. They hold until the next login; logout clears the schema flags and the
// update blocks recorded, the login flags and the rights.
#pragma once

#include <string>
#include <vector>

// Company setup (setup_perusahaan): cost prices and sale prices differ per
// branch. Always false outside connection mode "web".
inline bool harga_beli_beda_cabang = false;
inline bool harga_jual_beda_cabang = false;

// Schema flags, on when the database has recorded the schema version that
// brought the optional columns; off before login and after logout.
inline bool schema_price_level4 = false;        // "Zov-Lin-SP5-125": hrg_toko_4 / hrg_partai_4 of hrgpergroup
inline bool schema_customer_address2 = false;   // "Zov-Lin-SP5-126": alamat2 of pelanggan
inline bool schema_serial_size_colour = false;  // "Zov-Lin-SP5-127": ukuran / warna of serialnumber

// The update blocks recorded in the database signed in to, once this sign-in's schema update has
// run: which rights it has (global/hak_akses.h). Empty before sign-in and after logout.
inline std::vector<std::string> versi_terpasang;

// ---- login flags --------------------------------------------------------------------------
inline bool sedang_login = false;   // a login from the login screen's button is in progress
inline bool login_selesai = false;  // the login has completed; screens open only while set

// From the login reply: the shop database's name at the web gateway.
inline std::string db_name;

// ---- company setup ------------------------------------------------------------------------
inline std::string nama;                  // name of the company or shop
inline std::string alamat;                // its address, lines separated by CR LF
inline std::string kd_penjualan_toko;     // prefix of sales document numbers
inline std::string formatfaktur_digit;    // digits of the document counter
inline bool stok_boleh_minus = false;     // a sale may take stock below zero
inline std::string proteksi_harga_jual;   // "Aktiv": sale prices below cost are refused
inline bool semua_barang_kena_pajak = false;
inline bool harga_jual_include_pajak = false;
inline bool ppn_otomatis_terisi = false;
inline double harga_jual_include_pajak_sebesar = 0;  // tax rate contained in sale prices
inline double ppn_otomatis_terisi_senilai = 0;       // rate of the automatic value-added tax
inline std::string footer_penjualan_toko;  // receipt footer, lines separated by CR LF
inline std::string urlserver;              // the shop's website
inline std::string usr_pwd;                // the shop's website account
inline std::string pwd_wb;                 // its password (never print)
inline std::string alamat_server;          // "Register Domain Sukses" once the sub-domain exists

// ---- rights of the signed-in user (column names of table level) ----------------------------
inline bool f_master_barang_qty = false, insert_f_master_barang_qty = false, edit_f_master_barang_qty = false,
            hapus_f_master_barang_qty = false;
inline bool f_master_pelanggan = false, insert_f_master_pelanggan = false, edit_f_master_pelanggan = false,
            hapus_f_master_pelanggan = false;
inline bool f_master_supplier = false, insert_f_master_supplier = false, edit_f_master_supplier = false,
            hapus_f_master_supplier = false;
inline bool f_master_kas = false, insert_f_master_kas = false, edit_f_master_kas = false, hapus_f_master_kas = false;
inline bool f_pembelian = false, insert_f_pembelian = false, hapus_f_pembelian = false;
inline bool f_penjualan_toko = false, insert_f_penjualan_toko = false, edit_f_penjualan_toko = false,
            hapus_f_penjualan_toko = false;
inline bool f_level = false;
inline bool f_bayar_hutang = false, insert_f_bayar_hutang = false, edit_f_bayar_hutang = false,
            hapus_f_bayar_hutang = false;
inline bool f_bayar_piutang = false, insert_f_bayar_piutang = false, edit_f_bayar_piutang = false,
            hapus_f_bayar_piutang = false;
inline bool f_master_biaya = false, insert_f_master_biaya = false, edit_f_master_biaya = false,
            hapus_f_master_biaya = false;
inline bool f_mutasi_kas = false, insert_f_mutasi_kas = false, edit_f_mutasi_kas = false, hapus_f_mutasi_kas = false;
inline bool f_pemasukan = false, insert_f_pemasukan = false, edit_f_pemasukan = false, hapus_f_pemasukan = false;
inline bool f_pengeluaran = false, insert_f_pengeluaran = false, edit_f_pengeluaran = false,
            hapus_f_pengeluaran = false;
inline bool form_kasir_otomatis = false;  // after the login, straight to the sales screen
