// The workstation's settings from config.ini, held as application-wide
// values of the same names as their keys. loadconfig() sets them once at
// start; afterwards only the screens that own a setting change them (in
// memory and, through the configuration writer, in the file).
//
// Flags are true exactly when their text, lower-cased, is "true".
//
// The config directory is the user's documents directory; the environment
// variable VR_CONFIG_DIR overrides it (tests, portable installs).
#pragma once

#include <functional>
#include <string>

// [global]
inline std::string kode_cabang;                  // branch this workstation works for
inline std::string theme = "dark";               // "dark", "light" or "green"
inline std::string pilihan_printer;              // receipt printer name
inline bool deteksi_ongkir_otomatis = false;     // look up courier cost automatically
inline std::string deteksi_ongkir_set_provinsi = "21";
inline std::string deteksi_ongkir_set_kota = "21";
inline std::string deteksi_ongkir_set_kecamatan = "21";
inline std::string jasa_pengiriman_rajaongkir = "pos:tiki:jne";  // courier codes joined by ":"
// This installation's id, stored with the document numbers it reserves ("" until the first
// sign-in makes one: global/nomor/nomor_stasiun.h).
inline std::string id_stasiun;

// [database]
inline std::string jenisserver;                  // "web", "p2p", "mysql4" or "mysql5"
inline std::string server;                       // MySQL host in the MySQL modes
inline std::string username;                     // MySQL account
inline std::string password;                     // MySQL account password (secret: never print)
inline std::string username_program;             // the signed-in operator
inline std::string password_program;             // operator's password (keyring; config.ini without one; never print)
inline bool user_remember = false;
// A sign-in is remembered (kept in config.ini, its password in the keyring or the file) when the
// user asked for it, and always in the MySQL modes.
inline bool login_diingat() { return user_remember || jenisserver == "mysql4" || jenisserver == "mysql5"; }
// Mode "web": the gateway keeps branches, their stock and rooms (the shop-wide tables and commands).
inline bool mode_web() { return jenisserver == "web"; }
// Requests go over HTTP to a web gateway ("web" or "p2p"), not through the relay.
inline bool mode_web_atau_p2p() { return jenisserver == "web" || jenisserver == "p2p"; }
// Optional limits (whole seconds, 0 = none; a count for relay_max_connections). A MySQL server
// or web gateway that stops answering ends the waiting call with a message after its time-out.
inline int mysql_connect_timeout = 15;           // opening the MySQL connection
inline int mysql_read_timeout = 60;              // one statement's answer from MySQL
inline int mysql_write_timeout = 60;
inline int request_timeout = 75;                 // the program's own wait for the relay or the web gateway
inline int relay_idle_timeout = 300;             // relay connection without traffic
inline int relay_max_connections = 200;          // relay connections open at once
// The largest reply taken from the web gateway or the relay, in MB; a larger one is refused with a
// message (a shop whose reports are larger sets more).
inline int reply_limit_mb = 64;

// [masterbarang]
inline bool aktifkan_penjualan_partai = false;
inline bool aktifkan_penjualan_cabang = false;
inline bool aktifkan_penjualan_lain = false;
inline bool kode_barang_otomatis = false;
inline bool dual_stok = false;

// [masterpelanggan]
inline bool kode_pelanggan_otomatis = false;

// [mastersupplier]
inline bool kode_supplier_otomatis = false;

// [koneksip2p]
inline std::string kode_api;                     // "api" of every gateway request
inline std::string web_url;                      // base address of the web gateway
// Base address of a gateway that answers the courier-rate and tracking requests in the MySQL
// modes, which have no web gateway of their own ("" = none: those modes offer no courier rates).
inline std::string web_url_kurir;
// The online payment service: where a payment is asked for, and its payment-status websocket.
inline std::string url_pembayaran = "http://layanan.zovlin.co.id:9501/pembayaran";
inline std::string url_status_pembayaran = "ws://layanan.zovlin.co.id:9501/status";

// Reads config.ini (or the packaged default copy when there is none yet) and
// sets the values above, including the login status of globaltheme. Runs
// asynchronously on the main loop; `done` receives "" on success, or one
// message describing why the configuration could not be used, in which case
// the values keep their initial (default) values. Either way the program can
// go on.
void loadconfig(std::function<void(const std::string& message)> done);
