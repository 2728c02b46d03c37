/*
 * Turns the text of config.ini into the application-wide values of config.h. The work runs through
 * callbacks: the text is parsed, a Reader copies the settings into a Loaded struct and notes the
 * first required one that is absent, and then the operator's password is asked of the keyring.
 * Only after that does apply_loaded() write the globals, so an error found earlier is reported
 * through done and changes none of them. A new setting needs a field in Loaded, a read in
 * loadconfig() and an assignment in apply_loaded().
 */
#include "global/config.h"

#include <memory>
#include <optional>

#include "core/configuration_saving.h"
#include "core/ini.h"
#include "global/global.h"
#include "global/globalchangenotifier.h"

namespace {

// Everything read from the file, applied in one go once it is all there, so
// a configuration that turns out unusable leaves every value as it was.
struct Loaded {
  std::string kode_cabang, theme, jenisserver, server, username, password;
  bool aktifkan_penjualan_partai = false, aktifkan_penjualan_cabang = false,
       aktifkan_penjualan_lain = false, kode_barang_otomatis = false, dual_stok = false,
       kode_pelanggan_otomatis = false, kode_supplier_otomatis = false, user_remember = false;
  std::string kode_api, web_url, web_url_kurir, url_pembayaran, url_status_pembayaran, username_program;
  // Empty when the key is absent, which is no error: the password may be in the keyring instead.
  std::optional<std::string> password_program_in_file;
  std::string status_login;
  std::string pilihan_printer;
  bool deteksi_ongkir_otomatis = false;
  std::string deteksi_ongkir_set_provinsi, deteksi_ongkir_set_kota, deteksi_ongkir_set_kecamatan,
      jasa_pengiriman_rajaongkir, id_stasiun;
  // loadconfig() overwrites these through optional_count(), so the fallback passed there is the
  // one that takes effect.
  int mysql_connect_timeout = 15, mysql_read_timeout = 60, mysql_write_timeout = 60, request_timeout = 75,
      relay_idle_timeout = 300, relay_max_connections = 200, reply_limit_mb = 64;
};

// Separates required settings, read by text() and flag(), from those with a fallback, so that all
// can be read in a row and checked for a gap once at the end. It holds only a reference, so the
// IniConfig has to outlive it.
class Reader {
 public:
  explicit Reader(const IniConfig& c) : c_(c) {}

  // Gives "" for an absent key and keeps its name only if none was kept before. With [global]
  // theme and [database] server both absent, theme is read first and missing() returns "[global]
  // theme".
  std::string text(const char* section, const char* key) {
    std::optional<std::string> v = c_.get(section, key);
    if (!v && missing_.empty()) missing_ = std::string("[") + section + "] " + key;
    return v.value_or("");
  }
  bool flag(const char* section, const char* key) { return strtobool(text(section, key)); }
  // The fallback stands in for an absent key only; a key found with empty text keeps that empty
  // text.
  std::string optional_text(const char* section, const char* key, const char* fallback) {
    return c_.get(section, key).value_or(fallback);
  }

  // A whole number of at least 0; anything else gives the fallback.
  int optional_count(const char* section, const char* key, int fallback) {
    std::optional<std::string> v = c_.get(section, key);
    // Nine digits at most, because 999999999 still fits a 32-bit int, while "3000000000" would
    // make std::stoi throw. "-5", "1.5" and " 60" contain something other than digits and give the
    // fallback; "0" passes as 0.
    if (!v || v->empty() || v->size() > 9 || v->find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stoi(*v);
  }

  const std::string& missing() const { return missing_; }

 private:
  const IniConfig& c_;
  std::string missing_;
};

void apply_loaded(const Loaded& l, const std::optional<std::string>& from_keyring) {
  kode_cabang = l.kode_cabang;
  theme = l.theme;
  jenisserver = l.jenisserver;
  server = l.server;
  username = l.username;
  password = l.password;
  aktifkan_penjualan_partai = l.aktifkan_penjualan_partai;
  aktifkan_penjualan_cabang = l.aktifkan_penjualan_cabang;
  aktifkan_penjualan_lain = l.aktifkan_penjualan_lain;
  kode_barang_otomatis = l.kode_barang_otomatis;
  dual_stok = l.dual_stok;
  kode_pelanggan_otomatis = l.kode_pelanggan_otomatis;
  kode_supplier_otomatis = l.kode_supplier_otomatis;
  kode_api = l.kode_api;
  web_url = l.web_url;
  web_url_kurir = l.web_url_kurir;
  url_pembayaran = l.url_pembayaran;
  url_status_pembayaran = l.url_status_pembayaran;
  username_program = l.username_program;
  // A password from the keyring wins over the one in the file, even if it is an empty string; with
  // neither, the result is "".
  password_program = from_keyring ? *from_keyring : l.password_program_in_file.value_or("");
  user_remember = l.user_remember;
  globaltheme().set_status_login(l.status_login);
  pilihan_printer = l.pilihan_printer;
  deteksi_ongkir_otomatis = l.deteksi_ongkir_otomatis;
  deteksi_ongkir_set_provinsi = l.deteksi_ongkir_set_provinsi;
  deteksi_ongkir_set_kota = l.deteksi_ongkir_set_kota;
  deteksi_ongkir_set_kecamatan = l.deteksi_ongkir_set_kecamatan;
  jasa_pengiriman_rajaongkir = l.jasa_pengiriman_rajaongkir;
  id_stasiun = l.id_stasiun;
  mysql_connect_timeout = l.mysql_connect_timeout;
  mysql_read_timeout = l.mysql_read_timeout;
  mysql_write_timeout = l.mysql_write_timeout;
  request_timeout = l.request_timeout;
  relay_idle_timeout = l.relay_idle_timeout;
  relay_max_connections = l.relay_max_connections;
  reply_limit_mb = l.reply_limit_mb;
}

}  // namespace

// Each way through the callbacks ends in one call of done. A new early exit has to call it and
// then return, or the caller never learns the outcome.
void loadconfig(std::function<void(const std::string& message)> done) {
  loadAsset([done = std::move(done)](const std::string& text, const std::string& error) {
    if (!error.empty()) {
      done(error);
      return;
    }
    std::string why;
    std::optional<IniConfig> config = IniConfig::parse(text, &why);
    if (!config) {
      done("config.ini cannot be read (" + why + ")");
      return;
    }
    // A file without this key is accepted as it is: only theme is set, and the empty message
    // reports success. Testing it before the Reader starts keeps it from being reported as a
    // lacking setting.
    if (!config->get("global", "kode_cabang")) {
      theme = "dark";
      done("");
      return;
    }

    // Shared, because the password callback below may run after this one has returned, when config
    // and r are gone.
    auto l = std::make_shared<Loaded>();
    Reader r(*config);
    l->kode_cabang = r.text("global", "kode_cabang");
    l->theme = r.text("global", "theme");
    l->jenisserver = r.text("database", "jenisserver");
    l->server = r.text("database", "server");
    l->username = r.text("database", "username");
    l->password = r.text("database", "password");
    l->aktifkan_penjualan_partai = r.flag("masterbarang", "aktifkan_penjualan_partai");
    l->aktifkan_penjualan_cabang = r.flag("masterbarang", "aktifkan_penjualan_cabang");
    l->aktifkan_penjualan_lain = r.flag("masterbarang", "aktifkan_penjualan_lain");
    l->kode_barang_otomatis = r.flag("masterbarang", "kode_barang_otomatis");
    l->dual_stok = r.flag("masterbarang", "dual_stok");
    l->kode_pelanggan_otomatis = r.flag("masterpelanggan", "kode_pelanggan_otomatis");
    l->kode_supplier_otomatis = r.flag("mastersupplier", "kode_supplier_otomatis");
    l->kode_api = r.text("koneksip2p", "kode_api");
    l->web_url = r.text("koneksip2p", "web_url");
    // The fallbacks of the optional settings repeat the initial values in config.h, so an absent
    // key means the same as a global never loaded. Change both together.
    l->web_url_kurir = r.optional_text("koneksip2p", "web_url_kurir", "");
    l->url_pembayaran = r.optional_text("koneksip2p", "url_pembayaran", "http://layanan.zovlin.co.id:9501/pembayaran");
    l->url_status_pembayaran =
        r.optional_text("koneksip2p", "url_status_pembayaran", "ws://layanan.zovlin.co.id:9501/status");
    l->username_program = r.text("database", "username_program");
    // Read from config directly, since r.text() would note an absent password as missing and stop
    // the load.
    l->password_program_in_file = config->get("database", "password_program");
    l->user_remember = r.flag("database", "user_remember");
    l->status_login = r.text("global", "status_login");
    l->pilihan_printer = r.optional_text("global", "pilihan_printer", "");
    l->deteksi_ongkir_otomatis = strtobool(r.optional_text("global", "deteksi_ongkir_otomatis", "False"));
    l->deteksi_ongkir_set_provinsi = r.optional_text("global", "deteksi_ongkir_set_provinsi", "21");
    l->deteksi_ongkir_set_kota = r.optional_text("global", "deteksi_ongkir_set_kota", "21");
    l->deteksi_ongkir_set_kecamatan = r.optional_text("global", "deteksi_ongkir_set_kecamatan", "21");
    l->jasa_pengiriman_rajaongkir =
        r.optional_text("global", "jasa_pengiriman_rajaongkir", "pos:tiki:jne");
    l->id_stasiun = r.optional_text("global", "id_stasiun", "");
    l->mysql_connect_timeout = r.optional_count("database", "mysql_connect_timeout", 15);
    l->mysql_read_timeout = r.optional_count("database", "mysql_read_timeout", 60);
    l->mysql_write_timeout = r.optional_count("database", "mysql_write_timeout", 60);
    l->request_timeout = r.optional_count("database", "request_timeout", 75);
    l->relay_idle_timeout = r.optional_count("database", "relay_idle_timeout", 300);
    l->relay_max_connections = r.optional_count("database", "relay_max_connections", 200);
    l->reply_limit_mb = r.optional_count("database", "reply_limit_mb", 64);
    // Has to follow the last read through r: a required setting read below this check could be
    // applied as "" without a message.
    if (!r.missing().empty()) {
      done("config.ini lacks the setting " + r.missing());
      return;
    }

    // The lambda copies done and l, so both stay alive until the answer comes.
    baca_password_program([done, l](std::optional<std::string> from_keyring) {
      apply_loaded(*l, from_keyring);
      done("");
    });
  });
}
