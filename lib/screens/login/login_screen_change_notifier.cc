#include "screens/login/login_screen_change_notifier.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

#include "core/catat.h"
#include "core/configuration_saving.h"
#include "global/balasan_query.h"
#include "global/config.h"
#include "global/database/update_database.h"
#include "global/global.h"
#include "global/globalchangenotifier.h"
#include "global/hak_akses.h"
#include "global/nomor/nomor_stasiun.h"
#include "global/server.h"
#include "global/sql.h"

namespace {

// Multi-line texts travel with "<br/>" in place of their CR LF.
std::string baris_ganda(const char* kolom) {
  return std::string("REPLACE(") + kolom + ",'\r\n','<br/>') as " + kolom;
}
std::string kembalikan_baris(std::string s) {
  for (size_t at = s.find("<br/>"); at != std::string::npos; at = s.find("<br/>", at + 2)) s.replace(at, 5, "\r\n");
  return s;
}

std::string kolom_setup() {
  const bool web = mode_web();
  const std::vector<std::string> kolom = {
      "nama", baris_ganda("alamat"), "kota", "kd_penjualan_toko", "formatfaktur_digit", "stok_boleh_minus",
      "proteksi_harga_jual", "semua_barang_kena_pajak", "default_centang_pajak", "harga_jual_include_pajak",
      "ppn_otomatis_terisi", "semua_pelanggan_kena_pajak", "default_centang_pajak_dipelanggan",
      "isi_no_faktur_pajak", "COALESCE(harga_jual_include_pajak_sebesar)", "COALESCE(ppn_otomatis_terisi_senilai)",
      "nama_pkp", "alamat_pkp", "nonpwp", "fitur_faktur_pajak", baris_ganda("footer_penjualan_toko"),
      baris_ganda("footer_penjualan_partai"), baris_ganda("footer_penjualan_cabang"), baris_ganda("footer_pembelian"),
      web ? "harga_beli_beda_cabang" : "'False' as harga_beli_beda_cabang",
      web ? "harga_jual_beda_cabang" : "'False' as harga_jual_beda_cabang", "urlserver", "usr_pwd", "pwd_wb",
      "alamat_server"};
  std::string s;
  for (const auto& k : kolom) s += (s.empty() ? "" : ",") + k;
  return s;
}

// The first row of result `name` with at least `cells` text cells; nullptr when the result has no
// row. Throws when the result is missing or its row is short or holds something else than text.
const nlohmann::json* baris_pertama(const nlohmann::json& reply, const char* name, size_t cells) {
  auto it = reply.find(name);
  if (it == reply.end() || !it->is_object() || !it->contains("data") || !(*it)["data"].is_array())
    throw std::runtime_error(std::string("hasil ") + name + " tidak ada");
  const auto& data = (*it)["data"];
  for (const auto& row : data) {
    if (!row.is_array() || row.size() < cells) throw std::runtime_error(std::string("baris ") + name + " kurang");
    for (size_t i = 0; i < cells; ++i)
      if (!row[i].is_string()) throw std::runtime_error(std::string("isi ") + name + " bukan teks");
  }
  return data.empty() ? nullptr : &data[0];
}

}  // namespace

void hapus_hak_akses() {
  for (const hak_akses::Hak& h : hak_akses::semua())
    if (h.nilai) *h.nilai = false;
}

const char* const LoginScreenChangeNotifier::kTabelVersi = "cek_indonesia_english;update_database";
const char* const LoginScreenChangeNotifier::kTabelData = "setup_perusahaan;level";

std::string LoginScreenChangeNotifier::perintah_versi() {
  return "select round((1 * 1000.21),2);select SQL_CALC_FOUND_ROWS version from update_database";
}

std::string LoginScreenChangeNotifier::perintah_data(const std::string& user) {
  return "select SQL_CALC_FOUND_ROWS " + kolom_setup() + " from setup_perusahaan;"
         "select SQL_CALC_FOUND_ROWS " + hak_akses::kolom_select() + " from level,karyawan where karyawan.kode=" +
         sql::teks(user) + " and level.kode=karyawan.level";
}

template <class F>
auto LoginScreenChangeNotifier::guarded(F step) {
  return lifetime_.guard(std::move(step));
}

LoginScreenChangeNotifier::LoginScreenChangeNotifier(Pesan pesan) : pesan_(std::move(pesan)) {
  if (globaltheme().status_login == "sudah_login") login_web(username_program, password_program);
}

LoginScreenChangeNotifier::~LoginScreenChangeNotifier() = default;

void LoginScreenChangeNotifier::login_web(const std::string& user, const std::string& password) {
  // One login at a time: the remembered login keeps the form usable, and a press of its button
  // while that login runs must not start a second one beside it.
  if (berjalan_) return;
  berjalan_ = true;
  if (jenisserver == "mysql5") server = "localhost";
  username_program = user;
  password_program = password;
  user_ = user;
  isLoading = true;
  notifyListeners();
  login_user(user, password, guarded([this](const std::string& text, bool failed) { balasan_login(text, failed); }));
}

void LoginScreenChangeNotifier::balasan_login(const std::string& text, bool failed) {
  if (failed) return gagal(text);
  const BalasanQuery b = BalasanQuery::dari_teks(text);
  if (!b.ok()) return gagal(text);  // a transport failure arrives as plain text
  const nlohmann::json& j = b.utuh();
  std::string hasil = blank_jika_null(j.value("hasil", nlohmann::json()));
  if (hasil != "OK") return gagal(hasil.empty() ? text : hasil);

  // Only an accepted login changes the branch and the API code; a refused one leaves the
  // workstation's settings, and config.ini, as they were.
  if (j.contains("kd_api")) kode_api = blank_jika_null(j["kd_api"]);
  if (j.contains("kd_cabang")) kode_cabang = blank_jika_null(j["kd_cabang"]);
  if (j.contains("db_name")) db_name = blank_jika_null(j["db_name"]);
  std::vector<ConfigSetting> sign_in_keys{{"global", "kode_cabang", kode_cabang}};
  // The MySQL modes' sign-in made the relay's new code: other programs of this user read it here.
  if (jenisserver == "mysql4" || jenisserver == "mysql5") sign_in_keys.push_back({"koneksip2p", "kode_api", kode_api});
  simpan_config(std::move(sign_in_keys));

  globaltheme().set_status_login("sudah_login");
  if (jenisserver == "p2p") aktifkan_penjualan_partai = aktifkan_penjualan_cabang = aktifkan_penjualan_lain = true;
  if (login_diingat()) simpandata(user_, password_program);
  sendtoServer(query_envelope(perintah_versi(), kTabelVersi), false,
               guarded([this](const Reply& reply) { balasan_versi(reply); }));
}

void LoginScreenChangeNotifier::simpandata(const std::string& user, const std::string& password) {
  simpan_config({{"database", "server", server},
                 {"database", "username_program", user},
                 {"database", "password_program", password},
                 {"database", "jenisserver", jenisserver},
                 {"global", "status_login", "sudah_login"}});
}

void LoginScreenChangeNotifier::balasan_versi(const Reply& reply) {
  const BalasanQuery b(reply);
  // a reply holding the gateway's error reads as one without the data
  if (!reply.ok || b.bukan_json()) return gagal(reply.message());
  const nlohmann::json& j = b.utuh();
  std::vector<std::string> versi;
  std::string script;
  try {
    // The gateway writes its numbers in its own format: learn that format first, then read the
    // company's two rates with it.
    if (const nlohmann::json* probe = baris_pertama(j, "cek_indonesia_english", 1)) {
      const std::string jawaban = (*probe)[0];
      if (jenisserver != "p2p") indonesian_number_format = false;
      else if (jawaban == "1.000,21") indonesian_number_format = true;
      else if (jawaban == "1,000.21") indonesian_number_format = false;
    } else if (jenisserver != "p2p") {
      indonesian_number_format = false;
    }
    baris_pertama(j, "update_database", 1);  // present and well formed
    for (const auto& row : j["update_database"]["data"]) versi.push_back(row[0]);
    script = update_data(versi);
  } catch (const std::exception& e) {
    return gagal(std::string("Data login tidak dapat dibaca: ") + e.what());
  }
  versi_terpasang = versi;
  if (script.empty()) {
    catat::info("tidak ada yang harus diupdate");
    return muat_data(false, "");
  }
  // The due blocks run first, each statement alone, so that the company setup and the rights are
  // read with what they add; a block that could not run leaves its rights off, and says why.
  jalankan_update_data(script, guarded([this](const Reply& r, const std::vector<std::string>& tercatat) {
    versi_terpasang.insert(versi_terpasang.end(), tercatat.begin(), tercatat.end());
    std::string pesan;
    if (!r.ok) {
      pesan = "Database belum bisa diperbarui; dicoba lagi pada login berikutnya.\n" + r.text;
      std::string mati;
      for (const hak_akses::Hak& h : hak_akses::semua())
        if (!hak_akses::ada(h)) mati += (mati.empty() ? "" : ", ") + std::string(h.kolom);
      if (!mati.empty()) pesan += "\nHak akses yang belum ada di database dianggap tidak aktif: " + mati;
    }
    muat_data(true, pesan);
  }));
}

void LoginScreenChangeNotifier::muat_data(bool diperbarui, const std::string& pesan_update) {
  sendtoServer(query_envelope(perintah_data(user_), kTabelData), false,
               guarded([this, diperbarui, pesan_update](const Reply& reply) {
                 balasan_data(reply, diperbarui, pesan_update);
               }));
}

void LoginScreenChangeNotifier::balasan_data(const Reply& reply, bool diperbarui, const std::string& pesan_update) {
  const BalasanQuery b(reply);
  if (!reply.ok || b.bukan_json())
    return gagal(pesan_update.empty() ? reply.message() : pesan_update + "\n" + reply.message());
  const nlohmann::json& j = b.utuh();
  try {
    // A user never keeps the rights of the one signed in before: without a level row the new
    // user has none.
    hapus_hak_akses();
    const nlohmann::json* setup = baris_pertama(j, "setup_perusahaan", 30);
    if (setup) {
      const auto& r = *setup;
      nama = r[0];
      alamat = kembalikan_baris(r[1]);
      kd_penjualan_toko = r[3];
      formatfaktur_digit = r[4];
      stok_boleh_minus = strtobool(r[5]);
      proteksi_harga_jual = r[6];
      semua_barang_kena_pajak = strtobool(r[7]);
      harga_jual_include_pajak = strtobool(r[9]);
      ppn_otomatis_terisi = strtobool(r[10]);
      harga_jual_include_pajak_sebesar = string_formatted_to_double(r[14]);
      ppn_otomatis_terisi_senilai = string_formatted_to_double(r[15]);
      footer_penjualan_toko = kembalikan_baris(r[20]);
      harga_beli_beda_cabang = strtobool(r[24]);
      harga_jual_beda_cabang = strtobool(r[25]);
      urlserver = r[26];
      usr_pwd = r[27];
      pwd_wb = r[28];
      alamat_server = r[29];
    }
    const auto& hak = hak_akses::semua();
    if (const nlohmann::json* level = baris_pertama(j, "level", hak.size()))
      for (size_t i = 0; i < hak.size(); ++i)
        if (hak[i].nilai) *hak[i].nilai = strtobool((*level)[i]);
  } catch (const std::exception& e) {
    return gagal(std::string("Data login tidak dapat dibaca: ") + e.what());
  }
  selesai(diperbarui, pesan_update);
}

void LoginScreenChangeNotifier::selesai(bool diperbarui, const std::string& pesan_update) {
  // What the last run of this workstation left reserved goes back before any form opens; after the
  // schema update, which may add the column naming the workstation.
  lepas_nomor_tertinggal(guarded([this, diperbarui, pesan_update] {
    if (!diperbarui) return masuk();
    // a sign-in that updated the schema ends on the dashboard, the service channel still closed
    akhiri(true);
    if (!pesan_update.empty() && pesan_) pesan_("Error", pesan_update);
  }));
}

void LoginScreenChangeNotifier::masuk() {
  berjalan_ = false;
  globaltheme().connect_pending = true;
  isLoading = false;
  berhasil_login = true;
  login_selesai = true;
  if (form_kasir_otomatis) {
    globaltheme().main_menu = "penjualan";
    globaltheme().notifyListeners();
  }
  notifyListeners();
}

void LoginScreenChangeNotifier::akhiri(bool berhasil) {
  berjalan_ = false;
  sedang_login = false;
  isLoading = false;
  berhasil_login = login_selesai = berhasil;
  notifyListeners();
}

void LoginScreenChangeNotifier::gagal(const std::string& text) {
  akhiri(false);
  if (pesan_) pesan_("Error", text);
}
